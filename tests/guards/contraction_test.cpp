// SPDX-License-Identifier: MIT
// The library's compile options must keep a * b + c as two roundings on a
// target with fused multiply-add (AArch64 and PowerPC always; x86-64 when
// the probe is also built with -mfma and the processor has it).
#include "contraction_probe.h"

#include <gtest/gtest.h>

namespace {

// (1 + 2^-12)^2 = 1 + 2^-11 + 2^-24: the product rounds (a tie, to even)
// to 1 + 2^-11, so a*b + c is 0; fused it is 2^-24.
TEST(Contraction, FloatProductIsRoundedBeforeTheAdd) {
#if defined(SUBRF_PROBE_NEEDS_FMA)
    if (!__builtin_cpu_supports("fma")) GTEST_SKIP() << "this processor has no FMA";
#endif
    const float a = 1.0f + 0x1p-12f;
    EXPECT_EQ(probe_product_plus(a, a, -(1.0f + 0x1p-11f)), 0.0f);
}

// (1 + 2^-27)^2 = 1 + 2^-26 + 2^-54 rounds to 1 + 2^-26 in double.
TEST(Contraction, DoubleProductIsRoundedBeforeTheAdd) {
#if defined(SUBRF_PROBE_NEEDS_FMA)
    if (!__builtin_cpu_supports("fma")) GTEST_SKIP() << "this processor has no FMA";
#endif
    const double a = 1.0 + 0x1p-27;
    EXPECT_EQ(probe_product_plus(a, a, -(1.0 + 0x1p-26)), 0.0);
}

}  // namespace
