// SPDX-License-Identifier: MIT
// Conformance data and checks shared by `subrf check` and the tests: the
// known cases as input bits next to expected bits, and the sweep of
// _redupif over every float.
#ifndef SUBRF_CONFORMANCE_H
#define SUBRF_CONFORMANCE_H

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace subrf_conformance {

std::uint32_t bits_of(float f);
float float_of(std::uint32_t bits);

// A float as the tool and the tests show it: "%.9g [0x%08X]".
std::string bits_text(std::uint32_t bits);

// A whole number in [min, max], digits only, as the command lines take
// their counts.
std::optional<unsigned long> parse_whole_number(const char *text, unsigned long min, unsigned long max);
bool is_nan_bits(std::uint32_t bits);

// The same result: identical bits, except that any NaN matches any NaN
// (payloads and signs of NaNs are not part of the results). +0 and -0
// differ.
bool same_result(std::uint32_t got, std::uint32_t want);

// Distance in ulps between two non-NaN floats of the same sign or zero,
// counting +inf as the float after FLT_MAX.
std::uint32_t ulps_apart(std::uint32_t a, std::uint32_t b);

struct RedupifCase {
    std::uint32_t x;
    std::uint32_t want;
    const char *what;
};

struct CtansfCase {
    std::uint32_t re;
    std::uint32_t im;
    std::uint32_t want;
    const char *what;
};

enum class CchshfBranch {
    // |x| <= 0.5: the results are the platform's coshf(x) and sinhf(x).
    // platform_a/platform_b hold correctly rounded coshf/sinhf.
    small,
    // The results follow from one expf(x). platform_a holds the
    // correctly rounded expf(x).
    exponential,
    // expf(x) overflows for a finite x: both results are within 1 ulp of
    // the want bits, the correctly rounded cosh x.
    overflow_window,
};

struct CchshfCase {
    std::uint32_t x;
    std::uint32_t want_cosh;  // given correctly rounded platform functions
    std::uint32_t want_sinh;
    CchshfBranch branch;
    std::uint32_t platform_a;
    std::uint32_t platform_b;
    const char *what;
};

std::span<const RedupifCase> redupif_cases();
std::span<const CtansfCase> ctansf_cases();
std::span<const CchshfCase> cchshf_cases();

// What the branch rule gives from the platform's own functions: the
// expected results for a case where the platform's function is not
// correctly rounded.
struct CchshfPair {
    std::uint32_t cosh;
    std::uint32_t sinh;
};
CchshfPair cchshf_rule_from_platform(const CchshfCase &c);

// The exponential branch's rule, from the value e of expf(x): h = 0.5/e,
// e = e*0.5, then cosh = e + h and sinh = e - h, each rounded to float.
CchshfPair cchshf_exponential_rule(float e);

// True when the platform's coshf/sinhf (small branch) or expf
// (exponential branch) gives the correctly rounded value at this case.
bool platform_is_correctly_rounded_at(const CchshfCase &c);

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

// The sweep positions: x = i * stride for i below the returned count.
std::uint64_t sweep_positions(std::uint32_t stride);

using Progress = std::function<void(double fraction_done)>;

// Hands the positions [0, positions) out in blocks to `threads` threads,
// the calling one among them (0: every core), and calls
// visit_block(thread, begin, end) for each block. `progress`, if given, is
// told the fraction done from a thread of its own; `thread_done` is called
// on each thread after its last block.
using BlockVisitor = std::function<void(unsigned thread, std::uint64_t begin, std::uint64_t end)>;
void for_each_block(std::uint64_t positions, unsigned threads, const BlockVisitor &visit_block,
                    const Progress &progress = {}, const std::function<void()> &thread_done = {});

// The number of threads for_each_block uses for this request: 0 is one
// for each core the process may run on (its CPU affinity).
unsigned sweep_threads(unsigned requested);
SweepResult sweep_redupif(std::uint32_t stride, unsigned threads,
                          const Progress &progress = {});

// The digest a conforming build gives for this stride, where it is known.
std::optional<std::uint64_t> expected_redupif_digest(std::uint32_t stride);

// The sum of term(x) over the sweep's inputs (mod 2^64): at each position
// x = i * stride, both x and x | 0x8000'0000.
using DigestTerm = std::uint64_t (*)(std::uint32_t x);
std::uint64_t sweep_digest(std::uint32_t stride, unsigned threads, DigestTerm term,
                           const Progress &progress = {});

// One input's share of the digest of a float function's results.
template <float (*F)(float)>
std::uint64_t function_digest_term(std::uint32_t x) {
    return digest_term(x, bits_of(F(float_of(x))));
}

// _cchshf's two results at x, folded into one term.
std::uint64_t cchshf_digest_term(std::uint32_t x);

// Whether this build's _cchshf is made from the platform's expf, coshf and
// sinhf (SUBRF_HOST_LIBM) rather than the library's own.
bool cchshf_follows_platform();

// The digest of _cchshf over the sweep in the default build, where known.
std::optional<std::uint64_t> expected_cchshf_digest(std::uint32_t stride);

struct CheckOptions {
    std::uint32_t stride = 1;
    unsigned threads = 0;           // 0: every core the process may run on
    std::FILE *progress = nullptr;  // where a progress bar goes, if anywhere
};

// One known case as the check ran it: input bits (x, or re and im),
// expected and actual bits (one result, or cosh and sinh), and whether
// they match. A SUBRF_HOST_LIBM build notes where a case is held to the
// rule on the platform's own value.
struct CaseFinding {
    const char *routine;
    std::uint32_t input[2];
    int inputs;
    std::uint32_t expected[2];
    std::uint32_t actual[2];
    int results;
    bool pass;
    const char *what;
    std::string platform_note;
};

// A sweep: its digest against the one known for its stride, and for
// _redupif the properties it checks on the way.
struct SweepFinding {
    const char *routine;
    std::uint32_t stride;
    std::uint64_t inputs;
    std::uint64_t digest;
    std::optional<std::uint64_t> expected_digest;
    std::uint64_t odd_failures = 0;
    std::uint64_t class_failures = 0;
    std::uint64_t range_failures = 0;
    std::uint32_t first_failure = 0;
    bool skipped = false;  // the results follow the platform
    bool pass = false;
};

struct CheckReport {
    bool follows_platform = false;
    std::vector<CaseFinding> cases;
    std::vector<SweepFinding> sweeps;
    bool pass = false;  // every finding passes
};

// Every known case, each sign of the complex ones included.
std::vector<CaseFinding> check_cases();

// The cases and the sweeps of _redupif and _cchshf.
CheckReport run_check(const CheckOptions &options);

// The report as text: the mismatches, a line per routine and sweep, and
// the verdict.
void print_check(std::FILE *out, const CheckReport &report);

// What the JSON report says of the build besides its findings.
struct BuildDescription {
    const char *version;
    const char *compiler;
    const char *target;
};
// The report as one JSON document.
void print_check_json(std::FILE *out, const CheckReport &report, const BuildDescription &build);

}  // namespace subrf_conformance

#endif
