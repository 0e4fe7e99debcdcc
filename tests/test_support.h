// SPDX-License-Identifier: MIT
// Bit-level assertions for the tests.
#ifndef SUBRF_TESTS_TEST_SUPPORT_H
#define SUBRF_TESTS_TEST_SUPPORT_H

#include "bits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace subrf_test {

using subrf_conformance::bits_of;
using subrf_conformance::float_of;

inline std::string describe(std::uint32_t bits) { return subrf_conformance::bits_text(bits); }

// Any NaN matches any NaN; otherwise the bits must be identical, so +0
// and -0 differ.
inline ::testing::AssertionResult SameResult(std::uint32_t got, std::uint32_t want) {
    if (subrf_conformance::same_result(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << describe(got) << ", want " << describe(want);
}

}  // namespace subrf_test

#endif
