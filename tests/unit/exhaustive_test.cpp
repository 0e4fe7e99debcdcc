// SPDX-License-Identifier: MIT
// _redupif over every float (or, under emulation, at a fixed stride).
//
// The expected digests were first computed by the native x86-64 build and
// then confirmed independently: reference/reference_digest.cpp repeats the
// sweep with every rounding step emulated in MPFR, without the library or
// hardware float arithmetic, and printed the same digests. The
// powerpc, aarch64 and i686 builds give them too.
#include "test_support.h"

#include <cstdint>

// SUBRF_SWEEP_STRIDE and SUBRF_SWEEP_THREADS come from the build, the
// preset's values.

namespace {

TEST(RedupifExhaustive, DigestAndPropertiesHold) {
    constexpr std::uint32_t stride = SUBRF_SWEEP_STRIDE;
    const auto want = subrf_conformance::expected_redupif_digest(stride);
    ASSERT_TRUE(want.has_value()) << "no digest is known for stride " << stride;

    const auto result = subrf_conformance::sweep_redupif(stride, SUBRF_SWEEP_THREADS);
    EXPECT_EQ(result.inputs, 2 * (((std::uint64_t{1} << 31) + stride - 1) / stride));
    // Properties that need no stored answer: they locate a fault that the
    // digest only detects.
    EXPECT_EQ(result.odd_failures, 0u) << "first failing input " << subrf_test::describe(result.first_failure);
    EXPECT_EQ(result.class_failures, 0u) << "first failing input " << subrf_test::describe(result.first_failure);
    EXPECT_EQ(result.range_failures, 0u) << "first failing input " << subrf_test::describe(result.first_failure);
    EXPECT_EQ(result.digest, *want) << std::hex << "digest 0x" << result.digest << ", want 0x" << *want;
}

}  // namespace
