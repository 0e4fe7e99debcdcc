// SPDX-License-Identifier: MIT
// A worst-case search for _ctansf, region by region. Two arguments cannot
// be swept, so each region is searched: seeded random starts, and more
// with a drawn from the a whose reduced x lies beyond pi/2; a scan of b
// across the region with a held at the worst starts' values and at the
// a of the largest reduced x; for many b, the a whose true value lies just
// below a power of two; for many a (below |b| = 0.5 and next to the pole
// at pi/2, every a from 0.25 to pi), the b whose true value lies just below
// a power of two, and the same for every a whose reduced |x| lies just
// above a power of two (and, below |b| = 0.5 and near the poles, for many
// a a little further above); the scan's worst b against many a, and near
// the far poles the worst b at many poles, and near the poles beyond the
// first every a whose reduction errs by nearly half a float of x, with its
// b sought just below the powers; from the worst starts and the worst of
// the scan, a local search that steps to neighbours at shrinking distances
// in ulps of each argument while the error grows, sweeps of every float of
// b and then of a around the worst point with the other held, again while
// they find worse, and the local search once more; from the worst next to
// powers of two, the local search alone. And the edges of the binades, the
// same in every region: for every float of a from 0.25 to the reach (near
// the poles, of their neighbourhoods) and every 8th from 2^-10 to 0.25,
// every b whose true value lies within a few ulps of a power of two; in a
// band, every b at a few a spread beyond pi/2, and the scans' worst b
// against every a beyond pi/2. The partial sums' edges, at fewer a: every
// b at which some partial sum of the series lies within a few ulps of a
// power of two. Every b of a band ranked by the share of the error it
// makes alone, the best-ranked against every a from 2^20 up. Given an
// earlier search's report, each region's worst point there is refined
// again. Each part draws from a stream of its own and keeps its own worst
// points, so that no part's budget changes what another finds. The error
// is the README's: ulps of the float spacing at the true value of the
// function the series stands for at the float inputs.
//
// Signs play no part in the routine (it takes |2a| and |2b|), so the
// regions are defined on |a| and |b| and searched with both non-negative.
#include "accuracy.h"

#include "float_landmarks.h"
#include "mpfr_reference.h"
#include "screening.h"
#include "sweep.h"

#include <subrf.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>

namespace subrf_accuracy {
namespace {

constexpr double PI = 3.14159265358979323846;
// The reduction is promised up to |2a| = 2^24.
constexpr float REDUCTION_REACH = 0x1p23f;  // |a| <= 8388608, 0x4B00'0000
// Near a pole: |a - (k + 1/2) pi| <= POLE_HALF_WIDTH and |b| <= POLE_B.
constexpr double POLE_HALF_WIDTH = 0.07;
constexpr double POLE_B = 0.3;
// The last pole below the reduction's reach: (2k + 1) pi <= 2^24.
constexpr std::uint32_t LAST_POLE = 2'670'176;
// The band edges of |b|, the last the largest |b| whose result is finite.
constexpr double BAND_WIDTH = 0.25;
constexpr float LAST_FINITE_IM = subrf_landmarks::LAST_FINITE_SERIES_IM;

enum class Kind { band, pole, line };

struct TangentRegion {
    std::string name;
    bool odd;          // the multiple the reduction of |2a| takes off
    Kind kind;
    double b_lo;       // band: b_lo < |b| <= b_hi (b_lo 0: 0 <= |b|)
    double b_hi;
    std::uint32_t k_lo;  // pole: the poles (k + 1/2) pi, k_lo <= k <= k_hi
    std::uint32_t k_hi;
};

bool odd_multiple(float a) { return std::fmod(multiple_of(std::fabs(a + a)), 2.0f) != 0.0f; }

// b on the line |2b| = |x| for this a: halving is exact.
float line_b(float a) { return std::fabs(_redupif(std::fabs(a + a))) * 0.5f; }

// The nearest pole's k for |a|, and how far |a| is from it.
std::uint32_t nearest_pole(double a, double *distance) {
    const double k = std::nearbyint((a - PI / 2) / PI);
    const double clamped = std::max(k, 0.0);
    *distance = std::fabs(a - (clamped + 0.5) * PI);
    return static_cast<std::uint32_t>(std::min(clamped, 4.0e9));
}

bool in_pole(const TangentRegion &r, double a, double b) {
    double distance = 0.0;
    const std::uint32_t k = nearest_pole(a, &distance);
    return k >= r.k_lo && k <= r.k_hi && distance <= POLE_HALF_WIDTH && b <= POLE_B;
}

bool in_band(const TangentRegion &r, double b) { return (b > r.b_lo || r.b_lo == 0.0) && b <= r.b_hi; }

// a and b non-negative.
bool contains(const TangentRegion &r, float a, float b) {
    if (!(a <= REDUCTION_REACH) || !(b <= LAST_FINITE_IM)) return false;
    switch (r.kind) {
    case Kind::band:
        if (!in_band(r, b)) return false;
        break;
    case Kind::pole:
        if (!in_pole(r, a, b)) return false;
        break;
    case Kind::line:
        if (std::bit_cast<std::uint32_t>(b) != std::bit_cast<std::uint32_t>(line_b(a))) return false;
        break;
    }
    return odd_multiple(a) == r.odd;
}

std::string band_name(bool odd, double lo, double hi) {
    char text[96];
    const char *parity = odd ? "odd multiple" : "even multiple";
    if (lo == 0.0)
        std::snprintf(text, sizeof text, "%s, |b| <= %.9g", parity, hi);
    else
        std::snprintf(text, sizeof text, "%s, %.9g < |b| <= %.9g", parity, lo, hi);
    return text;
}

std::vector<TangentRegion> tangent_regions() {
    std::vector<TangentRegion> regions;
    for (bool odd : {true, false}) {
        for (double lo = 0.0; lo < static_cast<double>(LAST_FINITE_IM); lo += BAND_WIDTH) {
            const double hi = std::min(lo + BAND_WIDTH, static_cast<double>(LAST_FINITE_IM));
            regions.push_back({band_name(odd, lo, hi), odd, Kind::band, lo, hi, 0, 0});
        }
    }
    regions.push_back({"near the pole at pi/2, |a - pi/2| <= 0.07, |b| <= 0.3", true, Kind::pole, 0, 0, 0, 0});
    regions.push_back({"near the poles (k + 1/2) pi, 1 <= k <= 999, |b| <= 0.3", true, Kind::pole, 0, 0, 1, 999});
    regions.push_back({"near the poles (k + 1/2) pi, 1000 <= k, |2a| <= 2^24, |b| <= 0.3", true, Kind::pole, 0, 0,
                       1000, LAST_POLE});
    regions.push_back({"odd multiple, on the line |2b| = |x|", true, Kind::line, 0, 0, 0, 0});
    regions.push_back({"even multiple, on the line |2b| = |x|", false, Kind::line, 0, 0, 0, 0});
    return regions;
}

struct Point {
    float a = 0.0f;
    float b = 0.0f;
    double error = -1.0;
};

// The error screened in double, for a and b within the reach. Whichever
// multiple n the reduction takes, the function is cosh 2b - cos t with
// t = |2a| - n*pi, which is 2 sinh^2 b + 2 sin^2 (t/2): a sum of two
// squares, with no cancellation, even next to a pole. t is formed in
// double-double; sinh and sin are the C library's, within an ulp of
// double, so the value is within about 2^-50 of itself, relative, some
// 2^-26 ulps of the float result. Every error the search reports is
// measured again in MPFR.
// Signed, with the binade of the value (its exponent) in *binade.
double screened_signed_error(float a, float b, int *binade) {
    const float r = _ctansf(std::complex<float>(a, b));
    const float x = std::fabs(a + a);
    const Sum t = minus_multiple_of_pi(x, multiple_of(x));
    const double half_t = 0.5 * t.hi;
    const double s = std::sin(half_t) + std::cos(half_t) * (0.5 * t.lo);
    const double h = std::sinh(static_cast<double>(b));
    const double value = 2.0 * (h * h) + 2.0 * (s * s);
    *binade = value == 0.0 ? 0 : std::ilogb(value);
    if (value == 0.0) return ctansf_error_at(a, b);
    return (static_cast<double>(r) - value) / spacing_at(value);
}

double screened_error(float a, float b) {
    int binade = 0;
    return std::fabs(screened_signed_error(a, b, &binade));
}

double uniform(std::mt19937_64 &g, double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(g);
}

// Uniform over the floats' bits from lo to hi (both non-negative).
float uniform_bits(std::mt19937_64 &g, float lo, float hi) {
    std::uniform_int_distribution<std::uint32_t> d(std::bit_cast<std::uint32_t>(lo), std::bit_cast<std::uint32_t>(hi));
    return std::bit_cast<float>(d(g));
}

// The a whose reduced |x| lies beyond pi/2, where the x powers are largest:
// only where the float quotient rounds up to the next multiple, 986,405 of
// the 25,165,825 floats from 2^20 to 2^23 and rarer below, so that draws
// uniform in the bits of a seldom meet them, and those they meet seldom
// survive among the worst starts. Every float a from 2^20 to the reach,
// those beyond pi/2 in decreasing order of |x|.
constexpr float POOL_FROM = 0x1p20f;  // 0x4980'0000
const std::vector<float> &beyond_half_pi_pool() {
    static const std::vector<float> pool = [] {
        std::vector<std::pair<float, float>> found;  // |x|, a
        for (std::uint32_t bits = std::bit_cast<std::uint32_t>(POOL_FROM);
             bits <= std::bit_cast<std::uint32_t>(REDUCTION_REACH); ++bits) {
            const float a = std::bit_cast<float>(bits);
            const float x = std::fabs(_redupif(a + a));
            if (static_cast<double>(x) > PI / 2) found.push_back({x, a});
        }
        std::sort(found.begin(), found.end(), std::greater<>());
        std::vector<float> out;
        for (const auto &f : found) out.push_back(f.second);
        return out;
    }();
    return pool;
}

// The a whose reduced |x| lies just above a power of two, from pi to the
// reach: the reduction's error, half a float of x, is then largest against
// x itself and so against the value, and the worst inputs near the poles
// (|x| just above 2^-3) and for |b| <= 0.25 (just above 1) sit there.
// Each |x| from 2^ABOVE_POWER_LOWEST to 1 within a sixteenth of its power
// above it (ABOVE_POWER_FLOATS floats), with how many floats above.
constexpr int ABOVE_POWER_LOWEST = -8;
constexpr std::uint32_t ABOVE_POWER_FLOATS = 1 << 19;
struct AbovePower {
    float a;
    std::uint32_t floats_above;
    bool odd;  // odd_multiple(a), once here rather than for each region
};
const std::vector<AbovePower> &above_power_pool() {
    static const std::vector<AbovePower> pool = [] {
        std::vector<AbovePower> out;
        for (std::uint32_t bits = std::bit_cast<std::uint32_t>(static_cast<float>(PI));
             bits <= std::bit_cast<std::uint32_t>(REDUCTION_REACH); ++bits) {
            const float a = std::bit_cast<float>(bits);
            const std::uint32_t x = std::bit_cast<std::uint32_t>(std::fabs(_redupif(a + a)));
            const int exponent = static_cast<int>(x >> 23) - 127;
            if (exponent >= ABOVE_POWER_LOWEST && exponent <= 0 && (x & 0x7F'FFFF) < ABOVE_POWER_FLOATS)
                out.push_back({a, x & 0x7F'FFFF, odd_multiple(a)});
        }
        return out;
    }();
    return pool;
}

// Half of a over the first period, where the multiples are 0, 1 and 2;
// half over every binade up to the reach.
float draw_a(std::mt19937_64 &g) {
    if (g() & 1) return static_cast<float>(uniform(g, 0.0, PI));
    return uniform_bits(g, static_cast<float>(PI), REDUCTION_REACH);
}

// A point of the region's kind, which the caller keeps only if the region
// holds it (the parity, the rounding of a near a far pole).
Point draw(const TangentRegion &r, std::mt19937_64 &g) {
    switch (r.kind) {
    case Kind::band: {
        const float a = draw_a(g);
        // The first band also over its binades, down to the tiny.
        const float b = r.b_lo == 0.0 && (g() & 1) ? uniform_bits(g, 0x1p-40f, static_cast<float>(r.b_hi))
                                                   : static_cast<float>(uniform(g, r.b_lo, r.b_hi));
        return {a, b};
    }
    case Kind::pole: {
        // Far poles in proportion to their logarithm, so each decade of k
        // weighs the same.
        const double k = r.k_lo == r.k_hi ? r.k_lo
                                          : std::floor(std::exp(uniform(g, std::log(r.k_lo), std::log(r.k_hi + 1.0))));
        const auto a = static_cast<float>((k + 0.5) * PI + uniform(g, -POLE_HALF_WIDTH, POLE_HALF_WIDTH));
        const float b = (g() & 1) ? uniform_bits(g, 0x1p-40f, static_cast<float>(POLE_B))
                                  : static_cast<float>(uniform(g, 0.0, POLE_B));
        return {a, b};
    }
    case Kind::line: {
        const float a = draw_a(g);
        return {a, line_b(a)};
    }
    }
    return {};
}

// The point d floats from p in each argument (on the line, b follows a).
bool step(const TangentRegion &r, const Point &p, std::int64_t da, std::int64_t db, Point *out) {
    const std::int64_t ab = std::int64_t{std::bit_cast<std::uint32_t>(p.a)} + da;
    const std::int64_t bb = std::int64_t{std::bit_cast<std::uint32_t>(p.b)} + db;
    if (ab < 0 || bb < 0 || ab > 0x7F7F'FFFF || bb > 0x7F7F'FFFF) return false;
    out->a = std::bit_cast<float>(static_cast<std::uint32_t>(ab));
    out->b = r.kind == Kind::line ? line_b(out->a) : std::bit_cast<float>(static_cast<std::uint32_t>(bb));
    return contains(r, out->a, out->b);
}

// Steps to the worst neighbour while that is worse, at distances of 2^20
// floats down to one.
constexpr int FIRST_STEP_SHIFT = 20;
constexpr int MOVES_PER_DISTANCE = 64;

Point climb(const TangentRegion &r, Point best, std::uint64_t *evaluations) {
    for (int shift = FIRST_STEP_SHIFT; shift >= 0; --shift) {
        const std::int64_t d = std::int64_t{1} << shift;
        for (int move = 0; move < MOVES_PER_DISTANCE; ++move) {
            Point next = best;
            for (std::int64_t da : {-d, std::int64_t{0}, d}) {
                for (std::int64_t db : {-d, std::int64_t{0}, d}) {
                    if ((da == 0 && db == 0) || (r.kind == Kind::line && db != 0)) continue;
                    Point c;
                    if (!step(r, best, da, db, &c)) continue;
                    c.error = screened_error(c.a, c.b);
                    ++*evaluations;
                    if (c.error > next.error) next = c;
                }
            }
            if (!(next.error > best.error)) break;
            best = next;
        }
    }
    return best;
}

// Every float within half_width of p in one argument, the other held.
Point sweep(const TangentRegion &r, Point best, bool of_a, std::uint32_t half_width, std::uint64_t *evaluations) {
    const Point centre = best;
    for (std::int64_t i = -std::int64_t{half_width}; i <= std::int64_t{half_width}; ++i) {
        Point c;
        if (i == 0 || !step(r, centre, of_a ? i : 0, of_a ? 0 : i, &c)) continue;
        c.error = screened_error(c.a, c.b);
        ++*evaluations;
        if (c.error > best.error) best = c;
    }
    return best;
}

// The starts worth refining: the worst few, in case the worst start sits on
// a lower peak than a slightly better-placed one.
constexpr std::size_t REFINED_STARTS = 8;

void keep_if_among_worst(std::vector<Point> &worst, const Point &p, std::size_t capacity = REFINED_STARTS) {
    if (worst.size() == capacity && !(p.error > worst.back().error)) return;
    // After every point at least as bad, so that ties keep the earlier.
    auto at = std::upper_bound(worst.begin(), worst.end(), p,
                               [](const Point &x, const Point &y) { return x.error > y.error; });
    worst.insert(at, p);
    if (worst.size() > capacity) worst.pop_back();
}

// The scan of b holds a at this many of the worst starts and returns this
// many b, the first REFINED_STARTS of which are refined. A second scan, over
// every float of b, holds a at this many of the a of the region's parity
// whose reduced |x| is largest, and returns as many.
constexpr std::size_t SCAN_HELD_A = 8;
constexpr std::size_t SCAN_HELD_FAR_A = 4;
constexpr std::size_t SCANNED_B = 64;

// The a of the region's parity with the largest reduced |x|.
std::vector<float> farthest_a(const TangentRegion &r) {
    std::vector<float> held;
    for (float a : beyond_half_pi_pool()) {
        if (held.size() == SCAN_HELD_FAR_A) break;
        if (odd_multiple(a) == r.odd) held.push_back(a);
    }
    return held;
}

// Each float of b in the band or near the poles (at most points, evenly
// spaced), with a held at each of the given values. Some b are bad for
// almost every a: those with the largest mean error over the held a are
// returned, at the a where the error is largest.
std::vector<Point> scan_b(const TangentRegion &r, const std::vector<float> &held, std::uint32_t points,
                          std::uint64_t *evaluations) {
    std::vector<Point> worst_scanned;
    const bool band = r.kind == Kind::band;
    const std::uint32_t lo = std::bit_cast<std::uint32_t>(static_cast<float>(band ? r.b_lo : 0.0));
    const std::uint32_t hi = std::bit_cast<std::uint32_t>(static_cast<float>(band ? r.b_hi : POLE_B));
    const std::uint32_t stride = std::max<std::uint32_t>(1, (hi - lo) / points);
    for (std::uint32_t bits = lo; bits <= hi && bits >= lo; bits += stride) {
        Point worst_a;
        double sum = 0.0;
        for (float held_a : held) {
            Point p{held_a, std::bit_cast<float>(bits)};
            if (!contains(r, p.a, p.b)) continue;
            p.error = screened_error(p.a, p.b);
            ++*evaluations;
            sum += p.error;
            if (p.error > worst_a.error) worst_a = p;
        }
        if (worst_a.error < 0.0) continue;
        Point ranked = worst_a;
        ranked.error = sum;
        keep_if_among_worst(worst_scanned, ranked, SCANNED_B);
    }
    for (Point &p : worst_scanned) p.error = screened_error(p.a, p.b);
    return worst_scanned;
}

// Where the true value lies just below a power of two, the spacing of the
// floats halves there and every error counts double: for this b, the a
// whose cosh y - cos x* is next to each power of two that the region's x
// can reach, from a few multiples of pi and from the a beyond pi/2, each
// with the floats of a around it.
constexpr int TARGET_BELOW = 96;  // floats of a on the side where the value is below the power
constexpr int TARGET_ABOVE = 16;
constexpr std::size_t TARGET_FAR_A = 24;  // a beyond pi/2 with |x| nearest the target, each side

std::vector<double> region_multiples(const TangentRegion &r) {
    // 0 to 3 for a band, the region's poles' near the poles.
    if (r.kind == Kind::pole) return {2.0 * r.k_lo + 1, 2.0 * r.k_lo + 3, 2.0 * r.k_hi + 1};
    return {0, 1, 2, 3};
}

Point near_powers_of_two(const TangentRegion &r, float b, const std::vector<double> &multiples,
                         std::uint64_t *evaluations) {
    Point best{0.0f, b, -1.0};
    const double y = 2.0 * static_cast<double>(b);
    const double c = std::cosh(y);
    const auto &pool = beyond_half_pi_pool();
    auto try_around = [&](float a, bool value_grows_with_a) {
        for (int i = -(value_grows_with_a ? TARGET_BELOW : TARGET_ABOVE);
             i <= (value_grows_with_a ? TARGET_ABOVE : TARGET_BELOW); ++i) {
            Point p;
            if (!step(r, {a, b, 0.0}, i, 0, &p)) continue;
            p.error = screened_error(p.a, p.b);
            ++*evaluations;
            if (p.error > best.error) best = p;
        }
    };
    // The largest reduced |x| of the region.
    const double x_reach = r.kind == Kind::pole ? 2 * POLE_HALF_WIDTH
                                                : static_cast<double>(std::fabs(_redupif(pool.front() + pool.front())));
    const double lowest_cosine = std::cos(x_reach);
    for (int k = -149; k < 128; ++k) {
        const double power = std::ldexp(1.0, k);
        const double cosine = c - power;  // cos x* = cosh y - 2^k
        if (cosine >= 1.0) continue;
        if (cosine < lowest_cosine) break;
        const double x = std::acos(cosine);
        if (x <= PI / 2) {
            for (double m : multiples) {
                // 2a = m pi + x or m pi - x: the value grows with a on the first.
                try_around(static_cast<float>((m * PI + x) / 2), true);
                if (m > 0) try_around(static_cast<float>((m * PI - x) / 2), false);
            }
        } else if (r.kind == Kind::band) {
            // The pool is in decreasing |x|: the a with |x| nearest x.
            const auto at = std::lower_bound(pool.begin(), pool.end(), x, [](float a, double target) {
                return static_cast<double>(std::fabs(_redupif(a + a))) > target;
            });
            const std::size_t centre = static_cast<std::size_t>(at - pool.begin());
            for (std::size_t i = centre > TARGET_FAR_A ? centre - TARGET_FAR_A : 0;
                 i < std::min(pool.size(), centre + TARGET_FAR_A); ++i) {
                Point p;
                if (!step(r, {pool[i], b, 0.0}, 0, 0, &p)) continue;
                p.error = screened_error(p.a, p.b);
                ++*evaluations;
                if (p.error > best.error) best = p;
            }
        }
    }
    return best;
}

// The bands whose every a of the first period has its b sought next to
// the powers of two.
constexpr double FIRST_PERIOD_B = 0.5;
// From a = 0.25 up: the some 2^30 floats below are too many to try each.
constexpr float FIRST_PERIOD_FROM = 0.25f;  // 0x3E80'0000

// The other way round: for this a, the b whose cosh y - cos x* lies just
// below each power of two the region reaches, with the floats of b around.
constexpr int B_TARGET_BELOW = 40;  // floats of b on the side where the value is below the power
constexpr int B_TARGET_ABOVE = 8;

Point b_below_powers_of_two(const TangentRegion &r, float a, std::uint64_t *evaluations) {
    Point best{a, 0.0f, -1.0};
    const float x0 = std::fabs(a + a);
    const Sum t = minus_multiple_of_pi(x0, multiple_of(x0));
    const double cosine = std::cos(t.hi) - std::sin(t.hi) * t.lo;
    const double b_lo = r.kind == Kind::band ? r.b_lo : 0.0;
    const double b_hi = r.kind == Kind::band ? r.b_hi : POLE_B;
    const double lowest = std::cosh(2.0 * b_lo) - cosine, highest = std::cosh(2.0 * b_hi) - cosine;
    for (int k = std::max(-149, std::ilogb(std::max(lowest, 0x1p-149))); k <= std::ilogb(highest) + 1; ++k) {
        const double target = std::ldexp(1.0, k) + cosine;  // cosh y at the power
        if (target < 1.0) continue;
        const auto b = static_cast<float>(0.5 * std::acosh(target));
        for (int i = -B_TARGET_BELOW; i <= B_TARGET_ABOVE; ++i) {
            Point p;
            if (!step(r, {a, b, 0.0}, 0, i, &p)) continue;
            p.error = screened_error(p.a, p.b);
            ++*evaluations;
            if (p.error > best.error) best = p;
        }
    }
    return best;
}

// The edges of the binades, for every a alike: where the true value lies
// just below a power of two, the floats' spacing there is half that above,
// while the sum's last terms and roundings may already fall above it (a
// result of 16.0000038 for a value just below 16), and every error counts
// double; just above it, the spacing is the coarser. For this a, every b
// of the region whose value lies from EDGE_BELOW ulps below each power the
// region reaches to EDGE_ABOVE ulps (of the binade above) above it: the
// value is 2 sinh^2 b + 2 sin^2 (t/2), increasing in b, so that those b
// are the floats around the b at the power, walked out to the window's
// ends. A window is cut at EDGE_MOST floats each side, which only the
// smallest b reach (where a float of b barely moves the value).
constexpr double EDGE_BELOW = 12.0;  // ulps of the binade below the power
constexpr double EDGE_ABOVE = 2.0;   // ulps of the binade above it
constexpr int EDGE_MOST = 256;

// The point (a, b) of region r, where it lies in r, screened and kept in
// best where it errs more.
void try_point(const TangentRegion &r, float a, float b, Point &best, std::uint64_t *evaluations) {
    Point p;
    if (!step(r, {a, b, 0.0}, 0, 0, &p)) return;
    p.error = screened_error(p.a, p.b);
    ++*evaluations;
    if (p.error > best.error) best = p;
}

Point b_at_edges(const TangentRegion &r, float a, std::uint64_t *evaluations) {
    Point best{a, 0.0f, -1.0};
    const float x0 = std::fabs(a + a);
    const Sum t = minus_multiple_of_pi(x0, multiple_of(x0));
    const double half_t = 0.5 * t.hi;
    const double s = std::sin(half_t) + std::cos(half_t) * (0.5 * t.lo);
    const double from_x = 2.0 * (s * s);  // 1 - cos x*
    auto value = [&](float b) {
        const double h = std::sinh(static_cast<double>(b));
        return 2.0 * (h * h) + from_x;
    };
    const double b_lo = r.kind == Kind::band ? r.b_lo : 0.0;
    const double b_hi = r.kind == Kind::band ? r.b_hi : POLE_B;
    const double lowest = value(static_cast<float>(b_lo)), highest = value(static_cast<float>(b_hi));
    if (!(highest > 0.0)) return best;
    auto try_b = [&](float b) { try_point(r, a, b, best, evaluations); };
    const auto lo_b = static_cast<float>(b_lo), hi_b = static_cast<float>(b_hi);
    // The powers whose window meets the region's values: the one at or
    // below the lowest (its window above) to the one above the highest
    // (its window below).
    for (int k = std::max(-126, std::ilogb(std::max(lowest, 0x1p-126))); k <= std::ilogb(highest) + 1; ++k) {
        const double power = std::ldexp(1.0, k);
        if (power <= from_x) continue;
        const double h = std::sqrt(0.5 * (power - from_x));  // sinh b at the power
        const auto at = static_cast<float>(std::asinh(h));
        const double low_end = power - EDGE_BELOW * std::ldexp(power, -25);
        const double high_end = power + EDGE_ABOVE * std::ldexp(power, -23);
        // Down from the b at the power (or the region's top) while the
        // value stays in the window, then up from the float above it.
        float b = std::min(at, hi_b);
        for (int i = 0; i < EDGE_MOST && b > 0.0f && b >= lo_b && value(b) >= low_end; ++i) {
            try_b(b);
            b = std::nextafter(b, 0.0f);
        }
        b = std::max(std::nextafter(at, 8.0f), lo_b);
        for (int i = 0; i < EDGE_MOST && b <= hi_b && value(b) <= high_end; ++i) {
            try_b(b);
            b = std::nextafter(b, 8.0f);
        }
    }
    return best;
}

// The partial sums' edges. The sum's partial sums, each rounded in the
// binade it lands in, rise towards the value (and, where |x| exceeds y,
// overshoot it and fall back): a partial sum just above a power of two is
// rounded to the coarser spacing, one just below it to the finer, and one
// that lands above the value's binade costs twice what it would within
// it. For this a, every b of the region whose partial sum after some term
// lies from EDGE_BELOW ulps below a power of two to EDGE_ABOVE above it,
// for each partial sum up to the first that no longer differs from the
// value (whose edges b_at_edges takes). Each partial sum of cosh y - cos x*
// to its term (y^2m +- x^2m)/(2m)! grows with b.
constexpr int SUM_TERMS = 17;  // the routine's 9 passes, two terms each but the last
constexpr double SAME_AS_THE_VALUE = 0x1p-30;  // relative: below a hundredth of an ulp

// The partial sums at x*^2 = X and this b, in double, and the value.
struct PartialSums {
    std::array<double, SUM_TERMS> sums{};
    double value = 0.0;
};
PartialSums partial_sums(double X, float b, double from_x) {
    PartialSums p;
    const double y = 2.0 * static_cast<double>(b);
    const double Y = y * y;
    double yp = 1.0, xp = 1.0, fact = 1.0, sum = 0.0;
    for (int m = 1; m <= SUM_TERMS; ++m) {
        fact *= (2.0 * m - 1) * (2.0 * m);
        yp *= Y;
        xp *= X;
        sum += (m % 2 == 1 ? yp + xp : yp - xp) / fact;
        p.sums[static_cast<std::size_t>(m - 1)] = sum;
    }
    const double h = std::sinh(static_cast<double>(b));
    p.value = 2.0 * (h * h) + from_x;
    return p;
}

Point b_at_partial_sum_edges(const TangentRegion &r, float a, std::uint64_t *evaluations) {
    Point best{a, 0.0f, -1.0};
    const float x0 = std::fabs(a + a);
    const Sum t = minus_multiple_of_pi(x0, multiple_of(x0));
    const double X = t.hi * t.hi + 2.0 * t.hi * t.lo;
    const double half_t = 0.5 * t.hi;
    const double s = std::sin(half_t) + std::cos(half_t) * (0.5 * t.lo);
    const double from_x = 2.0 * (s * s);
    const auto lo_b = static_cast<float>(r.kind == Kind::band ? r.b_lo : 0.0);
    const auto hi_b = static_cast<float>(r.kind == Kind::band ? r.b_hi : POLE_B);
    const PartialSums at_lo = partial_sums(X, lo_b, from_x), at_hi = partial_sums(X, hi_b, from_x);
    auto sum_at = [&](float b, std::size_t m) { return partial_sums(X, b, from_x).sums[m]; };
    auto try_b = [&](float b) { try_point(r, a, b, best, evaluations); };
    auto same_as_the_value = [](double sum, double value) {
        return std::fabs(sum - value) <= SAME_AS_THE_VALUE * std::max(value, 0x1p-126);
    };
    for (std::size_t m = 0; m < at_hi.sums.size(); ++m) {
        const double lowest = at_lo.sums[m], highest = at_hi.sums[m];
        if (same_as_the_value(lowest, at_lo.value) && same_as_the_value(highest, at_hi.value)) break;
        if (!(highest > 0.0)) continue;
        for (int k = std::max(-126, std::ilogb(std::max(lowest, 0x1p-126))); k <= std::ilogb(highest) + 1; ++k) {
            const double power = std::ldexp(1.0, k);
            const double low_end = power - EDGE_BELOW * std::ldexp(power, -25);
            const double high_end = power + EDGE_ABOVE * std::ldexp(power, -23);
            if (highest < low_end || lowest > high_end) continue;
            // The first float of b whose partial sum reaches the power, by halving.
            std::uint32_t below = std::bit_cast<std::uint32_t>(lo_b), above = std::bit_cast<std::uint32_t>(hi_b);
            while (above - below > 1) {
                const std::uint32_t mid = below + (above - below) / 2;
                (sum_at(std::bit_cast<float>(mid), m) >= power ? above : below) = mid;
            }
            float b = std::bit_cast<float>(below);
            for (int i = 0; i < EDGE_MOST && b >= lo_b && sum_at(b, m) >= low_end; ++i) {
                try_b(b);
                b = std::nextafter(b, 0.0f);
            }
            b = std::bit_cast<float>(above);
            for (int i = 0; i < EDGE_MOST && b <= hi_b && sum_at(b, m) <= high_end; ++i) {
                try_b(b);
                b = std::nextafter(b, 8.0f);
            }
        }
    }
    return best;
}

// Every float of each pole's neighbourhood in a pole region, pole by pole
// and upwards, with a float beyond each end: the region's own test
// decides those.
template <typename F>
void for_each_float_near_the_poles(const TangentRegion &r, F &&f) {
    for (std::uint32_t k = r.k_lo; k <= r.k_hi; ++k) {
        const double pole = (k + 0.5) * PI;
        const auto lo = std::bit_cast<std::uint32_t>(static_cast<float>(pole - POLE_HALF_WIDTH));
        const auto hi = std::bit_cast<std::uint32_t>(static_cast<float>(pole + POLE_HALF_WIDTH));
        for (std::uint32_t bits = lo - 1; bits <= hi + 1; ++bits) f(std::bit_cast<float>(bits));
    }
}

// The a the edges take for a region: every stride-th float of the reach
// from 0.25 up (near the poles, of the poles' neighbourhoods), and every
// small-stride-th from EDGE_SMALL_A to 0.25, each of the region's parity;
// f is called with each.
template <typename F>
void for_each_edge_a(const TangentRegion &r, std::uint32_t a_stride, std::uint32_t small_a_stride, F &&f) {
    const std::uint32_t stride = std::max(a_stride, 1u);
    const std::uint32_t small_stride = std::max(small_a_stride, 1u);
    if (r.kind == Kind::pole) {
        // The stride runs on over the poles, so that a stride larger than
        // a pole's floats still visits some.
        std::uint64_t seen = 0;
        for_each_float_near_the_poles(r, [&](float a) {
            if (seen++ % stride == 0 && contains(r, a, 0.0f)) f(a);
        });
        return;
    }
    // In 64 bits, so that no stride wraps the count round.
    const std::uint64_t quarter = std::bit_cast<std::uint32_t>(0.25f);
    for (std::uint64_t bits = std::bit_cast<std::uint32_t>(EDGE_SMALL_A); bits < quarter; bits += small_stride) {
        const float a = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (odd_multiple(a) == r.odd) f(a);
    }
    for (std::uint64_t bits = quarter; bits <= std::bit_cast<std::uint32_t>(REDUCTION_REACH); bits += stride) {
        const float a = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (odd_multiple(a) == r.odd) f(a);
    }
}

// The pool's a of one parity, in the pool's order: sorted out once for
// each, not for each region that asks.
const std::vector<float> &beyond_half_pi_pool_of_parity(bool odd) {
    static const auto sorted_out = [](bool want_odd) {
        std::vector<float> out;
        for (float a : beyond_half_pi_pool())
            if (odd_multiple(a) == want_odd) out.push_back(a);
        return out;
    };
    static const std::vector<float> odd_pool = sorted_out(true);
    static const std::vector<float> even_pool = sorted_out(false);
    return odd ? odd_pool : even_pool;
}

// a beyond pi/2 of the region's parity whose reduced |x| spreads evenly
// from the largest down to pi/2, for the scan of every b.
std::vector<float> spread_far_a(const TangentRegion &r, std::uint32_t count) {
    const std::vector<float> &of_parity = beyond_half_pi_pool_of_parity(r.odd);
    std::vector<float> out;
    for (std::uint32_t i = 0; i < count && !of_parity.empty(); ++i)
        out.push_back(of_parity[std::min<std::size_t>(of_parity.size() - 1, i * of_parity.size() / count)]);
    return out;
}

// A b against every stride-th a beyond pi/2 of the region's parity.
Point against_pool(const TangentRegion &r, float b, std::uint32_t stride, std::uint64_t *evaluations) {
    Point best{0.0f, b, -1.0};
    const auto &pool = beyond_half_pi_pool();
    for (std::size_t i = 0; i < pool.size(); i += std::max(stride, 1u)) {
        Point p{pool[i], b, 0.0};
        if (odd_multiple(p.a) != r.odd || !contains(r, p.a, p.b)) continue;
        p.error = screened_error(p.a, p.b);
        ++*evaluations;
        if (p.error > best.error) best = p;
    }
    return best;
}

// Every a from POOL_FROM to the reach of one parity, in decreasing order
// of its reduced |x| (those beyond pi/2 first): the routine's result
// depends on a only through the float x it reduces to, and these some 12.5
// million a of each parity reach x all over the reduced range, about as
// densely as the floats of x from 1 up, each with the reduction's own
// error.
const std::vector<float> &reduction_pool(bool odd) {
    static const auto pools = [] {
        std::vector<std::pair<float, float>> found[2];  // |x|, a; even, odd
        for (std::uint32_t bits = std::bit_cast<std::uint32_t>(POOL_FROM);
             bits <= std::bit_cast<std::uint32_t>(REDUCTION_REACH); ++bits) {
            const float a = std::bit_cast<float>(bits);
            found[odd_multiple(a) ? 1 : 0].push_back({std::fabs(_redupif(a + a)), a});
        }
        std::array<std::vector<float>, 2> out;
        for (int parity = 0; parity < 2; ++parity) {
            std::sort(found[parity].begin(), found[parity].end(), std::greater<>());
            for (const auto &f : found[parity]) out[parity].push_back(f.second);
        }
        return out;
    }();
    return pools[odd ? 1 : 0];
}

// The roundings of y*y and of its powers, and of the sum's late terms
// (where the x power is too small to reach a bit of the term), depend on b
// alone, and so does the part of the error they make wherever the sum ends
// in the same binade and its partial sums cross the same powers: that part
// is the same at a few a of neighbouring reduced |x|, while the roundings
// that depend on a differ from one to the next. So the signed error
// averaged over such a group of a, of one binade of the value, shows the
// part of b, and a b ranked high on it, against every a, reaches the worst
// of both parts: the worst b for a few a, or their mean error over a,
// often do not, where the a part's luck or the binades' mix hide it.
constexpr std::size_t RANKING_GROUP = 8;  // neighbouring a averaged together

// a of the region's parity spread evenly over the reduction pool's order.
std::vector<float> spread_over_reduction(const TangentRegion &r, std::uint32_t count) {
    const std::vector<float> &pool = reduction_pool(r.odd);
    std::vector<float> out;
    for (std::uint32_t i = 0; i < count && !pool.empty(); ++i)
        out.push_back(pool[std::min<std::size_t>(pool.size() - 1, std::size_t{i} * pool.size() / count)]);
    return out;
}

// b's rank: the largest |mean signed error| of a group of held a whose
// values share a binade (half a group at least).
double own_error_of_b(const TangentRegion &r, const std::vector<float> &held, float b, std::uint64_t *evaluations) {
    double rank = 0.0;
    for (std::size_t g = 0; g < held.size(); g += RANKING_GROUP) {
        // At most RANKING_GROUP binades in a group; most have one or two.
        std::array<int, RANKING_GROUP> binades{};
        std::array<double, RANKING_GROUP> sums{};
        std::array<std::size_t, RANKING_GROUP> counts{};
        std::size_t used = 0;
        for (std::size_t i = g; i < std::min(held.size(), g + RANKING_GROUP); ++i) {
            if (!contains(r, held[i], b)) continue;
            int binade = 0;
            const double e = screened_signed_error(held[i], b, &binade);
            ++*evaluations;
            std::size_t at = 0;
            while (at < used && binades[at] != binade) ++at;
            if (at == used) binades[used++] = binade;
            sums[at] += e;
            ++counts[at];
        }
        for (std::size_t at = 0; at < used; ++at)
            if (2 * counts[at] >= RANKING_GROUP)
                rank = std::max(rank, std::fabs(sums[at]) / static_cast<double>(counts[at]));
    }
    return rank;
}

// Every float of b in the band (at most `points`, evenly spaced), the
// `keep` of highest rank.
std::vector<float> rank_b(const TangentRegion &r, const std::vector<float> &held, std::uint32_t points,
                          std::size_t keep, std::uint64_t *evaluations) {
    std::vector<Point> ranked;
    const std::uint32_t lo = std::bit_cast<std::uint32_t>(static_cast<float>(r.b_lo));
    const std::uint32_t hi = std::bit_cast<std::uint32_t>(static_cast<float>(r.b_hi));
    const std::uint32_t stride = std::max<std::uint32_t>(1, (hi - lo) / std::max(points, 1u));
    for (std::uint32_t bits = lo; bits <= hi && bits >= lo; bits += stride) {
        const float b = std::bit_cast<float>(bits);
        keep_if_among_worst(ranked, {0.0f, b, own_error_of_b(r, held, b, evaluations)}, keep);
    }
    std::vector<float> out;
    for (const Point &p : ranked) out.push_back(p.b);
    return out;
}

// A b against every stride-th a of the reduction pool of the region's parity.
Point against_reduction_pool(const TangentRegion &r, float b, std::uint32_t stride, std::uint64_t *evaluations) {
    Point best{0.0f, b, -1.0};
    const std::vector<float> &pool = reduction_pool(r.odd);
    for (std::size_t i = 0; i < pool.size(); i += std::max(stride, 1u)) {
        Point p{pool[i], b, 0.0};
        if (!contains(r, p.a, p.b)) continue;
        p.error = screened_error(p.a, p.b);
        ++*evaluations;
        if (p.error > best.error) best = p;
    }
    return best;
}

// A b that is bad for the few a it was scanned with, against many more:
// in a band every a beyond pi/2, and drawn ones.
Point against_many_a(const TangentRegion &r, float b, const SearchBudget &budget, std::mt19937_64 &g,
                     std::uint64_t *evaluations) {
    Point best{0.0f, b, -1.0};
    const auto &pool = beyond_half_pi_pool();
    const std::size_t stride = std::max(budget.far_a_against_worst_b_stride, 1u);
    if (r.kind == Kind::band)
        for (std::size_t i = 0; i < pool.size(); i += stride) {
            Point p{pool[i], b, 0.0};
            if (!contains(r, p.a, p.b)) continue;
            p.error = screened_error(p.a, p.b);
            ++*evaluations;
            if (p.error > best.error) best = p;
        }
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    for (std::uint32_t i = 0; i < budget.a_against_worst_b; ++i) {
        Point p{(i & 3) == 0 && r.kind == Kind::band ? pool[pick(g)] : draw(r, g).a, b, 0.0};
        if (!contains(r, p.a, p.b)) continue;
        p.error = screened_error(p.a, p.b);
        ++*evaluations;
        if (p.error > best.error) best = p;
    }
    return best;
}

// Near the far poles a step of a moves x by many of its own floats, so
// that each pole offers other x next to each power of two: for this b, the
// a next to each power at `poles` poles spread evenly in the logarithm of
// k over the region's.
Point b_at_many_poles(const TangentRegion &r, float b, std::uint32_t poles, std::uint64_t *evaluations) {
    Point best{0.0f, b, -1.0};
    const double lo = std::log(static_cast<double>(r.k_lo)), hi = std::log(r.k_hi + 1.0);
    double last_k = -1.0;
    for (std::uint32_t j = 0; j < poles; ++j) {
        const double k = std::floor(std::exp(lo + (hi - lo) * (j + 0.5) / poles));
        if (k == last_k || k > r.k_hi) continue;
        last_k = k;
        const Point t = near_powers_of_two(r, b, {2.0 * k + 1}, evaluations);
        if (t.error > best.error) best = t;
    }
    return best;
}

// Near the poles beyond the first the routine's result depends on a only
// through the float x it reduces to, while the true value is taken at
// x* = x + d, d the reduction's error, up to half a float of x: that share,
// x d against a value of about (x*^2 + y^2)/2, is the largest part of the
// error there, and each a has its own d. The a of those poles are few
// enough to go through (some 4.3 million from k = 1000 to the reach, 3.7
// million from k = 1 to 999), and those whose d is at least this share of
// a float of x (about a fifth of them) have their b sought next to the
// powers of two: drawn a meet the few whose d is largest too seldom.
constexpr double LARGE_REDUCTION_ERROR = 0.4;  // of a float of x

// The reduction's error at a, in floats of x (screened in double-double).
double reduction_error_in_floats(float a) {
    const float x0 = a + a;
    const double x = std::fabs(static_cast<double>(_redupif(x0)));
    if (x == 0.0) return 0.0;
    const Sum t = minus_multiple_of_pi(x0, multiple_of(x0));
    const double d = t.hi < 0.0 ? (-t.hi - x) - t.lo : (t.hi - x) + t.lo;
    return std::fabs(d) / std::ldexp(1.0, std::ilogb(x) - 23);
}

// Every stride-th a of the region's poles whose reduction errs by at least
// LARGE_REDUCTION_ERROR, in increasing order.
std::vector<float> largest_reduction_error_a(const TangentRegion &r, std::uint32_t stride) {
    std::vector<float> out;
    std::uint64_t seen = 0;
    for_each_float_near_the_poles(r, [&](float a) {
        if (!contains(r, a, 0.0f) || reduction_error_in_floats(a) < LARGE_REDUCTION_ERROR) return;
        if (seen++ % stride == 0) out.push_back(a);
    });
    return out;
}

// Each part of the search draws from a stream of its own, so that the
// budget of one part cannot change what another finds.
constexpr std::uint64_t STARTS_STREAM = 0;
constexpr std::uint64_t FAR_STARTS_STREAM = 0xFA4'0000'0000;
constexpr std::uint64_t A_TARGETED_STREAM = 0x7A6'0000'0000;
constexpr std::uint64_t ABOVE_POWERS_STREAM = 0xAB0'0000'0000;
constexpr std::uint64_t AGAINST_STREAM = 0xA6A'0000'0000;  // plus the index of the b

std::mt19937_64 stream(const SearchBudget &budget, std::size_t region, std::uint64_t part) {
    return std::mt19937_64(budget.seed ^ (std::uint64_t{region} << 48) ^ part);
}

// The line, one-dimensional: every stride-th float of a, the worst few by
// the screen measured again in MPFR.
constexpr std::size_t LINE_KEPT = 64;
Point sweep_line(const TangentRegion &r, std::uint32_t stride, std::uint64_t *floats, std::vector<Point> *kept) {
    const std::uint32_t last = std::bit_cast<std::uint32_t>(REDUCTION_REACH);
    for (std::uint64_t bits = 0; bits <= last; bits += stride) {
        const float a = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (odd_multiple(a) != r.odd) continue;
        Point p{a, line_b(a), 0.0};
        ++*floats;
        p.error = screened_error(p.a, p.b);
        keep_if_among_worst(*kept, p, LINE_KEPT);
    }
    Point best;
    for (Point &p : *kept) {
        p.error = ctansf_error_at(p.a, p.b);
        if (p.error > best.error) best = p;
    }
    return best;
}

// Sweeps of b, then of a, again while they find worse, at most this often.
constexpr int SWEEP_ROUNDS = 3;
// The points next to powers of two climbed from, the worst of them, and
// the b of the scan at the farthest a refined.
constexpr std::size_t TARGETED_CLIMBS = 16;
constexpr std::size_t REFINED_FAR_SCANNED = 4;
// The distinct b of the worst points next to powers of two that are tried
// at many far poles.
constexpr std::size_t FAR_POLE_B = 4;
// Of the edges' worst points and the pool's, this many each refined in
// full; the others are climbed from.
constexpr std::size_t EDGES_REFINED = 2;

Point refine(const TangentRegion &r, Point p, const SearchBudget &budget, std::uint64_t *evaluations) {
    p = climb(r, p, evaluations);
    for (int round = 0; round < SWEEP_ROUNDS; ++round) {
        const double before = p.error;
        if (r.kind != Kind::line) p = sweep(r, p, false, budget.b_sweep_half_width, evaluations);
        p = sweep(r, p, true, budget.a_sweep_half_width, evaluations);
        if (!(p.error > before)) break;
    }
    return climb(r, p, evaluations);
}

SearchRegion search_one(const TangentRegion &r, std::size_t index, const SearchBudget &budget,
                        const SearchRegion *earlier) {
    std::mt19937_64 g = stream(budget, index, STARTS_STREAM);
    std::uint64_t evaluations = 0;
    if (r.kind == Kind::line && budget.line_stride == 0) {
        // Left out: the half budget's search does not try every float again.
        SearchRegion out;
        out.region = r.name;
        out.against = r.odd ? "cos 2a + cosh 2b" : "cosh 2b - cos 2a";
        out.every_float = true;
        return out;
    }
    if (r.kind == Kind::line) {
        std::vector<Point> kept;
        const Point best = sweep_line(r, std::max(budget.line_stride, 1u), &evaluations, &kept);
        SearchRegion out;
        out.region = r.name;
        out.against = r.odd ? "cos 2a + cosh 2b" : "cosh 2b - cos 2a";
        out.worst_ulps = best.error;
        out.worst_re = std::bit_cast<std::uint32_t>(best.a);
        out.worst_im = std::bit_cast<std::uint32_t>(best.b);
        out.evaluations = evaluations;  // the floats of the region
        out.every_float = budget.line_stride <= 1;
        for (const Point &p : kept) out.best_points.push_back({std::bit_cast<std::uint32_t>(p.a), std::bit_cast<std::uint32_t>(p.b)});
        return out;
    }
    std::vector<Point> worst_starts;
    constexpr int TRIES = 64;  // draws until the region holds one
    for (std::uint64_t s = 0; s < budget.starts; ++s) {
        for (int t = 0; t < TRIES; ++t) {
            Point p = draw(r, g);
            if (!contains(r, p.a, p.b)) continue;
            p.error = screened_error(p.a, p.b);
            ++evaluations;
            keep_if_among_worst(worst_starts, p);
            break;
        }
    }
    // The worst points of each part, kept apart so that no part crowds
    // another's out of the climbs.
    std::vector<Point> targeted;      // for many b, the a next to powers of two
    std::vector<Point> targeted_b;    // for many a, the b next to powers of two
    std::vector<Point> first_period;  // the same for every a of the first period
    std::vector<Point> above_powers;  // and for every a whose |x| lies just above a power of two
    std::vector<Point> above_powers_wide;  // and for many a whose |x| lies above one by a little more
    std::vector<Point> against;       // the scan's worst b against many a
    std::vector<Point> far_poles;     // the worst b at many poles
    std::vector<Point> large_reduction_error;  // the far poles' a whose reduction errs most
    std::vector<Point> far_starts;
    std::vector<Point> edges;   // every a, its b at the edges of the binades
    std::vector<Point> pooled;  // the scans' worst b against every a beyond pi/2
    std::vector<Point> partial_sum_edges;  // many a, their b at the partial sums' edges
    std::vector<Point> ranked;  // the b of highest rank against every a of the reduction pool
    if (r.kind != Kind::line) {
        std::vector<float> held;
        for (std::size_t i = 0; i < std::min(worst_starts.size(), SCAN_HELD_A); ++i) held.push_back(worst_starts[i].a);
        std::vector<Point> scanned = scan_b(r, held, budget.b_scan_points, &evaluations);
        std::vector<Point> scanned_far;
        if (r.kind == Kind::band) {
            // A quarter as many starts again with a drawn from the a beyond
            // pi/2, from a stream of their own, and the scan of every b at the
            // farthest a: the search above stays as it was, this adds to it.
            std::mt19937_64 far_g = stream(budget, index, FAR_STARTS_STREAM);
            const auto &pool = beyond_half_pi_pool();
            std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
            for (std::uint64_t s = 0; s < budget.starts / 4; ++s) {
                Point p = draw(r, far_g);
                p.a = pool[pick(far_g)];
                if (!contains(r, p.a, p.b)) continue;
                p.error = screened_error(p.a, p.b);
                ++evaluations;
                keep_if_among_worst(far_starts, p);
            }
            scanned_far = scan_b(r, farthest_a(r), budget.b_scan_every, &evaluations);
        }
        // Each of those b, and b across the region evenly, next to the
        // powers of two; the worst few of those are climbed from.
        for (const std::vector<Point> *points : {&worst_starts, &far_starts, &scanned, &scanned_far})
            for (const Point &p : *points) {
                const Point t = near_powers_of_two(r, p.b, region_multiples(r), &evaluations);
                if (t.error >= 0.0) keep_if_among_worst(targeted, t, TARGETED_CLIMBS);
            }
        const bool band = r.kind == Kind::band;
        const std::uint32_t lo = std::bit_cast<std::uint32_t>(static_cast<float>(band ? r.b_lo : 0.0));
        const std::uint32_t hi = std::bit_cast<std::uint32_t>(static_cast<float>(band ? r.b_hi : POLE_B));
        const std::uint32_t stride = std::max<std::uint32_t>(1, (hi - lo) / budget.b_targeted);
        for (std::uint32_t bits = lo + stride / 2; bits <= hi && bits >= lo; bits += stride) {
            const Point t = near_powers_of_two(r, std::bit_cast<float>(bits), region_multiples(r), &evaluations);
            if (t.error >= 0.0) keep_if_among_worst(targeted, t, TARGETED_CLIMBS);
        }
        // For many a, the b next to the powers of two; and the scan's worst
        // b against many a. Each from a stream of its own.
        std::mt19937_64 target_g = stream(budget, index, A_TARGETED_STREAM);
        for (std::uint32_t i = 0; i < budget.a_targeted; ++i) {
            const float a = i < worst_starts.size() ? worst_starts[i].a
                            : i < worst_starts.size() + far_starts.size() ? far_starts[i - worst_starts.size()].a
                            : (i & 1) && band ? beyond_half_pi_pool()[target_g() % beyond_half_pi_pool().size()]
                                              : draw(r, target_g).a;
            const Point t = b_below_powers_of_two(r, a, &evaluations);
            if (t.error >= 0.0) keep_if_among_worst(targeted_b, t, TARGETED_CLIMBS);
        }
        // Below |b| = 0.5, and next to the pole at pi/2, every float of a
        // from 0.25 to pi (or of the pole's neighbourhood) has its b sought
        // next to the powers: the worst inputs there sit at a that draws of
        // a seldom meet, and those a are few enough to try each.
        if (r.kind == Kind::band ? r.b_hi <= FIRST_PERIOD_B : r.k_hi == 0) {
            const float from = r.kind == Kind::band ? FIRST_PERIOD_FROM : static_cast<float>(PI / 2 - POLE_HALF_WIDTH);
            const float to = static_cast<float>(r.kind == Kind::band ? PI : PI / 2 + POLE_HALF_WIDTH);
            const std::uint32_t stride = std::max(budget.first_period_stride, 1u);
            for (std::uint32_t bits = std::bit_cast<std::uint32_t>(from); bits <= std::bit_cast<std::uint32_t>(to);
                 bits += stride) {
                const float a = std::bit_cast<float>(bits);
                if (odd_multiple(a) != r.odd) continue;
                const Point t = b_below_powers_of_two(r, a, &evaluations);
                if (t.error >= 0.0) keep_if_among_worst(first_period, t, TARGETED_CLIMBS);
            }
        }
        // Every a whose reduced |x| lies just above a power of two, each
        // with its b sought next to the powers of the value.
        const bool draws_wide = r.kind == Kind::pole || r.b_hi <= FIRST_PERIOD_B;
        std::vector<float> wide;
        for (const AbovePower &p : above_power_pool()) {
            if (p.odd != r.odd || (r.kind != Kind::band && !in_pole(r, p.a, 0.0))) continue;
            if (p.floats_above >= budget.above_power_every) {
                if (draws_wide) wide.push_back(p.a);
                continue;
            }
            const Point t = b_below_powers_of_two(r, p.a, &evaluations);
            if (t.error >= 0.0) keep_if_among_worst(above_powers, t, TARGETED_CLIMBS);
        }
        if (draws_wide) {
            std::mt19937_64 wide_g = stream(budget, index, ABOVE_POWERS_STREAM);
            for (std::uint32_t i = 0; i < budget.a_above_powers && !wide.empty(); ++i) {
                const float a = wide[std::uniform_int_distribution<std::size_t>(0, wide.size() - 1)(wide_g)];
                const Point t = b_below_powers_of_two(r, a, &evaluations);
                if (t.error >= 0.0) keep_if_among_worst(above_powers_wide, t, TARGETED_CLIMBS);
            }
        }
        std::uint64_t against_index = 0;
        for (const std::vector<Point> *points : {&scanned, &scanned_far})
            for (std::size_t i = 0; i < std::min<std::size_t>(points->size(), 2); ++i) {
                std::mt19937_64 against_g = stream(budget, index, AGAINST_STREAM + against_index++);
                const Point t = against_many_a(r, (*points)[i].b, budget, against_g, &evaluations);
                if (t.error >= 0.0) keep_if_among_worst(against, t);
            }
        // Near the poles beyond the first, the a whose reduction errs most,
        // each with its b sought next to the powers.
        if (r.kind == Kind::pole && r.k_hi > r.k_lo)
            for (float a : largest_reduction_error_a(r, std::max(budget.far_pole_stride, 1u))) {
                const Point t = b_below_powers_of_two(r, a, &evaluations);
                if (t.error >= 0.0) keep_if_among_worst(large_reduction_error, t, TARGETED_CLIMBS);
            }
        // Near the far poles, the b of the worst points next to powers of
        // two, each at many poles.
        if (r.kind == Kind::pole && r.k_hi > r.k_lo) {
            std::vector<float> worst_b;
            for (const std::vector<Point> *points : {&targeted, &targeted_b})
                for (const Point &p : *points)
                    if (worst_b.size() < FAR_POLE_B && std::find(worst_b.begin(), worst_b.end(), p.b) == worst_b.end())
                        worst_b.push_back(p.b);
            for (float b : worst_b) {
                const Point t = b_at_many_poles(r, b, budget.poles_per_worst_b, &evaluations);
                if (t.error >= 0.0) keep_if_among_worst(far_poles, t, TARGETED_CLIMBS);
            }
        }
        // The edges of the binades, at every a the edges take.
        for_each_edge_a(r, budget.edge_a_stride, budget.edge_small_a_stride, [&](float a) {
            const Point t = b_at_edges(r, a, &evaluations);
            if (t.error >= 0.0) keep_if_among_worst(edges, t, TARGETED_CLIMBS);
        });
        // And of the partial sums, at fewer a.
        for_each_edge_a(r, budget.partial_sum_a_stride, budget.partial_sum_small_a_stride, [&](float a) {
            const Point t = b_at_partial_sum_edges(r, a, &evaluations);
            if (t.error >= 0.0) keep_if_among_worst(partial_sum_edges, t, TARGETED_CLIMBS);
        });
        // In a band, every b at a spread beyond pi/2 (whose x powers are
        // largest, where the worst far from the edges sit), and the worst
        // b of the three scans, taken from each in turn, against every a
        // beyond pi/2.
        if (band) {
            const std::vector<Point> scanned_spread =
                scan_b(r, spread_far_a(r, budget.spread_far_a), budget.b_scan_every, &evaluations);
            std::vector<float> worst_b;
            const std::vector<Point> *scans[] = {&scanned_spread, &scanned_far, &scanned};
            for (std::size_t i = 0; i < SCANNED_B && worst_b.size() < budget.worst_b_against_pool; ++i)
                for (const std::vector<Point> *points : scans)
                    if (i < points->size() && worst_b.size() < budget.worst_b_against_pool &&
                        std::find(worst_b.begin(), worst_b.end(), (*points)[i].b) == worst_b.end())
                        worst_b.push_back((*points)[i].b);
            for (float b : worst_b) {
                const Point t = against_pool(r, b, budget.pool_stride, &evaluations);
                if (t.error >= 0.0) keep_if_among_worst(pooled, t, TARGETED_CLIMBS);
            }
            // Every b ranked by its own part of the error, the best-ranked
            // against every a of the region's parity from 2^20 up.
            const std::vector<float> held = spread_over_reduction(r, budget.ranking_a);
            for (float b : rank_b(r, held, budget.b_scan_every, budget.ranked_b, &evaluations)) {
                const Point t = against_reduction_pool(r, b, budget.ranked_pool_stride, &evaluations);
                if (t.error >= 0.0) keep_if_among_worst(ranked, t, TARGETED_CLIMBS);
            }
        }
        for (std::size_t i = 0; i < std::min(scanned.size(), REFINED_STARTS); ++i) worst_starts.push_back(scanned[i]);
        for (std::size_t i = 0; i < std::min(scanned_far.size(), REFINED_FAR_SCANNED); ++i)
            far_starts.push_back(scanned_far[i]);
    }
    // Refined in full: the worst starts and the worst of the first scan, as
    // the search has always done, then those beyond pi/2 and the worst half
    // of those next to powers of two; the other half is climbed from.
    std::vector<Point> refined = worst_starts;
    // An earlier search's worst, among the starts.
    if (earlier != nullptr && earlier->worst_ulps > 0.0) {
        Point p{std::bit_cast<float>(earlier->worst_re), std::bit_cast<float>(earlier->worst_im), 0.0};
        if (contains(r, p.a, p.b)) {
            p.error = screened_error(p.a, p.b);
            ++evaluations;
            refined.push_back(p);
        }
    }
    refined.insert(refined.end(), far_starts.begin(), far_starts.end());
    refined.insert(refined.end(), against.begin(), against.end());
    std::vector<Point> climbed;
    std::vector<Point> refined_late;
    for (const std::vector<Point> *points : {&targeted, &targeted_b, &first_period, &above_powers, &above_powers_wide,
                                             &far_poles, &large_reduction_error})
        for (std::size_t i = 0; i < points->size(); ++i)
            (i < TARGETED_CLIMBS / 2 ? refined : climbed).push_back((*points)[i]);
    Point best;
    std::vector<Point> found;
    for (const Point &start : refined) {
        const Point p = refine(r, start, budget, &evaluations);
        found.push_back(p);
        if (p.error > best.error) best = p;
    }
    // The edges' and the pool's worst few refined in full, the rest climbed from.
    for (const std::vector<Point> *points : {&edges, &pooled, &partial_sum_edges, &ranked})
        for (std::size_t i = 0; i < points->size(); ++i)
            (i < EDGES_REFINED ? refined_late : climbed).push_back((*points)[i]);
    for (const Point &start : refined_late) {
        const Point p = refine(r, start, budget, &evaluations);
        found.push_back(p);
        if (p.error > best.error) best = p;
    }
    for (const Point &start : climbed) {
        const Point p = climb(r, start, &evaluations);
        found.push_back(p);
        if (p.error > best.error) best = p;
    }

    SearchRegion out;
    out.region = r.name;
    out.against = r.odd ? "cos 2a + cosh 2b" : "cosh 2b - cos 2a";
    out.band = r.kind == Kind::band;
    out.b_lo = r.b_lo;
    out.b_hi = r.b_hi;
    out.worst_ulps = ctansf_error_at(best.a, best.b);
    out.worst_re = std::bit_cast<std::uint32_t>(best.a);
    out.worst_im = std::bit_cast<std::uint32_t>(best.b);
    out.evaluations = evaluations;
    for (const Point &p : found) out.best_points.push_back({std::bit_cast<std::uint32_t>(p.a), std::bit_cast<std::uint32_t>(p.b)});
    return out;
}

}  // namespace

EdgePoint ctansf_edges_at(const std::string &region, float a) {
    for (const TangentRegion &r : tangent_regions()) {
        if (r.name != region || r.kind == Kind::line) continue;
        std::uint64_t evaluations = 0;
        const Point p = b_at_edges(r, std::fabs(a), &evaluations);
        return {std::bit_cast<std::uint32_t>(p.b), p.error};
    }
    return {};
}

namespace {
const TangentRegion *searched_region(const std::string &name, bool band_only) {
    static const std::vector<TangentRegion> regions = tangent_regions();
    for (const TangentRegion &r : regions)
        if (r.name == name && r.kind != Kind::line && (!band_only || r.kind == Kind::band)) return &r;
    return nullptr;
}
}  // namespace

EdgePoint ctansf_partial_sum_edges_at(const std::string &region, float a) {
    const TangentRegion *r = searched_region(region, false);
    if (r == nullptr) return {};
    std::uint64_t evaluations = 0;
    const Point p = b_at_partial_sum_edges(*r, std::fabs(a), &evaluations);
    return {std::bit_cast<std::uint32_t>(p.b), p.error};
}

double ctansf_rank_of_b(const std::string &region, float b, std::uint32_t ranking_a) {
    const TangentRegion *r = searched_region(region, true);
    if (r == nullptr) return -1.0;
    std::uint64_t evaluations = 0;
    return own_error_of_b(*r, spread_over_reduction(*r, ranking_a), std::fabs(b), &evaluations);
}

AgainstPoint ctansf_against_reduction(const std::string &region, float b, std::uint32_t stride) {
    const TangentRegion *r = searched_region(region, true);
    if (r == nullptr) return {};
    std::uint64_t evaluations = 0;
    const Point p = against_reduction_pool(*r, std::fabs(b), stride, &evaluations);
    return {std::bit_cast<std::uint32_t>(p.a), p.error};
}

bool ctansf_at_edge(float a, float b) {
    const float x0 = std::fabs(a + a);
    const Sum t = minus_multiple_of_pi(x0, multiple_of(x0));
    const double s = std::sin(0.5 * t.hi) + std::cos(0.5 * t.hi) * (0.5 * t.lo);
    const double h = std::sinh(static_cast<double>(std::fabs(b)));
    const double value = 2.0 * (h * h) + 2.0 * (s * s);
    if (!(value > 0.0)) return false;
    const double below = std::ldexp(1.0, std::ilogb(value));  // the power at or below the value
    double power = 0.0;
    if (value <= below + EDGE_ABOVE * std::ldexp(below, -23)) power = below;
    else if (value >= 2.0 * below - EDGE_BELOW * std::ldexp(2.0 * below, -25)) power = 2.0 * below;
    else return false;
    // And within the floats the edges walk from the b at the power.
    const double from_x = 2.0 * (s * s);
    if (!(power > from_x)) return false;
    const auto at = static_cast<float>(std::asinh(std::sqrt(0.5 * (power - from_x))));
    const auto apart = std::int64_t{std::bit_cast<std::uint32_t>(std::fabs(b))} - std::bit_cast<std::uint32_t>(at);
    return apart > -EDGE_MOST && apart <= EDGE_MOST;
}

SearchBudget SearchBudget::halved() const {
    SearchBudget h = *this;
    auto half = [](auto count) { return std::max<decltype(count)>(1, count / 2); };
    auto twice = [](std::uint32_t stride) { return stride > 0x7FFF'FFFFu ? stride : 2 * stride; };
    h.starts = half(starts);
    h.a_sweep_half_width = half(a_sweep_half_width);
    h.b_sweep_half_width = half(b_sweep_half_width);
    h.b_scan_points = half(b_scan_points);
    h.b_scan_every = half(b_scan_every);
    h.b_targeted = half(b_targeted);
    h.a_targeted = half(a_targeted);
    h.first_period_stride = twice(first_period_stride);
    h.a_against_worst_b = half(a_against_worst_b);
    h.far_a_against_worst_b_stride = twice(far_a_against_worst_b_stride);
    h.poles_per_worst_b = half(poles_per_worst_b);
    h.far_pole_stride = twice(far_pole_stride);
    h.above_power_every = half(above_power_every);
    h.a_above_powers = half(a_above_powers);
    h.edge_a_stride = twice(edge_a_stride);
    h.edge_small_a_stride = twice(edge_small_a_stride);
    h.spread_far_a = half(spread_far_a);
    h.worst_b_against_pool = half(worst_b_against_pool);
    h.pool_stride = twice(pool_stride);
    h.ranking_a = half(ranking_a);
    h.ranked_b = half(ranked_b);
    h.ranked_pool_stride = twice(ranked_pool_stride);
    h.partial_sum_a_stride = twice(partial_sum_a_stride);
    h.partial_sum_small_a_stride = twice(partial_sum_small_a_stride);
    h.line_stride = line_stride <= 1 ? 0 : twice(line_stride);  // every float is not tried again
    return h;  // the seed stays
}

std::vector<CtansfDomain> ctansf_domains() {
    std::vector<CtansfDomain> out;
    for (const TangentRegion &r : tangent_regions()) {
        const auto kind = r.kind == Kind::band   ? CtansfDomain::Kind::band
                          : r.kind == Kind::pole ? CtansfDomain::Kind::pole
                                                 : CtansfDomain::Kind::line;
        out.push_back({r.name, kind, r.b_lo, r.b_hi});
    }
    return out;
}
double ctansf_pole_b() { return POLE_B; }
double ctansf_pole_half_width() { return POLE_HALF_WIDTH; }

std::vector<SearchRegion> search_ctansf(const SearchBudget &budget, unsigned threads,
                                        const subrf_conformance::Progress &progress,
                                        const std::vector<SearchRegion> *earlier) {
    const auto regions = tangent_regions();
    std::vector<SearchRegion> found(regions.size());
    // A region a thread: each region's search is sequential and seeded by
    // its index, so the report is the same whatever the thread count.
    subrf_conformance::for_each_block(
        regions.size(), threads,
        [&](unsigned, std::uint64_t begin, std::uint64_t end) {
            for (std::uint64_t i = begin; i < end; ++i)
                found[i] = search_one(regions[i], i, budget,
                                      earlier != nullptr && i < earlier->size() ? &(*earlier)[i] : nullptr);
        },
        progress, mpfr_reference::release_thread_caches, 1);
    return found;
}

SearchRegion search_far_poles_alone(FarPoleA which, std::uint32_t stride, std::uint64_t seed) {
    const auto regions = tangent_regions();
    // The last pole region, the far poles'.
    const auto r = std::find_if(regions.rbegin(), regions.rend(), [](const TangentRegion &t) { return t.kind == Kind::pole; });
    std::vector<float> as = largest_reduction_error_a(*r, std::max(stride, 1u));
    if (which == FarPoleA::drawn) {
        std::mt19937_64 g(seed);
        for (float &a : as) {
            Point p = draw(*r, g);
            while (!contains(*r, p.a, 0.0f)) p = draw(*r, g);
            a = p.a;
        }
    }
    SearchRegion out;
    out.region = r->name;
    Point best;
    for (float a : as) {
        const Point t = b_below_powers_of_two(*r, a, &out.evaluations);
        if (t.error > best.error) best = t;
    }
    out.worst_ulps = ctansf_error_at(best.a, best.b);
    out.worst_re = std::bit_cast<std::uint32_t>(best.a);
    out.worst_im = std::bit_cast<std::uint32_t>(best.b);
    return out;
}

double ctansf_error_at(float re, float im) {
    const float r = _ctansf(std::complex<float>(re, im));
    if (std::isnan(re) || std::isnan(im) || std::isinf(re)) return std::isnan(r) ? 0.0 : INFINITY;
    if (std::isinf(im)) return r == std::numeric_limits<float>::infinity() ? 0.0 : INFINITY;
    bool odd = false;
    return mpfr_reference::ctansf_error_ulps(re, im, r, &odd);
}

std::string ctansf_region_of(float re, float im) {
    const float a = std::fabs(re);
    const float b = std::fabs(im);
    if (std::isnan(a) || std::isnan(b)) return NAN_INPUT_REGION;
    if (std::isinf(a)) return INFINITE_RE_REGION;
    if (!(b <= LAST_FINITE_IM)) return INFINITE_RESULT_REGION;
    if (!(a <= REDUCTION_REACH)) return BEYOND_REACH_REGION;
    const auto regions = tangent_regions();
    // The poles and the lines first: they lie inside the bands.
    for (Kind kind : {Kind::pole, Kind::line, Kind::band})
        for (const TangentRegion &r : regions)
            if (r.kind == kind && contains(r, a, b)) return r.name;
    return {};
}

}  // namespace subrf_accuracy
