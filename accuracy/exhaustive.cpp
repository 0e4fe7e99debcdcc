// SPDX-License-Identifier: MIT
// The error of _redupif and _cchshf at every float, region by region: the
// largest, the input where it is reached, how many results are not
// correctly rounded, and for _redupif how many lie outside [-pi/2, pi/2].
//
// Each result is screened in double-double (for _redupif, x - m*pi with pi
// in six pieces, every product exact) or against the C library's double
// cosh and sinh (for _cchshf, within 2^-50 of the true values); MPFR
// decides every result within 1e-6 ulps of half an ulp, and measures each
// region's largest error again at its input.
#include "accuracy.h"

#include "float_landmarks.h"
#include "mpfr_reference.h"
#include "screening.h"
#include "sweep.h"

#include <subrf.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace subrf_accuracy {
namespace {

constexpr double HALF_PI = 1.5707963267948966;
constexpr double TIE_MARGIN = 1e-6;

// |result - (x - m*pi)| in ulps, screened.
double redupif_error(float x, float result) {
    const Sum r = minus_multiple_of_pi(x, multiple_of(x));
    if (r.hi == 0.0) return result == 0.0f ? 0.0 : std::numeric_limits<double>::infinity();
    const double diff = (static_cast<double>(result) - r.hi) - r.lo;
    return std::fabs(diff) / spacing_at(r.hi);
}

// cosh or sinh: |result - f(x)| in ulps, against the double function, or 0
// for an infinite result where the value is beyond the float range.
double hyperbolic_error(double exact, float result) {
    constexpr double ROUNDS_TO_INFINITY = 0x1.FFFFFF8p127;  // FLT_MAX + half its ulp
    if (std::isinf(result)) {
        return std::fabs(exact) >= ROUNDS_TO_INFINITY && std::signbit(exact) == std::signbit(result)
                   ? 0.0
                   : std::numeric_limits<double>::infinity();
    }
    return std::fabs(static_cast<double>(result) - exact) / spacing_at(exact);
}

struct Plan {
    const char *routine;
    const char *region;
    // The region holds the floats whose magnitude's bits lie in [from, to],
    // with the signs it names.
    std::uint32_t from;
    std::uint32_t to;
    bool positive;
    bool negative;
};

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }
std::uint32_t before(float f) { return bits(f) - 1; }

std::vector<Plan> plans() {
    using namespace subrf_landmarks;
    const std::uint32_t HALF_PI_FLOAT = 0x3FC9'0FDB;  // 1.57079637: quotient exactly 1/2
    const std::uint32_t SATURATION = bits(0x1.921FB6p+32f);
    const std::uint32_t MAX = 0x7F7F'FFFF;
    const std::uint32_t INF = 0x7F80'0000;
    return {
        {"_redupif", "|x| < 1.57079637, multiple 0", 0, HALF_PI_FLOAT - 1, true, true},
        {"_redupif", "1.57079637 <= |x| <= 100", HALF_PI_FLOAT, bits(100.0f), true, true},
        {"_redupif", "100 < |x| <= 1e4", bits(100.0f) + 1, bits(1e4f), true, true},
        {"_redupif", "1e4 < |x| <= 2^24", bits(1e4f) + 1, bits(0x1p24f), true, true},
        {"_redupif", "2^24 < |x| < 2^31 pi", bits(0x1p24f) + 1, SATURATION - 1, true, true},
        {"_redupif", "saturated, 2^31 pi <= |x| <= FLT_MAX", SATURATION, MAX, true, true},
        {"_redupif", "+-inf and NaN", INF, 0x7FFF'FFFF, true, true},
        {"_cchshf", "|x| <= 0.5", 0, bits(CCHSH_SMALL_LIMIT), true, true},
        {"_cchshf", "0.5 < |x| < 87.3365479", bits(CCHSH_SMALL_LIMIT) + 1, before(-SUBNORMAL_EXP_BELOW), true,
         true},
        {"_cchshf", "87.3365479 <= x <= 88.7228317", bits(-SUBNORMAL_EXP_BELOW), bits(LAST_FINITE_EXP), true,
         false},
        {"_cchshf", "overflow window, 88.7228394 <= x <= 89.4159851", bits(FIRST_OVERFLOWING_EXP),
         bits(LAST_FINITE_COSH), true, false},
        {"_cchshf", "negative tail, -89.4159851 <= x <= -87.3365479", bits(-SUBNORMAL_EXP_BELOW),
         bits(LAST_FINITE_COSH), false, true},
        {"_cchshf", "|x| >= 89.4159927, finite: infinite results", bits(FIRST_INFINITE_COSH), MAX, true, true},
        {"_cchshf", "+-inf and NaN", INF, 0x7FFF'FFFF, true, true},
    };
}

}  // namespace

std::string one_argument_region_of(const std::string &routine, float x) {
    const std::uint32_t xb = std::bit_cast<std::uint32_t>(x);
    const std::uint32_t magnitude = xb & 0x7FFF'FFFF;
    const bool negative = xb != magnitude;
    for (const Plan &plan : plans()) {
        if (plan.routine == routine && magnitude >= plan.from && magnitude <= plan.to &&
            (negative ? plan.negative : plan.positive))
            return plan.region;
    }
    return {};
}

double redupif_error_at(float x) {
    const float r = _redupif(x);
    if (!std::isfinite(x)) return (std::isnan(x) ? std::isnan(r) : r == x) ? 0.0 : INFINITY;
    return mpfr_reference::redupif_error_ulps(x, r);
}

double cchshf_error_at(float x) {
    float c = 0.0f;
    float s = 0.0f;
    _cchshf(x, &c, &s);
    if (std::isnan(x)) return std::isnan(c) && std::isnan(s) ? 0.0 : INFINITY;
    // cosh and sinh differ by e^-|x|, far below an ulp, where they reach
    // the overflow threshold: one test serves both.
    const bool rounds_to_infinity = std::fabs(x) >= subrf_landmarks::FIRST_INFINITE_COSH;
    const float inf = std::numeric_limits<float>::infinity();
    const double ec = std::isfinite(c) ? mpfr_reference::cosh_error_ulps(x, c)
                      : rounds_to_infinity && c == inf ? 0.0 : INFINITY;
    const double es = std::isfinite(s) ? mpfr_reference::sinh_error_ulps(x, s)
                      : rounds_to_infinity && s == std::copysign(inf, x) ? 0.0 : INFINITY;
    return std::max(ec, es);
}

namespace {

struct Partial {
    double worst = -1.0;
    std::uint32_t at = 0;
    std::uint64_t floats = 0, not_correctly_rounded = 0, beyond_half_pi = 0, decided_by_mpfr = 0;
};

// The float at bits xb of a region of this routine into p.
void measure_one(bool redupif, std::uint32_t xb, Partial &p) {
    const float x = std::bit_cast<float>(xb);
    double error;
    if (redupif) {
        const float r = _redupif(x);
        if (std::fabs(static_cast<double>(r)) > HALF_PI) ++p.beyond_half_pi;
        if (!std::isfinite(x)) {
            error = (std::isnan(x) ? std::isnan(r) : r == x) ? 0.0 : INFINITY;
        } else {
            error = redupif_error(x, r);
        }
        if (std::fabs(error - 0.5) < TIE_MARGIN) {
            error = mpfr_reference::redupif_error_ulps(x, r);
            ++p.decided_by_mpfr;
        }
    } else {
        float c = 0.0f;
        float s = 0.0f;
        _cchshf(x, &c, &s);
        const double xd = static_cast<double>(x);
        double ec = hyperbolic_error(std::cosh(xd), c);
        double es = hyperbolic_error(std::sinh(xd), s);
        if (std::isnan(x)) ec = es = (std::isnan(c) && std::isnan(s)) ? 0.0 : INFINITY;
        if (std::fabs(ec - 0.5) < TIE_MARGIN && std::isfinite(c)) {
            ec = mpfr_reference::cosh_error_ulps(x, c);
            ++p.decided_by_mpfr;
        }
        if (std::fabs(es - 0.5) < TIE_MARGIN && std::isfinite(s)) {
            es = mpfr_reference::sinh_error_ulps(x, s);
            ++p.decided_by_mpfr;
        }
        error = std::max(ec, es);
    }
    ++p.floats;
    if (error > 0.5) ++p.not_correctly_rounded;
    // Ties go to the lowest bits, so that the worst input does not depend
    // on which thread met it first.
    if (error > p.worst || (error == p.worst && xb < p.at)) {
        p.worst = error;
        p.at = xb;
    }
}

// A share of the work: a block of one region's floats.
struct Block {
    std::size_t plan;
    std::uint64_t begin;  // positions in the region, each a float at a stride
    std::uint64_t end;
};

}  // namespace

std::vector<ExhaustiveRegion> exhaustive_one_argument(unsigned threads, const subrf_conformance::Progress &progress,
                                                      std::uint32_t stride) {
    const std::vector<Plan> all = plans();
    // Every region's blocks in one list, handed out from one counter, so
    // that no thread waits at the end of a region while others finish it.
    std::vector<Block> blocks;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::uint64_t positions = (std::uint64_t{all[i].to} - all[i].from) / stride + 1;
        for (std::uint64_t b = 0; b < positions; b += subrf_conformance::SWEEP_BLOCK)
            blocks.push_back({i, b, std::min(positions, b + subrf_conformance::SWEEP_BLOCK)});
    }
    const unsigned count = subrf_conformance::sweep_threads(threads);
    // Each thread's partial results, region by region; merged below in an
    // order that does not depend on which thread took which block.
    std::vector<std::vector<Partial>> partials(count, std::vector<Partial>(all.size()));
    subrf_conformance::for_each_block(
        blocks.size(), count,
        [&](unsigned thread, std::uint64_t first, std::uint64_t last) {
            for (std::uint64_t k = first; k < last; ++k) {
                const Block &block = blocks[k];
                const Plan &plan = all[block.plan];
                const bool redupif = plan.routine[1] == 'r';
                Partial &p = partials[thread][block.plan];
                for (std::uint64_t i = block.begin; i < block.end; ++i) {
                    const auto magnitude = plan.from + static_cast<std::uint32_t>(i * stride);
                    if (plan.positive) measure_one(redupif, magnitude, p);
                    if (plan.negative) measure_one(redupif, magnitude | 0x8000'0000u, p);
                }
            }
        },
        progress, mpfr_reference::release_thread_caches, 1);

    std::vector<ExhaustiveRegion> out;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const bool redupif = all[i].routine[1] == 'r';
        ExhaustiveRegion r{all[i].routine, all[i].region};
        r.worst_ulps = -1.0;
        for (const auto &thread_partials : partials) {
            const Partial &p = thread_partials[i];
            r.floats += p.floats;
            r.not_correctly_rounded += p.not_correctly_rounded;
            r.beyond_half_pi += p.beyond_half_pi;
            r.decided_by_mpfr += p.decided_by_mpfr;
            if (p.floats != 0 && (p.worst > r.worst_ulps || (p.worst == r.worst_ulps && p.at < r.worst_x))) {
                r.worst_ulps = p.worst;
                r.worst_x = p.at;
            }
        }
        // The largest error again, in MPFR, as a single input's is taken.
        const float x = std::bit_cast<float>(r.worst_x);
        r.worst_ulps = redupif ? redupif_error_at(x) : cchshf_error_at(x);
        out.push_back(r);
    }
    return out;
}

}  // namespace subrf_accuracy
