// SPDX-License-Identifier: MIT
// The conformance check's known cases, as the check itself runs them
// (every sign of the complex ones), turned into test failures: one table
// for the tool and the tests alike.
#include "check.h"
#include "test_support.h"

#include <iostream>
#include <string>

namespace {

using subrf_test::describe;

std::string inputs_of(const subrf_conformance::CaseFinding &f) {
    std::string text = describe(f.input[0]);
    if (f.inputs == 2) text += " + i*" + describe(f.input[1]);
    return text;
}

TEST(Conformance, EveryKnownCaseHasItsBits) {
    const auto findings = subrf_conformance::check_cases();
    ASSERT_FALSE(findings.empty());
    for (const auto &f : findings) {
        if (!f.platform_note.empty()) std::cout << "note: " << f.platform_note << "\n";
        for (int i = 0; i < f.results; ++i) {
            EXPECT_TRUE(f.pass) << f.routine << "(" << inputs_of(f) << ") result " << i << ": got "
                                << describe(f.actual[i]) << ", want " << describe(f.expected[i])
                                << " -- " << f.what;
        }
    }
}

}  // namespace
