// SPDX-License-Identifier: MIT
#include "float_landmarks.h"
#include "test_support.h"

#include <subrf.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <random>

namespace {

using subrf_test::bits_of;
using subrf_test::describe;
using subrf_test::float_of;
using subrf_test::SameResult;

std::uint32_t ctansf_bits(std::uint32_t re, std::uint32_t im) {
    return bits_of(_ctansf(std::complex<float>(float_of(re), float_of(im))));
}

TEST(Ctansf, SignsPlayNoPartAnywhere) {
    std::mt19937 bits_source(7);
    for (int i = 0; i < 50'000; ++i) {
        // Moderate magnitudes, where the series runs several passes.
        const float re = std::ldexp(static_cast<float>(bits_source() % 10'000) / 1e4f, 
                                    static_cast<int>(bits_source() % 8) - 3);
        const float im = std::ldexp(static_cast<float>(bits_source() % 10'000) / 1e4f,
                                    static_cast<int>(bits_source() % 8) - 3);
        const std::uint32_t r = bits_of(re);
        const std::uint32_t m = bits_of(im);
        const std::uint32_t want = ctansf_bits(r, m);
        ASSERT_EQ(ctansf_bits(r ^ 0x8000'0000, m), want) << describe(r) << " + i*" << describe(m);
        ASSERT_EQ(ctansf_bits(r, m ^ 0x8000'0000), want) << describe(r) << " + i*" << describe(m);
        ASSERT_EQ(ctansf_bits(r ^ 0x8000'0000, m ^ 0x8000'0000), want);
    }
}

// Within the reduction's reach and with a finite imaginary part the series
// is a number or +inf, never NaN: it used to be NaN wherever the powers
// overflowed in the same pass as the factorial.
TEST(Ctansf, NeverNaNForFiniteArgumentsWithinReach) {
    std::mt19937 source(11);
    std::uniform_real_distribution<float> re(-0x1p23f, 0x1p23f);
    std::uniform_real_distribution<float> im(-12.0f, 12.0f);
    std::uniform_int_distribution<std::uint32_t> finite_bits(0, 0x7F7F'FFFF);
    for (int i = 0; i < 200'000; ++i) {
        // Half the imaginary parts where the powers overflow, half any
        // finite float.
        const float a = re(source);
        const float b = (i & 1) ? im(source) : float_of(finite_bits(source));
        ASSERT_FALSE(std::isnan(_ctansf(std::complex<float>(a, b))))
            << describe(bits_of(a)) << " + i*" << describe(bits_of(b));
    }
}

// The series is finite up to |b| = 6.79609394 and +inf from the next float
// on, whatever a: y^34 overflows there, though cosh 2b does not. The
// README and the accuracy bounds take this edge as given.
TEST(Ctansf, InfiniteFromTheSameImaginaryPartForEveryRealPart) {
    using subrf_landmarks::FIRST_INFINITE_SERIES_IM;
    using subrf_landmarks::LAST_FINITE_SERIES_IM;
    constexpr std::uint32_t REAL_PARTS[] = {
        0x0000'0000,  // 0
        0x3F49'0FDB,  // pi/4
        0x3FC9'0FDB,  // pi/2, the first pole
        0x3FF0'0000,  // 1.875
        0x4479'E000,  // 999.5
        0x4B00'0000,  // 2^23, the reduction's reach
    };
    for (std::uint32_t re : REAL_PARTS) {
        for (float sign : {1.0f, -1.0f}) {
            const float a = float_of(re);
            EXPECT_TRUE(std::isfinite(_ctansf(std::complex<float>(a, sign * LAST_FINITE_SERIES_IM))))
                << describe(re);
            EXPECT_EQ(bits_of(_ctansf(std::complex<float>(a, sign * FIRST_INFINITE_SERIES_IM))), 0x7F80'0000u)
                << describe(re);
        }
    }
}

// Through the C entry point, with a _Complex float built part by part,
// as a C++ caller that has one would pass it.
TEST(Ctansf, CEntryPointAgreesWithComplexOverload) {
    _Complex float z;
    __real__ z = 1.5f;
    __imag__ z = 0.1f;
    EXPECT_TRUE(SameResult(bits_of(_ctansf(z)), 0x3CF6'5E4C));
    EXPECT_TRUE(SameResult(bits_of(_ctansf(std::complex<float>(1.5f, 0.1f))), 0x3CF6'5E4C));
}

}  // namespace
