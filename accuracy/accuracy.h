// SPDX-License-Identifier: MIT
// Largest errors of the three routines against the true functions, region
// by region, measured with MPFR on seeded samples.
#ifndef SUBRF_ACCURACY_H
#define SUBRF_ACCURACY_H

#include <cstdint>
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
    std::uint64_t decided_by_mpfr = 0;
};
std::vector<ExhaustiveRegion> exhaustive_one_argument(unsigned threads);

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
