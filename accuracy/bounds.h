// SPDX-License-Identifier: MIT
// The stated accuracy of the three routines, in one file
// (accuracy/bounds.tsv): written by 'subrf_accuracy bounds', read by
// 'subrf_accuracy at', 'table' and 'statements', and by the test that
// evaluates every row's worst input again.
#ifndef SUBRF_ACCURACY_BOUNDS_H
#define SUBRF_ACCURACY_BOUNDS_H

#include "accuracy.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace subrf_accuracy {

struct BoundRow {
    std::string routine;
    std::string region;
    std::string against;              // the function the error is measured against
    std::string method;               // "every float", "search", or "none"
    std::optional<double> bound_ulps;  // the largest error, where one is stated
    std::optional<std::uint32_t> re;   // the input where it is reached
    std::optional<std::uint32_t> im;   // _ctansf's imaginary part
    std::uint64_t count = 0;           // floats, or the search's evaluations
    std::optional<std::uint64_t> not_correctly_rounded;
    std::optional<std::uint64_t> beyond_half_pi;
    // For the picture: _ctansf's bands of |b|.
    std::optional<double> b_lo;
    std::optional<double> b_hi;
    // _redupif, the regions within |x| <= 2^24: the largest |result|, which
    // with bound_ulps is what the proof of _ctansf's bounds takes in.
    std::optional<double> reduced_max;
    // _ctansf: the bound the error analysis proves for the region.
    std::optional<double> proven_ulps;
    // _ctansf's searched regions: the largest error the search found with
    // half its budget, beside bound_ulps with all of it.
    std::optional<double> half_budget_ulps;
};

// Every float of _redupif and _cchshf, the search of _ctansf, and the rows
// of _ctansf's inputs without a bound; a bar for each of the two parts on
// `progress`, if given.
// The search runs twice, with half the budget and with all of it; the
// seconds of the first go to half_seconds, if given.
std::vector<BoundRow> measure_bounds(const SearchBudget &budget, unsigned threads,
                                     std::FILE *progress = nullptr, double *half_seconds = nullptr);

// The file: comment lines (each starting "# "), a line of column names,
// then one tab-separated row a region.
void write_bounds(std::FILE *out, const std::vector<std::string> &comments, const std::vector<BoundRow> &rows);
// The comment lines, without their "# ", go to comments if it is given.
std::optional<std::vector<BoundRow>> read_bounds(const std::string &path, std::string *error,
                                                 std::vector<std::string> *comments = nullptr);

// The row of this routine and region, if the file has one.
// A _ctansf row with a measured worst and a proven bound: searched, or on
// the line, every float of a.
inline bool measured_ctansf_row(const BoundRow &r) {
    return r.routine == "_ctansf" && (r.method == "search" || r.method == "every float");
}

const BoundRow *find_row(const std::vector<BoundRow> &rows, const std::string &routine, const std::string &region);

// The region of a routine ("_redupif", "_ctansf", "_cchshf") that holds
// an input, and the error there.
std::string region_of(const std::string &routine, float re, float im);
double error_at(const std::string &routine, float re, float im);

// Text for a Markdown table's cell: a bar inside one would end it.
std::string markdown(const std::string &text);

// The README's accuracy table, and the one sentence about each routine that
// its comment in subrf.h states ("_redupif: Measured ..."), from the rows.
std::string markdown_table(const std::vector<BoundRow> &rows);
std::vector<std::string> header_statements(const std::vector<BoundRow> &rows);

}  // namespace subrf_accuracy

#endif
