// SPDX-License-Identifier: MIT
#include "test_support.h"

#include <subrf.h>

#include <cstdint>

namespace {

using subrf_test::bits_of;
using subrf_test::describe;
using subrf_test::float_of;

struct Pair {
    std::uint32_t cosh;
    std::uint32_t sinh;
};

Pair cchshf_bits(std::uint32_t x) {
    float c = 0.0f;
    float s = 0.0f;
    _cchshf(float_of(x), &c, &s);
    return {bits_of(c), bits_of(s)};
}

// Each destination is written, and only its own: a result stored through
// the wrong pointer, or left unwritten, shows as the marker.
TEST(Cchshf, WritesEachDestination) {
    for (std::uint32_t x : {0x0000'0000u, 0x3F80'0000u, 0x42B2'0000u}) {
        float slots[3] = {-7.0f, -7.0f, -7.0f};
        _cchshf(float_of(x), &slots[0], &slots[2]);
        EXPECT_EQ(slots[1], -7.0f) << describe(x);
        EXPECT_NE(slots[0], -7.0f) << describe(x);
        EXPECT_NE(slots[2], -7.0f) << describe(x);
        EXPECT_GE(slots[0], 1.0f) << describe(x);  // cosh
    }
}

// One location for both: the second store wins, and the branches store
// in opposite orders (cosh first on the small branch, sinh first on the
// exponential one and in the overflow window).
TEST(Cchshf, OneLocationForBothHoldsTheSecondStore) {
    struct Case {
        std::uint32_t x;
        bool holds_cosh;
    };
    for (const Case c : {Case{0x3E80'0000u, false}, Case{0xBF00'0000u, false},
                         Case{0x3F80'0000u, true}, Case{0xC000'0000u, true}, Case{0x42B2'0000u, true}}) {
        const Pair apart = cchshf_bits(c.x);
        float both = -7.0f;
        _cchshf(float_of(c.x), &both, &both);
        EXPECT_EQ(bits_of(both), c.holds_cosh ? apart.cosh : apart.sinh) << describe(c.x);
    }
}

}  // namespace
