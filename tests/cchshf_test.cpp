// SPDX-License-Identifier: MIT
#include "test_support.h"

#include <subrf.h>

#include <cmath>
#include <cstdint>
#include <iostream>

namespace {

using subrf_conformance::CchshfBranch;
using subrf_test::bits_of;
using subrf_test::describe;
using subrf_test::float_of;
using subrf_test::SameResult;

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

// The expected bits are those of correctly rounded expf, coshf and sinhf,
// which the library's own are. A build on the platform's functions
// (SUBRF_HOST_LIBM) is held, where the platform's function is not
// correctly rounded at a case, to the branch rule on the platform's value,
// and the overflow window to 1 ulp in its own test.
TEST(Cchshf, KnownCases) {
    const bool follows_platform = subrf_conformance::cchshf_follows_platform();
    for (const auto &c : subrf_conformance::cchshf_cases()) {
        if (follows_platform && c.branch == CchshfBranch::overflow_window) continue;
        Pair want{c.want_cosh, c.want_sinh};
        if (follows_platform && !subrf_conformance::platform_is_correctly_rounded_at(c)) {
            const auto rule = subrf_conformance::cchshf_rule_from_platform(c);
            want = {rule.cosh, rule.sinh};
            std::cout << "note: this platform's "
                      << (c.branch == CchshfBranch::small ? "coshf/sinhf" : "expf")
                      << " is not correctly rounded at " << describe(c.x)
                      << "; checking the branch rule on its value\n";
        }
        const Pair got = cchshf_bits(c.x);
        EXPECT_TRUE(SameResult(got.cosh, want.cosh)) << "cosh " << describe(c.x) << ": " << c.what;
        EXPECT_TRUE(SameResult(got.sinh, want.sinh)) << "sinh " << describe(c.x) << ": " << c.what;
    }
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
