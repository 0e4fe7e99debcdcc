// SPDX-License-Identifier: MIT
// accuracy/bounds.tsv as committed, for the tests that hold figures to it.
#ifndef SUBRF_TESTS_COMMITTED_BOUNDS_H
#define SUBRF_TESTS_COMMITTED_BOUNDS_H

#include "bounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The committed rows; a file that cannot be read fails the test that asks.
inline std::vector<subrf_accuracy::BoundRow> committed_bounds() {
    std::string error;
    auto rows = subrf_accuracy::read_bounds(SUBRF_BOUNDS_FILE, &error);
    EXPECT_TRUE(rows.has_value()) << error;
    return rows.value_or(std::vector<subrf_accuracy::BoundRow>{});
}

#endif
