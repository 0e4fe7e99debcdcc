// SPDX-License-Identifier: MIT
#include "test_support.h"

#include <subrf.h>

#include <cstdint>
#include <random>

namespace {

using subrf_test::bits_of;
using subrf_test::describe;
using subrf_test::float_of;
using subrf_test::SameResult;

struct Case {
    std::uint32_t x;
    std::uint32_t want;
};

std::uint32_t redupif_bits(std::uint32_t x) { return bits_of(_redupif(float_of(x))); }

// Around (k + 1/2) * pi the multiple steps up where the float quotient,
// plus one half rounded to float, first reaches k + 1. Each pair is the
// last input that keeps multiple k and the first that takes k + 1. Results
// from an MPFR emulation of every rounding step.
TEST(Redupif, HalfWayQuotientsRoundAwayFromZero) {
    const Case cases[] = {
        {0x3FC9'0FD9, 0x3FC9'0FD9},  // q = 0.49999991: q + 1/2 < 1, multiple 0
        {0x3FC9'0FDA, 0xBFC9'0FDB},  // q = 0.49999997: q + 1/2 rounds to 1
        {0x4096'CBE3, 0x3FC9'0FD7},  // q = 1.49999976: multiple 1
        {0x4096'CBE4, 0xBFC9'0FDB},  // q = 1.5 exactly: multiple 2
        {0x40FB'53D0, 0x3FC9'0FD5},  // q = 2.49999976: multiple 2
        {0x40FB'53D1, 0xBFC9'0FDC},  // q = 2.5: multiple 3, result beyond pi/2
        {0x4544'729D, 0x3FC9'0BED},  // q = 1000.49994: multiple 1000
        {0x4544'729E, 0xBFC9'0BC8},  // q = 1000.5: multiple 1001
        {0x4775'716C, 0x3FC8'CE8B},  // q = 20000.498: multiple 20000
        {0x4775'716D, 0xBFC8'D12A},  // q = 20000.5: multiple 20001
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(SameResult(redupif_bits(c.x), c.want)) << describe(c.x);
        // Away from zero on the negative side too.
        EXPECT_TRUE(SameResult(redupif_bits(c.x ^ 0x8000'0000), c.want ^ 0x8000'0000))
            << describe(c.x ^ 0x8000'0000);
    }
}

// The multiple saturates at 2147483647, which becomes 2^31 as a float, and
// at -2147483648. A plain float-to-int cast gives -2^31 for both signs on
// x86, which would put the positive results near +1.3e10.
TEST(Redupif, MultipleSaturates) {
    const Case cases[] = {
        {0x4FC9'0FDA, 0x429B'B9C7},  // q = 2^31 - 128: last unsaturated multiple
        {0x4FC9'0FDB, 0x433B'BD2E},  // q = 2^31: saturates to 2147483647
        {0x4FC9'0FDC, 0x442E'EF4C},  // q = 2^31 + 256: still the multiple 2^31
        {0xCFC9'0FDC, 0xC42E'EF4C},  // q = -2^31 - 256: saturates to -2^31
        {0x5015'02F9, 0x4F41'EC2F},  // 1e10
        {0x7F7F'FFFF, 0x7F7F'FFFF},  // FLT_MAX less 2^31 pi rounds back to FLT_MAX
        {0xFF7F'FFFF, 0xFF7F'FFFF},
    };
    for (const Case &c : cases) EXPECT_TRUE(SameResult(redupif_bits(c.x), c.want)) << describe(c.x);
}

TEST(Redupif, TinyInputsPassThrough) {
    const Case cases[] = {
        {0x0000'0001, 0x0000'0001},  // smallest subnormal: quotient underflows to 0
        {0x8000'0001, 0x8000'0001},
        {0x0080'0000, 0x0080'0000},  // smallest normal
    };
    for (const Case &c : cases) EXPECT_TRUE(SameResult(redupif_bits(c.x), c.want)) << describe(c.x);
}

// Odd everywhere, saturation included: 2147483647 and -2147483648 become
// 2^31 and -2^31 as floats. Random bit patterns cover every binade.
TEST(Redupif, IsOdd) {
    std::mt19937 bits_source(20261222);
    for (int i = 0; i < 200'000; ++i) {
        const std::uint32_t x = static_cast<std::uint32_t>(bits_source()) & 0x7FFF'FFFF;
        if (subrf_conformance::is_nan_bits(x)) continue;
        ASSERT_EQ(redupif_bits(x | 0x8000'0000), redupif_bits(x) ^ 0x8000'0000) << describe(x);
    }
}

}  // namespace
