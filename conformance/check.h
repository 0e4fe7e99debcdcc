// SPDX-License-Identifier: MIT
// The conformance check: every known case and the sweeps, as findings,
// and the two ways the tool shows them.
#ifndef SUBRF_CONFORMANCE_CHECK_H
#define SUBRF_CONFORMANCE_CHECK_H

#include "sweep.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace subrf_conformance {

struct CheckOptions {
    std::uint32_t stride = 1;
    std::uint32_t array_stride = 0;  // the array paths' sweeps; 0: stride's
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
    const char *path = nullptr;  // the exponential's path, for _cchshf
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
    const char *path = nullptr;  // the exponential's path, for _cchshf
    // The pair's lanes that ran an array path's _cchshf sweep, by the
    // entry point's own choice (where a static build can ask it).
    const char *lanes = nullptr;
};

// One path of the array entry points: every known case through the
// arrays on it, and the sweeps of _redupif and _cchshf through them. A
// routine whose array the path takes as the loop of the scalar routine
// (every routine on the path "scalar") gives that routine's own results,
// which the routine's sweep covers, and is not swept again.
// A vector variant is checked as a path: its routine's cases and sweep,
// through it a vector at a time.
struct ArrayPathFinding {
    std::string path;            // or the variant's symbol
    bool vector_variant = false;
    bool runs = false;       // this CPU runs it; a path it does not run is skipped
    bool chosen = false;     // the path the entry points take on this CPU
    int lanes = 1;           // elements at once, the widest of its routines
    int cases = 0;
    int cases_matched = 0;
    // Elements of the pools in every lane position (lane_crossing.h), of
    // the three routines, and how many give the scalar routine's bits.
    int crossings = 0;
    int crossings_matched = 0;
    std::vector<CaseFinding> mismatches;
    std::vector<SweepFinding> sweeps;
    std::vector<std::string> scalar_loops;  // routines that are the scalar routine's loop here
    bool pass = false;
};

struct CheckReport {
    bool follows_platform = false;
    // The exponential's paths: those checked, each case and sweep of
    // _cchshf once on each, and those this build or CPU lacks.
    std::vector<const char *> paths_checked;
    std::vector<const char *> paths_skipped;
    // Of those, the ones this build has and this CPU does not run: what a
    // pass did not cover.
    std::vector<const char *> paths_not_run;
    std::vector<CaseFinding> cases;
    std::vector<SweepFinding> sweeps;
    std::vector<ArrayPathFinding> array_paths;
    std::vector<ArrayPathFinding> vector_variants;  // those the library exports here
    // The check's own vector sums of the digests, held to the scalar sum
    // before any sweep: where one fails, no sweep runs and there is no
    // verdict.
    std::vector<DigestSumFinding> digest_sums;
    bool pass = false;  // every finding passes
};

// Every known case, each sign of the complex ones included, those of
// _cchshf on each path of the exponential.
std::vector<CaseFinding> check_cases();

// Every known case through the arrays on each path this CPU runs, and the
// sweeps through them.
std::vector<ArrayPathFinding> check_array_paths(const CheckOptions &options);

// The same for each vector variant the library exports on this platform.
std::vector<ArrayPathFinding> check_vector_variants(const CheckOptions &options);

// The cases and the sweeps of _redupif and _cchshf, through the scalar
// routines and through the arrays on every path.
CheckReport run_check(const CheckOptions &options);
// The same in two steps, so that the cases' findings can be shown before
// the sweeps start: the build and the cases, then the sweeps added.
CheckReport run_check_cases();
void run_check_sweeps(CheckReport &report, const CheckOptions &options);

// The report as text: the mismatches, a line per routine and sweep, and
// the verdict; or its two parts, the build and the cases, then the sweeps
// and the verdict.
void print_check(std::FILE *out, const CheckReport &report);
void print_check_cases(std::FILE *out, const CheckReport &report);
void print_check_sweeps(std::FILE *out, const CheckReport &report);

// What the JSON report says of the build besides its findings.
struct BuildDescription {
    const char *version;
    const char *compiler;
    const char *target;
};
// The report as one JSON document.
void print_check_json(std::FILE *out, const CheckReport &report, const BuildDescription &build);

// text as a JSON string, quoted and escaped.
void json_string(std::FILE *out, std::string_view text);

}  // namespace subrf_conformance

#endif
