// SPDX-License-Identifier: MIT
// A proven upper bound on _ctansf's error for each searched region: the
// error analysis of accuracy/ctansf_error_analysis.md, evaluated with
// upward rounding over boxes of the reduced x and of y = |2b| that cover
// the region, finer where the bound is largest.
#ifndef SUBRF_ACCURACY_PROVE_H
#define SUBRF_ACCURACY_PROVE_H

#include "bounds.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace subrf_accuracy {

// The series loop as the proof reads it, after the reduction: what a change
// to the routine would move. ctansf_series_model() is the routine's own;
// the tests hold it to _ctansf bit for bit and plant changes in a copy.
struct SeriesModel {
    double stop_midpoint;                    // another pass while u > stop_midpoint * |sum|
    std::array<float, 34> factorial_steps;   // fact = fact * k, k taking these values in turn
    int max_passes;                          // at most 9; the last pass adds its first term only
};
SeriesModel ctansf_series_model();

// The loop on the reduced x and y = |2b|, in float as the routine runs it.
float series_of_model(const SeriesModel &model, float x, float y);

// What the proof takes from the exhaustive run of _redupif over |x| <= 2^24:
// the largest error in ulps (rounded up from the file's six decimals) and
// the largest |result|.
struct ReductionFacts {
    double error_ulps;
    float reduced_max;
};
std::optional<ReductionFacts> reduction_facts(const std::vector<BoundRow> &rows, std::string *error);

// Where both the reduced x and y are at most TINY_CORNER (2^-40), the loop
// ends after one pass and the bound is TINY_CORNER_BOUND ulps, and
// TINY_CORNER_LINE_BOUND where y = |x|, by the argument in the analysis;
// a test measures both.
constexpr float TINY_CORNER = 0x1p-40f;  // 0x2B80'0000
constexpr double TINY_CORNER_BOUND = 1.2501;
constexpr double TINY_CORNER_LINE_BOUND = 0.500001;

// The smallest |_redupif(x)| over 0 <= x <= 2^24 where the multiple is not
// 0: the tiny corner's argument needs it above TINY_CORNER, so that x is
// exact there.
float smallest_reduced_with_multiple();

// What the proof takes from every float t, 0 <= t <= 2^24, reduced by
// _redupif as this build runs it (each |2a| of the domain is such a t):
// every reduced |x| above REACH_LISTED_FROM, sorted, each once, so that a
// box's x ends at the largest x that occurs in it; and the results just
// below a power of two 2^k whose true value x* may be 2^k or more, where
// the reduction's error is charged in the spacing above.
constexpr float REACH_LISTED_FROM = 0x1.921FB6p+0f;  // pi/2 rounded up, 0x3FC9'0FDB
struct ReachableFacts {
    std::vector<float> listed;
    std::vector<float> crossing;
    std::uint64_t checked_below_powers = 0;  // results 2^k - spacing with a nonzero multiple
};
const ReachableFacts &reachable_facts();

struct ProofBudget {
    // The scan takes cells of y (every float from y = 4 up, wider below),
    // each against boxes of x; cells 2^coarseness times wider make a
    // quicker, looser proof.
    unsigned coarseness = 0;
    std::uint64_t boxes_a_cell = 2'000;    // box evaluations refining one cell
    std::uint64_t refined_cells = 20'000;  // cells refined a domain, at most
    std::string only;                      // the domains whose names hold this
};

// A domain's proven bound, the box where it is reached and what it is made
// of, in ulps at that box.
struct ProvenDomain {
    double bound_ulps = 0.0;
    float x_lo = 0.0f, x_hi = 0.0f, y_lo = 0.0f, y_hi = 0.0f;
    int stop_terms = 0;  // the terms summed at the stop that gives the bound
    double powers = 0.0, factorials = 0.0, roundings = 0.0, tail = 0.0, reduction = 0.0;
    std::uint64_t boxes = 0;          // boxes evaluated
    std::uint64_t cells = 0;          // cells of y scanned
    std::uint64_t refined_cells = 0;  // and refined
};

// The domains of the search's regions (the two parities of a band, and the
// three pole regions, share one), each proven.
struct ProofDomain {
    std::string name;
    float x_max;  // reduced |x| <= x_max
    float y_lo;   // y_lo <= y <= y_hi
    float y_hi;
    bool line;    // y = |x|
};
std::vector<ProofDomain> proof_domains(const ReductionFacts &facts);
ProvenDomain prove_domain(const ProofDomain &domain, const SeriesModel &model, const ReductionFacts &facts,
                          const ProofBudget &budget, unsigned threads);

// The analysis over one box, without the exact evaluation that the proof
// uses where a box has shrunk to a single (x, y): for the tests, which hold
// it to measured errors.
double analysed_bound(const ProofDomain &domain, const SeriesModel &model, const ReductionFacts &facts, float x_lo,
                      float x_hi, float y_lo, float y_hi);

// The same, with what it is made of that the tests measure: the terms
// summed at the stop that gives the bound, and the error charged to the
// divisions of those terms by their factorials (in the function's units).
struct AnalysedShares {
    double ulps = 0.0;
    int stop_terms = 0;
    double divisions = 0.0;
    double additions = 0.0;  // the numerators' sums and differences, over their factorials
    // The divisions' signed errors (quotient - numerator / factorial),
    // summed, enclosed: known with their signs where the quotient is one
    // float over the box.
    double division_errors_lo = 0.0, division_errors_hi = 0.0;
    // The partial sums' rounding errors fl(s + t) - (s + t), enclosed with
    // their signs, index n for the sum that adds term n: for every input of
    // the box, and for those whose value cosh y - cos x* lies below top, the
    // power of two above the unit's binade (0 where none is taken).
    std::array<double, 18> sums_lo{}, sums_hi{}, sums_below_lo{}, sums_below_hi{};
    double top = 0.0;
};
AnalysedShares analysed_shares(const ProofDomain &domain, const SeriesModel &model, const ReductionFacts &facts,
                               float x_lo, float x_hi, float y_lo, float y_hi);

// The proof's evaluation at a single (x, y), where the computed sum is
// known: for the tests, which hold it to measured errors.
double point_bound(const SeriesModel &model, const ReductionFacts &facts, float x, float y);

// Every _ctansf row of the search gets proven_ulps; the rows are returned
// with it, and the proof of each domain in the order of proof_domains.
std::vector<BoundRow> prove_bounds(const std::vector<BoundRow> &rows, const SeriesModel &model,
                                   const ReductionFacts &facts, const ProofBudget &budget, unsigned threads,
                                   std::vector<ProvenDomain> *proofs);

// The domain a region's proof is in ("" for none).
std::string proof_domain_of(const std::string &region);

// True when this file's code, compiled as it is, rounds upward where the
// proof sets the mode: a sum and a product rounded both ways, with operands
// the compiler sees and ones it does not.
bool upward_rounding_in_force();

}  // namespace subrf_accuracy

#endif
