// SPDX-License-Identifier: MIT
#include "accuracy.h"

#include "float_landmarks.h"
#include "sweep.h"
#include "mpfr_reference.h"
#include "own_functions.h"
#include "tangent.h"

#include <subrf.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <random>

namespace subrf_accuracy {
namespace {


// One drawn input, already rounded to float, so the routine under test and the MPFR reference get
// the same value. Regions for one-argument routines leave im at 0; for the complex ones x is a and
// im is b.
struct Sample {
    float x;
    float im;
};

// What one evaluation reports back to run. result feeds only the range columns: for the cosh and
// sinh pair it is the cosh, for the tangents the real part.
struct Outcome {
    bool counted;       // false: the sample lies outside the region
    double error_ulps;
    double result;
};

// One row of the report. A single plan is used by several threads at once, so draw must take its
// randomness only from the generator it is handed, and neither callable may keep state between
// calls.
struct RegionPlan {
    const char *routine;
    const char *region;
    const char *against;
    bool complex_input;
    std::function<Sample(std::mt19937_64 &)> draw;
    std::function<Outcome(Sample)> evaluate;
};

// Evenly spread in value, unlike uniform_bits. The draw is made in double and then rounded, so a
// result can land on the float nearest to lo or hi even where that lies slightly outside the
// interval.
float uniform(std::mt19937_64 &g, double lo, double hi) {
    return static_cast<float>(std::uniform_real_distribution<double>(lo, hi)(g));
}

// Uniform over the floats from lo to hi (both positive), either sign: every
// binade weighs the same.
float uniform_bits(std::mt19937_64 &g, float lo, float hi, bool any_sign = true) {
    // The bit patterns of positive floats rise with their values, so a uniform integer between two
    // patterns picks each float equally often: 1 to 2 spans 2^23 patterns, and so does 2 to 4.
    // Both ends can be drawn.
    std::uniform_int_distribution<std::uint32_t> d(std::bit_cast<std::uint32_t>(lo), std::bit_cast<std::uint32_t>(hi));
    // The sign is drawn in its own statement before the magnitude, which fixes the order in which
    // the generator is used. Since lo and hi are positive, bit 31 is free to be set by the OR
    // below.
    const std::uint32_t sign = any_sign && (g() & 1) ? 0x8000'0000u : 0u;
    return std::bit_cast<float>(d(g) | sign);
}

Outcome reduction(Sample s) {
    const float r = _redupif(s.x);
    return {true, mpfr_reference::redupif_error_ulps(s.x, r), static_cast<double>(r)};
}

// Against the function the series stands for, whichever multiple the
// reduction takes off; *odd tells which.
Outcome series_either(Sample s, bool *odd) {
    const float r = _ctansf(std::complex<float>(s.x, s.im));
    return {true, mpfr_reference::ctansf_error_ulps(s.x, s.im, r, odd), static_cast<double>(r)};
}

Outcome series_either(Sample s) {
    bool odd = false;
    return series_either(s, &odd);
}

// Counted only where the reduction takes off an odd (or even) multiple.
Outcome series(Sample s, bool want_odd) {
    // The reference decides the parity, not the range a was drawn from, because the draws reach up
    // to the borders such as a = pi/4 where the reduction changes multiple. A sample of the wrong
    // parity is still evaluated, then left out of the count.
    bool odd = false;
    Outcome o = series_either(s, &odd);
    o.counted = odd == want_odd;
    return o;
}

// a with b = |x|/2 for the reduced x of |2a|: halving is exact, so |2b|
// is |x| to the bit.
Sample on_the_line(float a) {
    // Doubling only raises the exponent, so the reduction sees |2a| without a rounding error. For
    // a = pi/2 + 0.25, |2a| is pi + 0.5, the reduced x is about 0.5 and b becomes 0.25, which
    // makes |2b| equal to |x|.
    const float x = _redupif(std::fabs(a + a));
    const float b = std::fabs(x) * 0.5f;
    return Sample{a, b};
}

constexpr double TANGENT_POLE = 1.57079632679489661923;

// Shared by the three ways of forming tan z, so that all are judged by the same measure, which
// takes both parts of the result.
Outcome tangent_of(Sample s, std::complex<float> t) {
    return {true, mpfr_reference::tangent_error_ulps(s.x, s.im, t.real(), t.imag()),
            static_cast<double>(t.real())};
}

Outcome pair(Sample s) {
    float c = 0.0f;
    float sh = 0.0f;
    _cchshf(s.x, &c, &sh);
    // A sample scores the worse of its two results, so the input reported for a region may owe its
    // error to either function.
    const double e = std::max(mpfr_reference::cosh_error_ulps(s.x, c),
                              mpfr_reference::sinh_error_ulps(s.x, sh));
    return {true, e, static_cast<double>(c)};
}

// The library's own functions alone, each against its function.
Outcome own_exp(Sample s) {
    const float e = subrf_internal::_expf(s.x);
    return {true, mpfr_reference::exp_error_ulps(s.x, e), static_cast<double>(e)};
}
Outcome own_cosh(Sample s) {
    const float c = subrf_internal::_coshf(s.x);
    return {true, mpfr_reference::cosh_error_ulps(s.x, c), static_cast<double>(c)};
}
Outcome own_sinh(Sample s) {
    const float sh = subrf_internal::_sinhf(s.x);
    return {true, mpfr_reference::sinh_error_ulps(s.x, sh), static_cast<double>(sh)};
}

constexpr double PI = 3.14159265358979323846;
constexpr float SATURATION = 0x1.921FB6p+32f;  // 2^31 * pi as float: the multiple saturates
constexpr float EXP_OVERFLOW = subrf_landmarks::LAST_FINITE_EXP;
// This limit is negative, about -87.34, so the plans below negate it wherever they need the
// matching positive end.
constexpr float EXP_SUBNORMAL = subrf_landmarks::SUBNORMAL_EXP_BELOW;
constexpr float COSH_OVERFLOW = subrf_landmarks::LAST_FINITE_COSH;

Sample near_pole(std::mt19937_64 &g) {
    // Initialisers in braces are evaluated from left to right, so the real part always takes its
    // random number first. Passing the two draws as ordinary function arguments would leave that
    // order open.
    return Sample{uniform(g, TANGENT_POLE - 0.1, TANGENT_POLE + 0.1), uniform(g, -0.1, 0.1)};
}

// The position of a row is part of its seed in run. Inserting or moving a row therefore gives the
// rows after it other samples, and their reported maxima can shift though no routine changed. For
// the same reason the three tangent rows share near_pole but not the same points.
std::vector<RegionPlan> region_plans() {
    using G = std::mt19937_64;
    // The region texts are plain labels that nothing checks against the draw beside them, so a
    // changed limit has to be changed in both.
    return {
        {"_redupif", "pi/2 < |x| <= 100", "x - n*pi", false,
         [](G &g) { return Sample{uniform_bits(g, 1.5707965f, 100.0f), 0}; }, reduction},
        {"_redupif", "100 < |x| <= 1e4", "x - n*pi", false,
         [](G &g) { return Sample{uniform_bits(g, 100.0f, 1e4f), 0}; }, reduction},
        {"_redupif", "1e4 < |x| <= 2^24", "x - n*pi", false,
         [](G &g) { return Sample{uniform_bits(g, 1e4f, 0x1p24f), 0}; }, reduction},
        {"_redupif", "2^24 < |x| < 2^31 pi", "x - n*pi", false,
         [](G &g) { return Sample{uniform_bits(g, 0x1p24f, SATURATION), 0}; }, reduction},
        {"_redupif", "saturated, 2^31 pi <= |x| <= FLT_MAX", "x - n*pi", false,
         [](G &g) { return Sample{uniform_bits(g, SATURATION, 0x1.FFFFFEp127f), 0}; }, reduction},

        {"_ctansf", "odd multiple, near the poles", "cos 2a + cosh 2b", true,
         [](G &g) {
             return Sample{uniform(g, PI / 2 - 0.07, PI / 2 + 0.07), uniform(g, -0.3, 0.3)};
         },
         [](Sample s) { return series(s, true); }},
        {"_ctansf", "odd multiple, away from the poles", "cos 2a + cosh 2b", true,
         [](G &g) {
             // An offset of 0.07 to pi/4 on a random side of pi/2 covers a from pi/4 to 3pi/4
             // without the strip around the pole, which the row before samples on its own.
             const double offset = uniform(g, 0.07, PI / 4);
             const double a = PI / 2 + ((g() & 1) ? offset : -offset);
             return Sample{static_cast<float>(a), uniform(g, -2.0, 2.0)};
         },
         [](Sample s) { return series(s, true); }},
        {"_ctansf", "even multiple", "cosh 2b - cos 2a", true,
         [](G &g) {
             // Two intervals with an even multiple: around a = 0 nothing is taken off 2a, and
             // around a = pi, where |2a| runs from 3pi/2 to 5pi/2, two multiples of pi are.
             const double a = (g() & 1) ? uniform(g, -PI / 4, PI / 4) : uniform(g, 3 * PI / 4, 5 * PI / 4);
             return Sample{static_cast<float>(a), uniform(g, -2.0, 2.0)};
         },
         [](Sample s) { return series(s, false); }},
        // Where |2b| equals the reduced |2a| the second term of a pass
        // cancels; b = |x|/2 puts y exactly on that line.
        {"_ctansf", "even multiple, on the line |2b| = |x|", "cosh 2b - cos 2a", true,
         [](G &g) { return on_the_line(uniform(g, -PI / 4, PI / 4)); },
         [](Sample s) { return series(s, false); }},
        {"_ctansf", "odd multiple, on the line |2b| = |x| <= 0.5", "cos 2a + cosh 2b", true,
         [](G &g) { return on_the_line(uniform(g, PI / 2 - 0.25, PI / 2 + 0.25)); },
         [](Sample s) { return series(s, true); }},
        // Beyond 2^24 the multiple is quantised and from 2^31 pi it
        // saturates: x leaves +-pi/2 and the series stands for nothing.
        {"_ctansf", "beyond the reduction, 2^24 < |2a| <= FLT_MAX (no accuracy)",
         "cosh 2b -+ cos 2a", true,
         [](G &g) {
             // The limits are half of those in the label because the routine works on 2a: 2^23
             // doubles to 2^24, and the upper end doubles to exactly FLT_MAX, so 2a stays finite.
             return Sample{uniform_bits(g, 0x1p23f, 0x1.FFFFFEp126f), uniform(g, -1.0, 1.0)};
         },
         [](Sample s) { return series_either(s); }},
        // tan z within 0.1 of a pole, the three ways a ctanf may form it.
        {"tan z (example)", "series denominator, |a - pi/2|, |b| <= 0.1", "tan z", true, near_pole,
         [](Sample s) { return tangent_of(s, subrf_example::tangent({s.x, s.im})); }},
        {"tan z (example)", "direct denominator, |a - pi/2|, |b| <= 0.1", "tan z", true, near_pole,
         [](Sample s) { return tangent_of(s, subrf_example::tangent_direct({s.x, s.im})); }},
        {"tan z (example)", "platform ctanf, |a - pi/2|, |b| <= 0.1", "tan z", true, near_pole,
         [](Sample s) { return tangent_of(s, std::tan(std::complex<float>(s.x, s.im))); }},

        // Correctly rounded by construction, and over every float (the MPFR
        // comparison in reference/): sampled here beside the rest.
        {"_expf (own)", "-87.34 <= x <= 88.72", "e^x", false,
         [](G &g) { return Sample{uniform(g, EXP_SUBNORMAL, EXP_OVERFLOW), 0}; }, own_exp},
        {"_coshf (own)", "2^-126 <= |x| <= 89.41", "cosh x", false,
         [](G &g) { return Sample{uniform_bits(g, 0x1p-126f, COSH_OVERFLOW), 0}; }, own_cosh},
        {"_sinhf (own)", "2^-126 <= |x| <= 89.41", "sinh x", false,
         [](G &g) { return Sample{uniform_bits(g, 0x1p-126f, COSH_OVERFLOW), 0}; }, own_sinh},
        {"_cchshf", "coshf/sinhf branch, |x| <= 0.5", "cosh x, sinh x", false,
         [](G &g) { return Sample{uniform(g, -0.5, 0.5), 0}; }, pair},
        {"_cchshf", "exponential branch, 0.5 < |x| < 87.34", "cosh x, sinh x", false,
         [](G &g) { return Sample{uniform_bits(g, std::nextafter(subrf_landmarks::CCHSH_SMALL_LIMIT, 1.0f), -EXP_SUBNORMAL), 0}; }, pair},
        {"_cchshf", "exponential branch, 87.34 <= x <= 88.72", "cosh x, sinh x", false,
         [](G &g) { return Sample{uniform(g, -EXP_SUBNORMAL, EXP_OVERFLOW), 0}; }, pair},
        {"_cchshf", "negative tail, -89.42 < x < -87.34", "cosh x, sinh x", false,
         [](G &g) { return Sample{uniform(g, -COSH_OVERFLOW, EXP_SUBNORMAL), 0}; }, pair},
        {"_cchshf", "overflow window, 88.72 < x < 89.42", "cosh x, sinh x", false,
         [](G &g) { return Sample{uniform(g, EXP_OVERFLOW + 1e-5, COSH_OVERFLOW), 0}; }, pair},
    };
}

// Draws and evaluates the samples in parallel, each thread filling its own Partial without locks,
// then merges the partials on the calling thread once the sweep has returned.
Region run(const RegionPlan &plan, std::size_t index, std::uint64_t samples, unsigned threads) {
    struct Partial {
        // Starts below any real error, so that the first counted sample is recorded even when its
        // error is 0.
        double worst = -1.0;
        std::uint64_t worst_position = 0;  // ties go to the first sample drawn
        Sample at{0, 0};
        std::uint64_t counted = 0;
        double lo = std::numeric_limits<double>::infinity();
        double hi = -std::numeric_limits<double>::infinity();
    };
    // Turns a request of 0 into the actual number of threads. This must come before partials is
    // sized, since the sweep's thread number indexes that vector.
    threads = subrf_conformance::sweep_threads(threads);
    std::vector<Partial> partials(threads);
    // Each block of samples draws from a stream seeded by the region and the
    // block's first position, so the samples, and so the report, are the
    // same whatever the number of threads.
    subrf_conformance::for_each_block(
        samples, threads,
        [&](unsigned thread, std::uint64_t begin, std::uint64_t end) {
            // The region index sits above bit 40 and the block's start below it: region 1, block 0
            // gets 0x5FED'0000'0000. Seeds of different regions stay apart while positions are
            // below 2^40, about 1.1e12, which the command line's limit of 1e12 samples respects.
            std::mt19937_64 g(0x5EED'0000'0000 + (std::uint64_t{index} << 40) + begin);
            Partial &p = partials[thread];
            for (std::uint64_t position = begin; position < end; ++position) {
                const Sample s = plan.draw(g);
                const Outcome o = plan.evaluate(s);
                // An uncounted sample still uses up its position and its random numbers, so a
                // region can report fewer samples than were asked for.
                if (!o.counted) continue;
                ++p.counted;
                p.lo = std::min(p.lo, o.result);
                p.hi = std::max(p.hi, o.result);
                // Which thread gets which block is not fixed, so equal errors are settled by
                // position and not by order of arrival. The merge below applies the same rule
                // between threads; both are needed for a repeatable worst input.
                if (o.error_ulps > p.worst || (o.error_ulps == p.worst && position < p.worst_position)) {
                    p.worst = o.error_ulps;
                    p.worst_position = position;
                    p.at = s;
                }
            }
        },
        {}, mpfr_reference::release_thread_caches);

    Region r{plan.routine, plan.region, plan.against};
    r.complex_input = plan.complex_input;
    // The header's default of 0 would win every minimum over positive results, so both ends start
    // at the opposite infinities. They stay there if no sample was counted.
    r.result_min = std::numeric_limits<double>::infinity();
    r.result_max = -std::numeric_limits<double>::infinity();
    const Partial *worst = nullptr;
    for (const Partial &p : partials) {
        r.samples += p.counted;
        r.result_min = std::min(r.result_min, p.lo);
        r.result_max = std::max(r.result_max, p.hi);
        // A thread that counted nothing still holds the starting error and position 0, so it must
        // not take part in the comparison.
        if (p.counted != 0 &&
            (worst == nullptr || p.worst > worst->worst ||
             (p.worst == worst->worst && p.worst_position < worst->worst_position)))
            worst = &p;
    }
    if (worst != nullptr) {
        // Kept as bits so that the exact input can be recovered. With no counted sample, the input
        // and the error keep their default of 0.
        r.worst_x = std::bit_cast<std::uint32_t>(worst->at.x);
        r.worst_im = std::bit_cast<std::uint32_t>(worst->at.im);
        r.worst_ulps = std::max(worst->worst, 0.0);
    }
    return r;
}

}  // namespace

// Regions run one after another, each using all the threads, and come back in the order of the
// plans.
std::vector<Region> measure(std::uint64_t samples_per_region, unsigned threads) {
    std::vector<Region> regions;
    const auto all = region_plans();
    for (std::size_t i = 0; i < all.size(); ++i)
        regions.push_back(run(all[i], i, samples_per_region, threads));
    return regions;
}

namespace {

// Runs body(i) for i in [0, count) on the sweep's blocks and threads.
template <typename Body>
void in_parallel(std::size_t count, unsigned threads, Body body) {
    // The body runs on several threads at once, so it may write only to what belongs to its own i.
    // The callers here size their vector beforehand and fill just that element.
    subrf_conformance::for_each_block(
        count, threads,
        [&](unsigned, std::uint64_t begin, std::uint64_t end) {
            for (std::uint64_t i = begin; i < end; ++i) body(static_cast<std::size_t>(i));
        },
        {}, mpfr_reference::release_thread_caches);
}

// The parity is dropped because the reference itself chooses between the odd and the even
// function. Across the map the comparison thus changes function where the reduction does.
double denominator_error(float a, float b, float value) {
    bool odd = false;
    return mpfr_reference::ctansf_error_ulps(a, b, value, &odd);
}

}  // namespace

std::vector<DenominatorPoint> denominator_map(unsigned grid, unsigned threads) {
    // Widened before multiplying, as the square of a large grid does not fit in 32 bits: 100,000
    // squared is 1e10.
    std::vector<DenominatorPoint> points(std::size_t{grid} * grid);
    // Both edges of the square are grid points, hence grid - 1 intervals and the need for a grid
    // of at least 2, which the command line enforces. A grid of 3 has a step of 0.8.
    const double step = 2 * MAP_HALF_WIDTH / (grid - 1);
    in_parallel(points.size(), threads, [&](std::size_t i) {
        // a runs fastest: with a grid of 3, i = 5 is column 2 and row 1, so a is pi/2 + 0.8 and b
        // is 0. Errors are measured at the rounded floats, not at the ideal grid positions.
        const float a = static_cast<float>(TANGENT_POLE - MAP_HALF_WIDTH + step * static_cast<double>(i % grid));
        const float b = static_cast<float>(-MAP_HALF_WIDTH + step * static_cast<double>(i / grid));
        const float direct = subrf_example::direct_denominator({a, b});
        points[i] = {a, b, denominator_error(a, b, _ctansf(std::complex<float>(a, b))),
                     mpfr_reference::tangent_denominator_error_ulps(a, b, direct),
                     denominator_error(a, b, mpfr_reference::ctansf_unmended(a, b))};
    });
    return points;
}

std::vector<SwitchPoint> switch_points(unsigned grid, unsigned threads) {
    constexpr float THRESHOLDS[] = {0.05f, 0.25f, 0.5f, 1.0f, 1.5f};
    constexpr std::size_t COUNT = std::size(THRESHOLDS);
    const double step = 2 * MAP_HALF_WIDTH / (grid - 1);
    // Every error is kept, five doubles or 40 bytes a grid point, so that the maxima can be taken
    // afterwards in grid order. That makes the reported point independent of the threads, at the
    // price of memory growing with the square of the grid.
    std::vector<std::array<double, COUNT>> errors(std::size_t{grid} * grid);
    in_parallel(errors.size(), threads, [&](std::size_t i) {
        const float a = static_cast<float>(TANGENT_POLE - MAP_HALF_WIDTH + step * static_cast<double>(i % grid));
        const float b = static_cast<float>(-MAP_HALF_WIDTH + step * static_cast<double>(i / grid));
        for (std::size_t t = 0; t < COUNT; ++t) {
            // All thresholds are tried at the same point, so differences between their rows come
            // from the switch alone and not from the sampling.
            const auto z = subrf_example::tangent_switching_below({a, b}, THRESHOLDS[t]);
            errors[i][t] = mpfr_reference::tangent_error_ulps(a, b, z.real(), z.imag());
        }
    });
    std::vector<SwitchPoint> points;
    for (std::size_t t = 0; t < COUNT; ++t) {
        SwitchPoint p{THRESHOLDS[t], -1.0, 0.0f, 0.0f};
        for (std::size_t i = 0; i < errors.size(); ++i) {
            // The strict comparison keeps the first grid point among equals, and the start at -1
            // lets even an error of 0 name a point.
            if (errors[i][t] > p.worst_ulps) {
                p.worst_ulps = errors[i][t];
                // Only errors were stored, so the point is computed again from its index. The
                // expression must stay identical to the one in the parallel loop, or the report
                // would name an input that was not measured.
                p.a = static_cast<float>(TANGENT_POLE - MAP_HALF_WIDTH + step * static_cast<double>(i % grid));
                p.b = static_cast<float>(-MAP_HALF_WIDTH + step * static_cast<double>(i / grid));
            }
        }
        points.push_back(p);
    }
    return points;
}

std::vector<PairPoint> pair_curve(unsigned points, unsigned threads) {
    // First the whole range, then the overflow window float by float at
    // an even stride.
    constexpr float FIRST_OVERFLOW = subrf_landmarks::FIRST_OVERFLOWING_EXP;
    // Lies past the last finite cosh, near 89.41, so the window also shows where the results turn
    // infinite.
    constexpr float BEYOND = 89.5f;
    const std::uint32_t from = std::bit_cast<std::uint32_t>(FIRST_OVERFLOW);
    // Both ends are positive, so the difference of their patterns is the number of floats between
    // them.
    const std::uint32_t window = std::bit_cast<std::uint32_t>(BEYOND) - from;
    std::vector<PairPoint> curve(2 * std::size_t{points});
    in_parallel(curve.size(), threads, [&](std::size_t i) {
        float x;
        if (i < points) {
            // Divides by points - 1 so that the last x is exactly 90; a count of 1 would divide by
            // zero. With 181 points the x are 1 apart.
            x = static_cast<float>(-90.0 + 180.0 * static_cast<double>(i) / (points - 1));
        } else {
            const auto k = static_cast<std::uint32_t>(i - points);
            // The product needs 64 bits: the window holds roughly 100,000 floats, and k can be
            // nearly as large. As k stays below points, x starts at the first overflowing float
            // and never reaches the window's end.
            x = std::bit_cast<float>(from + static_cast<std::uint32_t>(std::uint64_t{window} * k / points));
        }
        float c = 0.0f;
        float sh = 0.0f;
        _cchshf(x, &c, &sh);
        // An infinite result is exact where the function is beyond 2^128.
        const bool beyond_range = mpfr_reference::cosh_reaches_2_pow_128(std::fabs(x));
        // A NaN, or an infinity where the true value is still in range, scores an infinite error.
        // The cosh test serves sinh as well: near |x| = 89 their magnitudes differ by e^-|x|,
        // about 1e-39, against values around 1e38.
        auto error = [&](double (*measure)(float, float), float value) {
            if (std::isfinite(value)) return measure(x, value);
            return beyond_range && !std::isnan(value) ? 0.0 : std::numeric_limits<double>::infinity();
        };
        curve[i] = {x, error(mpfr_reference::cosh_error_ulps, c),
                    error(mpfr_reference::sinh_error_ulps, sh)};
    });
    return curve;
}

}  // namespace subrf_accuracy
