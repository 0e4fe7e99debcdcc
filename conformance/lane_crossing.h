// SPDX-License-Identifier: MIT
// Inputs that put each value of a pool in every lane position beside
// every other value: where a vector path lets one lane take another's
// decision (a comparison, a rounding test, a branch of the series), some
// pair of pool values whose decisions differ lies in those two lanes.
#ifndef SUBRF_CONFORMANCE_LANE_CROSSING_H
#define SUBRF_CONFORMANCE_LANE_CROSSING_H

#include <complex>
#include <span>
#include <vector>

namespace subrf_conformance {

// Floats where the pair's and the reduction's results change character:
// the special values, the branch limits and bounds of the exponential with
// their neighbours, each sign.
std::vector<float> lane_pool();

// Complex values from a few of those parts, crossed: where the series
// stops at once, after a few passes, at the last pass, and never.
std::vector<std::complex<float>> complex_lane_pool();

// For each a of `background`, each b of `values` and each position p of
// a block of `lanes`, a block of a with b at p, blocks one after another.
template <class T>
std::vector<T> in_every_lane(std::span<const T> background, std::span<const T> values, int lanes) {
    std::vector<T> v;
    for (const T &a : background)
        for (const T &b : values)
            for (int p = 0; p < lanes; ++p)
                for (int lane = 0; lane < lanes; ++lane) v.push_back(lane == p ? b : a);
    return v;
}

// The pair's inputs: the pool beside itself, then each of the inputs
// hardest to round, which the rounding test hands to the scalar routine
// or should, beside a few values that it decides in the lanes.
std::vector<float> cchshf_lane_inputs(int lanes);

}  // namespace subrf_conformance

#endif
