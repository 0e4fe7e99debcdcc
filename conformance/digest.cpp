// SPDX-License-Identifier: MIT
// The digest's terms, one at a time and summed over a block of results.
// A term is 64-bit integer arithmetic, the same on every target. The sums
// of a sweep cost as much as the routines they digest, so on x86-64 Linux
// they run on the widest vectors the CPU has: that changes their speed,
// never their value.
#include "sweep.h"

#include <bit>
#include <vector>

namespace subrf_conformance {

namespace {

// A strong 64-bit mix, so that the digest's sum over inputs cannot cancel
// out a changed result.
[[gnu::always_inline]] inline std::uint64_t splitmix64(std::uint64_t z) {
    z += 0x9E37'79B9'7F4A'7C15;
    z = (z ^ (z >> 30)) * 0xBF58'476D'1CE4'E5B9;
    z = (z ^ (z >> 27)) * 0x94D0'49BB'1331'11EB;
    return z ^ (z >> 31);
}

// Every NaN result counts as the one quiet NaN: a NaN's sign and payload
// are the platform's.
[[gnu::always_inline]] inline std::uint64_t term_of(std::uint32_t x, std::uint32_t result) {
    if (is_nan_bits(result)) result = QUIET_NAN;
    return splitmix64((std::uint64_t{x} << 32) | result);
}

[[gnu::always_inline]] inline std::uint64_t sum_of_terms(const float *x, const float *results, std::size_t n,
                                                         std::uint32_t flip) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += term_of(std::bit_cast<std::uint32_t>(x[i]) ^ flip, std::bit_cast<std::uint32_t>(results[i]));
    return sum;
}

std::uint64_t sum_of_terms_baseline(const float *x, const float *results, std::size_t n, std::uint32_t flip) {
    return sum_of_terms(x, results, n, flip);
}

#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__)
// AVX-512 DQ multiplies 64-bit lanes in one instruction; AVX2 has 4 lanes
// where the baseline has 2.
[[gnu::target("avx512f,avx512dq")]] std::uint64_t sum_of_terms_avx512(const float *x, const float *results,
                                                                      std::size_t n, std::uint32_t flip) {
    return sum_of_terms(x, results, n, flip);
}

[[gnu::target("avx2")]] std::uint64_t sum_of_terms_avx2(const float *x, const float *results, std::size_t n,
                                                        std::uint32_t flip) {
    return sum_of_terms(x, results, n, flip);
}

// The vector sums this CPU runs, widest first.
std::vector<NamedSummer> vector_summers() {
    __builtin_cpu_init();
    std::vector<NamedSummer> summers;
    if (__builtin_cpu_supports("avx512dq")) summers.push_back({"avx512", sum_of_terms_avx512});
    if (__builtin_cpu_supports("avx2")) summers.push_back({"avx2", sum_of_terms_avx2});
    return summers;
}
#else
std::vector<NamedSummer> vector_summers() { return {}; }
#endif

TermSummer widest_summer() {
    const std::vector<NamedSummer> summers = vector_summers();
    return summers.empty() ? sum_of_terms_baseline : summers.front().sum;
}

// Pieces of every length from 0 to past four times the widest vector's 8
// 64-bit lanes (so every remainder of every width, unrolled or not), at
// every offset within a vector, of both flips.
constexpr std::size_t SUM_CHECK_LENGTHS = 4 * 8 * 2 + 3;
constexpr std::size_t SUM_CHECK_OFFSETS = 16;

}  // namespace

std::optional<std::size_t> first_length_differing(TermSummer sum) {
    // Arbitrary bits, the same every run: a dropped or repeated term
    // changes the sum.
    std::vector<float> x(SUM_CHECK_LENGTHS + SUM_CHECK_OFFSETS);
    std::vector<float> results(x.size());
    std::uint64_t state = 0x5DEE'CE66'D1CE'4E5B;
    for (std::size_t i = 0; i < x.size(); ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        x[i] = std::bit_cast<float>(static_cast<std::uint32_t>(state >> 32));
        results[i] = std::bit_cast<float>(static_cast<std::uint32_t>(state));
    }
    for (std::size_t n = 0; n <= SUM_CHECK_LENGTHS; ++n)
        for (std::size_t offset = 0; offset < SUM_CHECK_OFFSETS; ++offset)
            for (std::uint32_t flip : {0u, ~0u})
                if (sum(x.data() + offset, results.data() + offset, n, flip) !=
                    sum_of_terms_baseline(x.data() + offset, results.data() + offset, n, flip))
                    return n;
    return std::nullopt;
}

std::vector<DigestSumFinding> check_digest_sums() {
    std::vector<DigestSumFinding> findings;
    for (const NamedSummer &s : vector_summers()) {
        const std::optional<std::size_t> differs = first_length_differing(s.sum);
        findings.push_back({s.name, !differs, differs.value_or(0)});
    }
    return findings;
}

std::uint64_t digest_term(std::uint32_t x, std::uint32_t result) { return term_of(x, result); }

std::uint64_t digest_of_block(std::span<const float> x, std::span<const float> results, std::uint32_t flip) {
    static const TermSummer summer = widest_summer();
    return summer(x.data(), results.data(), x.size(), flip);
}

}  // namespace subrf_conformance
