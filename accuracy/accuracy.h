// SPDX-License-Identifier: MIT
// Largest errors of the three routines against the true functions, region
// by region, measured with MPFR on seeded samples.
#ifndef SUBRF_ACCURACY_H
#define SUBRF_ACCURACY_H

#include "sweep.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace subrf_accuracy {

struct Region {
    std::string routine;
    std::string region;
    std::string against;          // the function the error is measured against
    std::uint64_t samples = 0;
    double worst_ulps = 0.0;
    std::uint32_t worst_x = 0;    // bits of the input with the largest error
    std::uint32_t worst_im = 0;   // and its imaginary part, for _ctansf
    bool complex_input = false;
    double result_min = 0.0;      // range of the results (of cosh for _cchshf)
    double result_max = 0.0;
};

// Every region, each with this many samples, spread over threads (0: all
// cores). The same arguments give the same samples and results.
std::vector<Region> measure(std::uint64_t samples_per_region, unsigned threads);

// The tangent's denominator cos 2a + cosh 2b around the pole at pi/2, on a
// grid over a in [pi/2 - 0.8, pi/2 + 0.8] and b in [-0.8, 0.8]: errors in
// ulps of _ctansf, of the direct float sum cosf(2a) + coshf(2b), and of
// the series with the stopping test on the second term itself (the loop
// as first designed, from the MPFR model). The two series are measured
// against the function they stand for: beyond |a - pi/2| = pi/4 the
// reduction takes off an even multiple, and that is cosh 2b - cos 2a.
struct DenominatorPoint {
    float a;
    float b;
    double series_ulps;
    double direct_ulps;
    double unmended_ulps;
};
constexpr double MAP_HALF_WIDTH = 0.8;
std::vector<DenominatorPoint> denominator_map(unsigned grid, unsigned threads);

// Where the example tangent should switch to the series denominator: the
// largest error of tan z over a grid of grid x grid points on
// |a - pi/2| <= MAP_HALF_WIDTH, |b| <= MAP_HALF_WIDTH, for each threshold
// below which the direct denominator is replaced.
struct SwitchPoint {
    float threshold;
    double worst_ulps;
    float a;
    float b;
};
std::vector<SwitchPoint> switch_points(unsigned grid, unsigned threads);

// _redupif and _cchshf at every float, region by region; the regions of
// each routine hold every float once.
struct ExhaustiveRegion {
    std::string routine;
    std::string region;
    std::uint64_t floats = 0;
    double worst_ulps = 0.0;
    std::uint32_t worst_x = 0;
    std::uint64_t not_correctly_rounded = 0;
    std::uint64_t beyond_half_pi = 0;  // _redupif: |result| > pi/2
    double largest_result = 0.0;       // _redupif: the largest finite |result|
    bool within_reach = false;         // _redupif: every |x| of the region is at most 2^24
    std::uint64_t decided_by_mpfr = 0;
};
// The regions' blocks are handed out to the threads (0: every core) from
// one counter, and the report is the same whatever their number.
// `progress` is told the fraction of blocks done; a stride above 1 takes
// every stride-th float of each region instead, for a quick test.
std::vector<ExhaustiveRegion> exhaustive_one_argument(unsigned threads,
                                                      const subrf_conformance::Progress &progress = {},
                                                      std::uint32_t stride = 1);

// Which region of exhaustive_one_argument holds x, for "_redupif" or
// "_cchshf".
std::string one_argument_region_of(const std::string &routine, float x);

// _ctansf's worst-case search, region by region: seeded random starts (and
// some from the a whose reduced x lies beyond pi/2), a scan of b at the
// worst starts' a, the a next to powers of two for many b, then from the
// worst points a local search, sweeps of every float of each argument
// around the worst point, and the local search again.
// The error jumps from one float of b to the next (the rounding of y*y and
// its powers) and moves with a in steps, so b is also scanned across its
// band at a few fixed a.
struct SearchBudget {
    std::uint64_t starts = 1'000'000;            // random starts a region
    std::uint32_t a_sweep_half_width = 1 << 20;  // floats on each side of a refined point
    std::uint32_t b_sweep_half_width = 1 << 20;
    std::uint32_t b_scan_points = 1 << 21;       // floats of b scanned in a band
    std::uint32_t b_scan_every = 1 << 23;        // and at the farthest a: every one from |b| = 0.25 up
    std::uint32_t b_targeted = 4096;             // b across a region whose a is sought next to powers of two
    std::uint32_t a_targeted = 1 << 22;          // a whose b is sought next to powers of two
    // Every stride-th float of a over the first period, for the bands of
    // small |b|, and of a near the pole at pi/2, each with its b sought next
    // to powers of two (with a stride of 1, every float).
    std::uint32_t first_period_stride = 1;
    std::uint32_t a_against_worst_b = 1 << 21;   // a drawn against each of the scan's worst b
    // In a band, every stride-th a beyond pi/2 against each of the scan's
    // worst b too (with a stride of 1, every one).
    std::uint32_t far_a_against_worst_b_stride = 1;
    std::uint32_t poles_per_worst_b = 1 << 15;   // far poles at which each worst b is tried
    // Near the poles beyond the first, every stride-th a whose reduction
    // errs by at least 0.4 of a float of x (with a stride of 1, every one),
    // each with its b sought next to the powers of two.
    std::uint32_t far_pole_stride = 1;
    // The a whose reduced |x| lies within this many floats above a power of
    // two, every one, and (below |b| = 0.5 and near the poles) this many
    // drawn from those up to a sixteenth above, each with its b sought next
    // to the powers.
    std::uint32_t above_power_every = 1 << 14;
    std::uint32_t a_above_powers = 1 << 20;
    // The line is one-dimensional: with a stride of 1 every float of a is
    // tried ("every float"); a larger stride tries every stride-th; 0
    // leaves the lines out (the half budget's search, beside every float).
    std::uint32_t line_stride = 1;
    // The edges of the binades: every stride-th float of a from 0.25 to the
    // reach (near the poles, of their neighbourhoods), and every
    // small-stride-th from EDGE_SMALL_A up to 0.25, each with every b of the
    // region whose true value lies within a few ulps of a power of two.
    std::uint32_t edge_a_stride = 1;
    std::uint32_t edge_small_a_stride = 8;
    // Every b of a band at this many a spread over the reduced |x| beyond
    // pi/2, and the worst b of every scan against every stride-th a beyond
    // pi/2 of the region's parity.
    std::uint32_t spread_far_a = 16;
    std::uint32_t worst_b_against_pool = 64;
    std::uint32_t pool_stride = 1;
    // Every b of a band ranked by the part of its error that depends on b
    // alone, seen at this many a spread over the whole reduced range; the
    // best-ranked this many, each against every stride-th a from 2^20 to
    // the reach of the region's parity.
    std::uint32_t ranking_a = 64;
    std::uint32_t ranked_b = 16;
    std::uint32_t ranked_pool_stride = 1;
    // The partial sums' edges: every stride-th float of a from 0.25 up (and
    // every small-stride-th from EDGE_SMALL_A), each with every b whose
    // partial sum after some term lies within a few ulps of a power of two.
    std::uint32_t partial_sum_a_stride = 128;
    std::uint32_t partial_sum_small_a_stride = 1 << 12;
    std::uint64_t seed = 0x5EED'7A45;
    // The same search with half of every count and twice every stride,
    // the lines left out where every float of them is tried: what it finds
    // beside the full budget's shows whether a region's figure still rises
    // with the budget.
    SearchBudget halved() const;
};
// Below this a, x = 2a is so small that its square barely reaches the
// sum's last bits: sampled by the edges' small stride, not taken every one.
constexpr float EDGE_SMALL_A = 0x1p-10f;
struct SearchRegion {
    std::string region;
    std::string against;
    bool band = false;  // a band of |b|, b_lo < |b| <= b_hi
    double b_lo = 0.0;
    double b_hi = 0.0;
    double worst_ulps = 0.0;
    std::uint32_t worst_re = 0;
    std::uint32_t worst_im = 0;
    std::uint64_t evaluations = 0;
    // The same region searched with half the budget (SearchBudget::halved),
    // where it is searched (not where every float is tried).
    std::optional<double> half_budget_ulps;
    bool every_float = false;  // the line, every float of a tried
    // The end of every climb: the worst point each refined start led to.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> best_points;
};
// The same budget gives the same report, whatever the number of threads.
// `progress` is told the fraction of regions done.
// With an earlier search's report (the half budget's, region by region),
// each region's worst point there is refined again among the starts, so
// that a larger budget finds at least what a smaller one did.
std::vector<SearchRegion> search_ctansf(const SearchBudget &budget, unsigned threads,
                                        const subrf_conformance::Progress &progress = {},
                                        const std::vector<SearchRegion> *earlier = nullptr);

// That part of the search alone near the poles from k = 1000 on, without
// the climbs: every stride-th a whose reduction errs most, or as many a
// drawn as the search's starts draw them (from the seed), each with its b
// sought next to the powers of two. The worst point, measured in MPFR.
enum class FarPoleA { largest_reduction_error, drawn };
SearchRegion search_far_poles_alone(FarPoleA which, std::uint32_t stride, std::uint64_t seed);

// The edges of the binades at one a of a searched region (by name): the
// worst b of the region whose true value lies within the window of a power
// of two, with its error (screened; negative where no b of the region is
// there). ctansf_at_edge tells whether a + bi lies in some power's window,
// within the floats of b the edges walk from the b at the power.
struct EdgePoint {
    std::uint32_t im = 0;
    double error = -1.0;
};
EdgePoint ctansf_edges_at(const std::string &region, float a);
// The same for the partial sums: the worst b of the region at which some
// partial sum of the series lies within the window of a power of two.
EdgePoint ctansf_partial_sum_edges_at(const std::string &region, float a);
// In a band (by name): a b's rank, the part of the error that depends on
// b alone as the search sees it at ranking_a a spread over the reduced
// range; and the worst a for that b among every stride-th a of the
// region's parity from 2^20 to the reach (screened; re is its bits).
double ctansf_rank_of_b(const std::string &region, float b, std::uint32_t ranking_a);
struct AgainstPoint {
    std::uint32_t re = 0;
    double error = -1.0;
};
AgainstPoint ctansf_against_reduction(const std::string &region, float b, std::uint32_t stride);
bool ctansf_at_edge(float a, float b);

// The inputs of _ctansf without a bound.
inline const std::string BEYOND_REACH_REGION = "beyond the reduction, |2a| > 2^24 (no accuracy)";
inline const std::string INFINITE_RESULT_REGION = "|b| >= 6.79609442: +inf";
inline const std::string INFINITE_RE_REGION = "infinite real part: NaN";
inline const std::string NAN_INPUT_REGION = "NaN in either part: NaN";

// What the proof of _ctansf's bounds covers for each searched region: a
// band of |b| (any a within the reduction's reach), the neighbourhoods of
// the poles (|b| <= pole_b, and the reduced x within pole_x of 0), or the
// line |2b| = |x|.
struct CtansfDomain {
    std::string region;
    enum class Kind { band, pole, line } kind;
    double b_lo;  // band: b_lo < |b| <= b_hi
    double b_hi;
};
std::vector<CtansfDomain> ctansf_domains();
// Near a pole the reduced |x| is at most twice the half width, plus the
// rounding of a and of the double pole that the region test takes.
double ctansf_pole_b();
double ctansf_pole_half_width();

// The region of the search that holds re + i*im (the poles and the lines
// before the bands that hold them), or one of the four above.
std::string ctansf_region_of(float re, float im);

// The error at one input, in ulps, as the measurements take it: for
// _ctansf against the function the series stands for, for _cchshf the
// larger of its two (an infinite result is exact where the value rounds to
// infinity), for non-finite inputs 0 where the result is the one promised.
double redupif_error_at(float x);
double ctansf_error_at(float re, float im);
double cchshf_error_at(float x);

// _cchshf's errors at evenly spaced x in [-90, 90], and at every x of the
// same count across the overflow window above 88.72.
struct PairPoint {
    float x;
    double cosh_ulps;
    double sinh_ulps;
};
std::vector<PairPoint> pair_curve(unsigned points, unsigned threads);

}  // namespace subrf_accuracy

#endif
