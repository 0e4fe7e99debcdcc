// SPDX-License-Identifier: MIT
// Checks against references computed independently with MPFR.
#include "mpfr_reference.h"
#include "float_landmarks.h"
#include "cases.h"
#include "test_support.h"

#include <subrf.h>
#include <exp_tables.h>

#include <algorithm>
#include <bit>
#include <iterator>
#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <string>

namespace {

using subrf_conformance::CchshfBranch;
using subrf_test::bits_of;
using subrf_test::describe;
using subrf_test::float_of;
using subrf_test::SameResult;

// Every step of the reduction emulated in MPFR, at a stride over every
// sign, binade and significand pattern.
TEST(RedupifReference, AgreesAtAStride) {
    constexpr std::uint32_t STRIDE = 4099;  // prime, so every low-bit pattern recurs
    for (std::uint64_t i = 0; i < (std::uint64_t{1} << 32); i += STRIDE) {
        const float x = float_of(static_cast<std::uint32_t>(i));
        ASSERT_TRUE(SameResult(bits_of(_redupif(x)), bits_of(mpfr_reference::redupif(x))))
            << describe(bits_of(x));
    }
}

TEST(RedupifReference, AgreesWithTheKnownCases) {
    for (const auto &c : subrf_conformance::redupif_cases())
        EXPECT_TRUE(SameResult(bits_of(mpfr_reference::redupif(float_of(c.x))), c.want))
            << describe(c.x) << ": " << c.what;
}

// The series emulated in MPFR over a grid of moderate arguments, where it
// runs from one to nine passes, and over random bit patterns.
TEST(CtansfReference, AgreesOverAGridAndAtRandom) {
    auto check = [](float re, float im) {
        const float got = _ctansf(std::complex<float>(re, im));
        return SameResult(bits_of(got), bits_of(mpfr_reference::ctansf(re, im)));
    };
    for (int i = 0; i < 120; ++i) {
        for (int j = 0; j < 120; ++j) {
            const float re = static_cast<float>(i) * 0.0419f;
            const float im = static_cast<float>(j) * 0.0433f;
            ASSERT_TRUE(check(re, im)) << describe(bits_of(re)) << " + i*" << describe(bits_of(im));
        }
    }
    std::mt19937 bits_source(99);
    for (int i = 0; i < 20'000; ++i) {
        const std::uint32_t re = static_cast<std::uint32_t>(bits_source());
        const std::uint32_t im = static_cast<std::uint32_t>(bits_source());
        ASSERT_TRUE(check(float_of(re), float_of(im))) << describe(re) << " + i*" << describe(im);
    }
}

TEST(CtansfReference, AgreesWithTheKnownCases) {
    for (const auto &c : subrf_conformance::ctansf_cases())
        EXPECT_TRUE(SameResult(bits_of(mpfr_reference::ctansf(float_of(c.re), float_of(c.im))), c.want))
            << describe(c.re) << " + i*" << describe(c.im) << ": " << c.what;
}

// On the line where |2b| equals the reduced |2a|, and a few ulps of b
// beside it, the second term of every pass cancels. Across the multiples
// 0 to 5 of pi the sum must still hold cosh y - cos x at its own inputs to
// a few ulps; the loop that tested the second term itself for convergence
// stops a pass or more early there, and must fail the same bound.
TEST(CtansfReference, HoldsTheLineWhereTheSecondTermCancels) {
    constexpr double BOUND_ULPS = 3.0;  // measured: 2.15
    std::mt19937 source(2026);
    std::uniform_real_distribution<float> real_part(0.0f, 8.0f);
    double worst = 0.0;
    double worst_unmended = 0.0;
    for (int i = 0; i < 20'000; ++i) {
        const float a = real_part(source);
        const float x = _redupif(a + a);
        // Halving is exact, so |2b| is |x| to the bit; then up to 3 ulps off.
        const std::uint32_t on_line = bits_of(std::fabs(x) * 0.5f);
        const float b = float_of(on_line + static_cast<std::uint32_t>(source() % 7) - 3);
        const float got = _ctansf(std::complex<float>(a, b));
        const double error = mpfr_reference::series_function_error_ulps(a, b, got);
        ASSERT_LE(error, BOUND_ULPS) << describe(bits_of(a)) << " + i*" << describe(bits_of(b));
        worst = std::max(worst, error);
        const float unmended = mpfr_reference::ctansf_unmended(a, b);
        worst_unmended =
            std::max(worst_unmended, mpfr_reference::series_function_error_ulps(a, b, unmended));
    }
    EXPECT_GT(worst_unmended, 100 * BOUND_ULPS) << "the samples no longer reach the line";
    RecordProperty("worst_error_ulps", std::to_string(worst));
    RecordProperty("worst_unmended_error_ulps", std::to_string(worst_unmended));
}

// In 5.88 <= |b| < 8 the powers overflow in the ninth pass, with the
// factorial that follows 34!. The result is finite and accurate until the
// powers overflow earlier, +inf from there, and never NaN.
TEST(CtansfReference, BandWhereTheNinthPassOverflows) {
    constexpr std::uint32_t FROM = 0x40B9'999A;  // 5.8
    constexpr std::uint32_t TO = 0x4100'0000;    // 8
    constexpr double BOUND_ULPS = 14.0;  // measured: 11.9
    for (const float a : {0.0f, 0.7f, 1.5f, 3.0f}) {
        bool saw_infinite = false;
        double worst = 0.0;
        for (std::uint32_t ib = FROM; ib <= TO; ib += 97) {
            const float b = float_of(ib);
            const float got = _ctansf(std::complex<float>(a, b));
            ASSERT_FALSE(std::isnan(got)) << describe(bits_of(a)) << " + i*" << describe(ib);
            if (std::isinf(got)) {
                saw_infinite = true;
                continue;
            }
            ASSERT_FALSE(saw_infinite) << describe(ib) << ": finite after +inf";
            const double error = mpfr_reference::series_function_error_ulps(a, b, got);
            ASSERT_LE(error, BOUND_ULPS) << describe(bits_of(a)) << " + i*" << describe(ib);
            worst = std::max(worst, error);
            EXPECT_LT(b, 6.797f) << "finite beyond the powers' overflow";
        }
        EXPECT_TRUE(saw_infinite);
        RecordProperty("worst_band_error_ulps_at_a_" + std::to_string(a), std::to_string(worst));
    }
}

// The correctly rounded values that the known cases of the pair rely on.
TEST(CchshfReference, StoredPlatformValuesAreCorrectlyRounded) {
    for (const auto &c : subrf_conformance::cchshf_cases()) {
        const float x = float_of(c.x);
        switch (c.branch) {
        case CchshfBranch::small:
            EXPECT_TRUE(SameResult(c.platform_a, bits_of(mpfr_reference::cosh(x)))) << describe(c.x);
            EXPECT_TRUE(SameResult(c.platform_b, bits_of(mpfr_reference::sinh(x)))) << describe(c.x);
            break;
        case CchshfBranch::exponential:
            EXPECT_TRUE(SameResult(c.platform_a, bits_of(mpfr_reference::exp(x)))) << describe(c.x);
            break;
        case CchshfBranch::overflow_window:
            EXPECT_TRUE(SameResult(c.want_cosh, bits_of(mpfr_reference::cosh(x)))) << describe(c.x);
            EXPECT_TRUE(SameResult(c.want_sinh, bits_of(mpfr_reference::sinh(x)))) << describe(c.x);
            break;
        }
    }
}

// Where expf(x) overflows for a finite x, every float up to the first
// whose cosh reaches 2^128 gives finite results within 1 ulp; from there
// on both are +inf.
TEST(CchshfReference, OverflowWindowIsFiniteAndWithinOneUlp) {
    const std::uint32_t FIRST_EXP_OVERFLOW = bits_of(subrf_landmarks::FIRST_OVERFLOWING_EXP);
    constexpr std::uint32_t BEYOND = 0x42B4'0000;              // 90
    ASSERT_TRUE(std::isfinite(std::exp(float_of(FIRST_EXP_OVERFLOW - 1))));
    ASSERT_TRUE(std::isinf(std::exp(float_of(FIRST_EXP_OVERFLOW))));
    double worst = 0.0;
    bool saw_infinite = false;
    for (std::uint32_t xb = FIRST_EXP_OVERFLOW; xb <= BEYOND; ++xb) {
        const float x = float_of(xb);
        float c = 0.0f;
        float s = 0.0f;
        _cchshf(x, &c, &s);
        if (mpfr_reference::cosh_reaches_2_pow_128(x)) {
            saw_infinite = true;
            ASSERT_EQ(bits_of(c), 0x7F80'0000u) << describe(xb);
            ASSERT_EQ(bits_of(s), 0x7F80'0000u) << describe(xb);
            continue;
        }
        ASSERT_FALSE(saw_infinite) << describe(xb) << ": finite cosh after an infinite one";
        ASSERT_TRUE(std::isfinite(c) && std::isfinite(s)) << describe(xb);
        const double cosh_error = mpfr_reference::cosh_error_ulps(x, c);
        const double sinh_error = mpfr_reference::sinh_error_ulps(x, s);
        ASSERT_LE(cosh_error, 1.0) << describe(xb);
        ASSERT_LE(sinh_error, 1.0) << describe(xb);
        worst = std::max({worst, cosh_error, sinh_error});
    }
    EXPECT_TRUE(saw_infinite);
    RecordProperty("worst_error_ulps", std::to_string(worst));
}

// The tables of the library's own exponential, entry by entry, against
// MPFR: a wrong digit in one of them changes only the few results whose
// value lies near a float midpoint, if any.
TEST(ExpTablesReference, EveryEntryIsCorrectlyRounded) {
    using namespace subrf_internal;
    for (std::size_t n = 0; n < std::size(EXP_OF_INTEGER); ++n) {
        const long i = static_cast<long>(n) + EXP_INTEGER_FIRST;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(EXP_OF_INTEGER[n]),
                  std::bit_cast<std::uint64_t>(mpfr_reference::exp_of_ratio(i, 1)))
            << "e^" << i;
    }
    for (std::size_t j = 0; j < std::size(EXP_OF_128THS); ++j) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(EXP_OF_128THS[j]),
                  std::bit_cast<std::uint64_t>(mpfr_reference::exp_of_ratio(static_cast<long>(j), 128)))
            << "e^(" << j << "/128)";
    }
}

// The mend touches only the overflow of expf for finite x: on the negative
// side of the window the results are the bare formula's, bit for bit.
TEST(CchshfReference, NegativeSideKeepsTheFormula) {
    for (std::uint32_t xb = 0xC2B1'7218; xb <= 0xC2B4'0000; ++xb) {
        const float x = float_of(xb);
        // The library's own expf is correctly rounded; the platform's is
        // what a SUBRF_HOST_LIBM build follows.
        const float e = subrf_conformance::cchshf_follows_platform() ? std::exp(x) : mpfr_reference::exp(x);
        const auto want = subrf_conformance::cchshf_exponential_rule(e);
        float c = 0.0f;
        float s = 0.0f;
        _cchshf(x, &c, &s);
        ASSERT_EQ(bits_of(c), want.cosh) << describe(xb);
        ASSERT_EQ(bits_of(s), want.sinh) << describe(xb);
    }
}

}  // namespace
