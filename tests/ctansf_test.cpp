#include "test_support.h"

#include <subrf.h>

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

// Each case with every combination of signs: the result ignores them.
TEST(Ctansf, KnownCasesUnderEverySign) {
    for (const auto &c : subrf_conformance::ctansf_cases()) {
        for (std::uint32_t re_sign : {0u, 0x8000'0000u}) {
            for (std::uint32_t im_sign : {0u, 0x8000'0000u}) {
                EXPECT_TRUE(SameResult(ctansf_bits(c.re ^ re_sign, c.im ^ im_sign), c.want))
                    << describe(c.re ^ re_sign) << " + i*" << describe(c.im ^ im_sign) << ": "
                    << c.what;
            }
        }
    }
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
