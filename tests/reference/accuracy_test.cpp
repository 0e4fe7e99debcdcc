// SPDX-License-Identifier: MIT
// The accuracy of each routine, region by region, against MPFR. The
// bounds were measured first (bench's subrf_accuracy prints the same
// figures over more samples) and are asserted with a small margin, so that
// a change that makes the results worse fails.
#include "accuracy.h"
#include "cases.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>
#include <string>

namespace {

// The samples depend on the count alone, not on the threads; these are the
// first of the report's (which takes 1,000,000 a region), so its bounds
// hold here.
constexpr std::uint64_t SAMPLES = 30'000;
constexpr unsigned THREADS = 0;

struct Bound {
    double max_ulps;
    double result_lo;  // every result lies within [result_lo, result_hi]
    double result_hi;
};

TEST(Accuracy, EveryRegionWithinItsMeasuredBound) {
    const double inf = std::numeric_limits<double>::infinity();
    // Keyed by routine and region, as the measurement names them.
    const std::map<std::string, Bound> bounds = {
        // The reduction is correctly rounded x - n*pi for its own multiple.
        {"_redupif pi/2 < |x| <= 100", {0.5001, -1.5708, 1.5708}},
        {"_redupif 100 < |x| <= 1e4", {0.5001, -1.572, 1.572}},
        {"_redupif 1e4 < |x| <= 2^24", {0.5001, -2.1, 2.1}},
        {"_redupif 2^24 < |x| < 2^31 pi", {0.5001, -410.0, 410.0}},
        {"_redupif saturated, 2^31 pi <= |x| <= FLT_MAX", {0.5001, -inf, inf}},
        {"_ctansf odd multiple, near the poles", {3.0, 0.0, 0.2}},
        {"_ctansf odd multiple, away from the poles", {5.5, 0.0, 28.0}},
        {"_ctansf even multiple", {5.5, 0.0, 28.0}},
        // Where the second term of a pass cancels: the stopping test must
        // not take that for convergence.
        {"_ctansf even multiple, on the line |2b| = |x|", {2.0, 0.0, 2.6}},
        {"_ctansf odd multiple, on the line |2b| = |x| <= 0.5", {2.0, 0.0, 0.26}},
        // The example tangent with the series denominator near the poles.
        {"tan z (example) series denominator, |a - pi/2|, |b| <= 0.1", {6.0, -inf, inf}},
        // The library's own functions are correctly rounded.
        {"_expf (own) -87.34 <= x <= 88.72", {0.5, 1.0e-38, 3.403e38}},
        {"_coshf (own) 2^-126 <= |x| <= 89.41", {0.5, 1.0, 3.403e38}},
        {"_sinhf (own) 2^-126 <= |x| <= 89.41", {0.5, -3.403e38, 3.403e38}},
        // So the small branch is too; the exponential branch rounds e, 1/2e
        // and their sum, and the negative tail loses precision to the
        // subnormal exponential.
        {"_cchshf coshf/sinhf branch, |x| <= 0.5", {0.5, 1.0, 1.1277}},
        {"_cchshf exponential branch, 0.5 < |x| < 87.34", {2.5, 1.1276, 4.3e37}},
        {"_cchshf exponential branch, 87.34 <= x <= 88.72", {0.51, 4.2e37, 1.71e38}},
        {"_cchshf negative tail, -89.42 < x < -87.34", {9.0, 4.2e37, 3.403e38}},
        {"_cchshf overflow window, 88.72 < x < 89.42", {0.5, 1.7e38, 3.403e38}},
    };
    // Reported, not promised: outside the reduction's reach the series
    // approximates nothing and can even be -inf; the direct denominator and
    // the platform's ctanf are what the example tangent is set against.
    const std::set<std::string> reported_only = {
        "_ctansf beyond the reduction, 2^24 < |2a| <= FLT_MAX (no accuracy)",
        "tan z (example) direct denominator, |a - pi/2|, |b| <= 0.1",
        "tan z (example) platform ctanf, |a - pi/2|, |b| <= 0.1",
    };
    const auto regions = subrf_accuracy::measure(SAMPLES, THREADS);
    ASSERT_EQ(regions.size(), bounds.size() + reported_only.size());
    // Built on the platform's functions, _cchshf has the platform's accuracy.
    const bool follows_platform = subrf_conformance::cchshf_follows_platform();
    for (const auto &r : regions) {
        const std::string key = r.routine + " " + r.region;
        if (reported_only.contains(key)) continue;
        if (follows_platform && (key.starts_with("_cchshf") || key.find("(own)") != std::string::npos)) continue;
        const auto it = bounds.find(key);
        ASSERT_NE(it, bounds.end()) << "no bound for " << key;
        EXPECT_GT(r.samples, SAMPLES / 2) << key;
        EXPECT_LE(r.worst_ulps, it->second.max_ulps) << key << std::hex << ", at input 0x" << r.worst_x;
        EXPECT_GE(r.result_min, it->second.result_lo) << key;
        EXPECT_LE(r.result_max, it->second.result_hi) << key;
        RecordProperty(key, std::to_string(r.worst_ulps));
    }
}

}  // namespace
