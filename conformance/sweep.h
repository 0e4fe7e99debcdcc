// SPDX-License-Identifier: MIT
// Sweeps over every float, or every Nth: digests of the results, the
// thread fan-out they run on, and the digests a conforming build gives.
#ifndef SUBRF_CONFORMANCE_SWEEP_H
#define SUBRF_CONFORMANCE_SWEEP_H

#include "bits.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace subrf_conformance {

// The sweep visits x = i and x = i | 0x8000'0000 for i = 0, stride,
// 2*stride, ... below 2^31, so stride 1 is every float.
struct SweepResult {
    std::uint64_t digest = 0;
    std::uint64_t inputs = 0;
    // _redupif(-x) == -_redupif(x) for every non-NaN x.
    std::uint64_t odd_failures = 0;
    // Finite in, finite out; NaN in, NaN out; +-inf in, +-inf out.
    std::uint64_t class_failures = 0;
    // For |x| < 2^16 the quotient carries less than 2^-8 of rounding, so
    // the result lies within pi * (1/2 + 2^-8).
    std::uint64_t range_failures = 0;
    std::uint32_t first_failure = 0;  // bits of one failing input
};

// One input's share of the digest, which is the sum of these over the
// inputs swept (mod 2^64). NaN results count as one NaN.
std::uint64_t digest_term(std::uint32_t x, std::uint32_t result);

// The sum of digest_term(bits of x[i] ^ flip, bits of results[i]) over a
// block (results as long as x). A flip of ~0 keeps a second result of the
// same inputs apart from the first, as _cchshf's sinh is.
std::uint64_t digest_of_block(std::span<const float> x, std::span<const float> results, std::uint32_t flip = 0);

// The digest's sums run on the widest vectors the CPU has. Each vector
// sum is held to the scalar one on pieces of every length modulo its
// width before a sweep uses it: a sum that dropped or repeated a tail
// would change every digest alike, and the check then gives no verdict.
using TermSummer = std::uint64_t (*)(const float *x, const float *results, std::size_t n, std::uint32_t flip);
struct NamedSummer {
    const char *name;
    TermSummer sum;
};
struct DigestSumFinding {
    const char *summer;                   // "avx2", "avx512"
    bool pass;
    std::size_t first_failing_length;     // of a piece whose sum differs
};
std::vector<DigestSumFinding> check_digest_sums();
// The length of the first piece whose sum by `sum` is not the scalar one.
std::optional<std::size_t> first_length_differing(TermSummer sum);

// The sweep positions: x = i * stride for i below the returned count.
std::uint64_t sweep_positions(std::uint32_t stride);

using Progress = std::function<void(double fraction_done)>;

// A bar on out, labelled, redrawn in place as the fraction grows; nothing
// where out is null. clear_progress_bar wipes it off its line.
Progress progress_bar(std::FILE *out, const char *label);
void clear_progress_bar(std::FILE *out);

// Hands the positions [0, positions) out in blocks to `threads` threads,
// the calling one among them (0: every core), and calls
// visit_block(thread, begin, end) for each block. `progress`, if given, is
// told the fraction done from a thread of its own; `thread_done` is called
// on each thread after its last block. The blocks are the same whatever
// the number of threads.
using BlockVisitor = std::function<void(unsigned thread, std::uint64_t begin, std::uint64_t end)>;
constexpr std::uint64_t SWEEP_BLOCK = 1 << 16;
void for_each_block(std::uint64_t positions, unsigned threads, const BlockVisitor &visit_block,
                    const Progress &progress = {}, const std::function<void()> &thread_done = {},
                    std::uint64_t block = SWEEP_BLOCK);

// The number of threads for_each_block uses for this request: 0 is one
// for each core the process may run on (its CPU affinity).
unsigned sweep_threads(unsigned requested);
SweepResult sweep_redupif(std::uint32_t stride, unsigned threads,
                          const Progress &progress = {});

// The digest a conforming build gives for this stride, where it is known.
std::optional<std::uint64_t> expected_redupif_digest(std::uint32_t stride);

// The digest of a float function's results over the sweep's inputs: at
// each position x = i * stride, both x and x | 0x8000'0000.
std::uint64_t sweep_function_digest(std::uint32_t stride, unsigned threads, float (*f)(float),
                                    const Progress &progress = {});


// The digest of _cchshf over the sweep in the default build, where known.
std::optional<std::uint64_t> expected_cchshf_digest(std::uint32_t stride);

}  // namespace subrf_conformance

#endif
