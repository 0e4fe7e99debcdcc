// SPDX-License-Identifier: MIT
// The conformance check's known cases, as the check itself runs them
// (every sign of the complex ones), turned into test failures: one table
// for the tool and the tests alike.
#include "check.h"
#include "test_support.h"

#include <bit>
#include <cstdint>
#include <iostream>
#include <optional>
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

// The check holds its vector sums of the digests to the scalar sum before
// it sweeps. Sums of the kinds a vector sum gets wrong: each is caught,
// at the first piece it gets wrong; the right sum passes.
std::uint64_t term(const float *x, const float *results, std::size_t i, std::uint32_t flip) {
    return subrf_conformance::digest_term(std::bit_cast<std::uint32_t>(x[i]) ^ flip,
                                          std::bit_cast<std::uint32_t>(results[i]));
}

std::uint64_t right_sum(const float *x, const float *r, std::size_t n, std::uint32_t flip) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += term(x, r, i, flip);
    return sum;
}

std::uint64_t whole_blocks_of_8(const float *x, const float *r, std::size_t n, std::uint32_t flip) {
    return right_sum(x, r, n - n % 8, flip);
}

std::uint64_t tail_twice(const float *x, const float *r, std::size_t n, std::uint32_t flip) {
    const std::size_t whole = n - n % 16;
    return right_sum(x, r, n, flip) + (n > whole ? right_sum(x + whole, r + whole, n - whole, flip) : 0);
}

std::uint64_t flip_ignored(const float *x, const float *r, std::size_t n, std::uint32_t) { return right_sum(x, r, n, 0); }

std::uint64_t wrong_beyond_four_vectors(const float *x, const float *r, std::size_t n, std::uint32_t flip) {
    return right_sum(x, r, n < 64 ? n : 64, flip);
}

TEST(Conformance, DigestSumsAreHeldToTheScalarSum) {
    const struct {
        const char *what;
        subrf_conformance::TermSummer sum;
        std::optional<std::size_t> first_wrong;
    } sums[] = {
        {"the right sum", right_sum, std::nullopt},
        {"whole blocks of 8 terms only", whole_blocks_of_8, 1},
        {"a tail of a 16-term block counted twice", tail_twice, 1},
        {"the flip of the second result left out", flip_ignored, 1},
        {"nothing past 64 terms", wrong_beyond_four_vectors, 65},
    };
    for (const auto &s : sums) EXPECT_EQ(subrf_conformance::first_length_differing(s.sum), s.first_wrong) << s.what;
    // This CPU's own vector sums agree.
    for (const subrf_conformance::DigestSumFinding &f : subrf_conformance::check_digest_sums())
        EXPECT_TRUE(f.pass) << f.summer << ": a piece of " << f.first_failing_length << " terms";
}

}  // namespace
