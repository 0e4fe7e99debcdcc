// SPDX-License-Identifier: MIT
// What the routines do to the float environment: the flags their own
// arithmetic raises at a few inputs, and the bits a directed rounding mode
// gives. Skipped where the platform's float arithmetic keeps no flags or
// modes (soft-float ARM, for one).
#include "test_support.h"

#include <subrf.h>

#include <cfenv>
#include <complex>
#include <cstdint>

namespace {

using subrf_test::bits_of;

// Inputs the compiler cannot fold, made without raising a flag.
volatile float runtime_zero = 0.0f;

bool platform_raises_flags() {
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile float nan = runtime_zero / runtime_zero;
    (void)nan;
    return std::fetestexcept(FE_INVALID) != 0;
}

constexpr int WATCHED = FE_INVALID | FE_OVERFLOW | FE_UNDERFLOW;

struct FlagCase {
    const char *call;
    float (*run)();
    std::uint32_t want_bits;
    int want_flags;  // at least these: clang's speculative divisions may add divide-by-zero
    int never_flags; // and none of these
};

// clang vectorises the loop and computes lanes it then drops: where the
// powers overflow they raise invalid too.
#if defined(__clang__)
constexpr int NEVER_WHERE_POWERS_OVERFLOW = 0;
#else
constexpr int NEVER_WHERE_POWERS_OVERFLOW = FE_INVALID;
#endif

const FlagCase FLAG_CASES[] = {
    // The stopping test divides nothing: 0 against 0 ends the loop without
    // the invalid a 0/0 would raise.
    {"_ctansf(0)", [] { return _ctansf(std::complex<float>(runtime_zero, 0.0f)); }, 0x0000'0000, 0,
     FE_INVALID | FE_OVERFLOW | FE_UNDERFLOW},
    // The powers overflow; an infinite sum ends the loop, with no inf/inf.
    {"_ctansf(8i)", [] { return _ctansf(std::complex<float>(runtime_zero, 8.0f)); }, 0x7F80'0000,
     FE_OVERFLOW, NEVER_WHERE_POWERS_OVERFLOW},
    // A normal result from subnormal powers of the reduced x.
    {"_ctansf(1.57101738 + 0.3i)", [] { return _ctansf(std::complex<float>(1.57101738f + runtime_zero, 0.3f)); },
     0x3E3D'EAA0, FE_UNDERFLOW, FE_INVALID | FE_OVERFLOW},
    // 1/(2e) is subnormal, though both results are normal.
    {"_cchshf(87) cosh", [] {
         float c, s;
         _cchshf(87.0f + runtime_zero, &c, &s);
         return c;
     },
     0x7DB6'D809, FE_UNDERFLOW, FE_INVALID | FE_OVERFLOW},
};

TEST(FloatEnvironment, FlagsAreRaisedAsTheArithmeticRaisesThem) {
    if (!platform_raises_flags()) GTEST_SKIP() << "this platform's float arithmetic keeps no flags";
    for (const FlagCase &c : FLAG_CASES) {
        std::feclearexcept(FE_ALL_EXCEPT);
        const float got = c.run();
        const int flags = std::fetestexcept(WATCHED);
        EXPECT_TRUE(subrf_test::SameResult(bits_of(got), c.want_bits)) << c.call;
        EXPECT_EQ(flags & c.want_flags, c.want_flags) << c.call << ": flags 0x" << std::hex << flags;
    }
}

// Whether feclearexcept clears a raised flag: under qemu-mips64 the flags
// stay raised once raised.
bool platform_clears_flags() {
    volatile float nan = runtime_zero / runtime_zero;
    (void)nan;
    std::feclearexcept(FE_ALL_EXCEPT);
    return std::fetestexcept(FE_INVALID) == 0;
}

TEST(FloatEnvironment, NoOtherFlagsAreRaised) {
    if (!platform_raises_flags()) GTEST_SKIP() << "this platform's float arithmetic keeps no flags";
    if (!platform_clears_flags()) GTEST_SKIP() << "this platform's flags cannot be cleared";
    for (const FlagCase &c : FLAG_CASES) {
        std::feclearexcept(FE_ALL_EXCEPT);
        c.run();
        const int flags = std::fetestexcept(WATCHED);
        EXPECT_EQ(flags & c.never_flags, 0) << c.call << ": flags 0x" << std::hex << flags;
    }
}

// Whether float arithmetic follows the mode just set: soft-float ARM and
// Alpha (whose compiled instructions carry their own rounding) accept the
// mode and round to nearest all the same.
bool arithmetic_rounds_downward() {
    volatile float third = (1.0f + runtime_zero) / 3.0f;
    return bits_of(third) == 0x3EAA'AAAAu;  // to nearest: 0x3EAA'AAAB
}

TEST(FloatEnvironment, DirectedRoundingGivesOtherBits) {
    if (std::fesetround(FE_DOWNWARD) != 0 || !arithmetic_rounds_downward()) {
        std::fesetround(FE_TONEAREST);
        GTEST_SKIP() << "this platform's float arithmetic keeps no rounding modes";
    }
    const float down = _redupif(3.0f + runtime_zero);
    std::fesetround(FE_TONEAREST);
    const float nearest = _redupif(3.0f + runtime_zero);
    EXPECT_EQ(bits_of(down), 0xBE10'FDABu);
    EXPECT_EQ(bits_of(nearest), 0xBE10'FDAAu);
}

}  // namespace
