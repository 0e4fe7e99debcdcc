// SPDX-License-Identifier: MIT
// The error analysis of _ctansf (accuracy/ctansf_error_analysis.md),
// evaluated over boxes of the reduced x and of y = |2b|. Every bound is
// computed in double rounded upward (this file is compiled with
// -frounding-math, and upward_rounding_in_force() checks that the compiled
// code honours the mode); a lower bound is the negation of an upper one.
// The float arithmetic of the routine that the proof needs exactly (the
// powers at single floats, the factorial chain) is simulated with exact
// double products and a rounding to nearest done on the bits, so it does
// not depend on the mode.
#include "prove.h"

#include "accuracy.h"
#include "screening.h"
#include "sweep.h"

#include <subrf.h>

#include <mpfr.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <queue>

#if defined(__clang__)
#pragma STDC FENV_ACCESS ON
#endif

namespace subrf_accuracy {
namespace {

// Rounding to nearest float: |fl(z) - z| <= half an ulp of z's binade,
// 2^-150 where z is below the normal range.
constexpr double HALF_LEAST_SUBNORMAL = 0x1p-150;  // 0x3690'0000'0000'0000
constexpr double LEAST_SUBNORMAL = 0x1p-149;       // 0x36A0'0000'0000'0000
constexpr double FLOAT_NORMAL_MIN = 0x1p-126;      // 0x3810'0000'0000'0000
constexpr double UNIT_ROUNDOFF = 0x1p-24;          // 0x3E70'0000'0000'0000
static_assert(std::bit_cast<std::uint64_t>(HALF_LEAST_SUBNORMAL) == 0x3690'0000'0000'0000);
static_assert(std::bit_cast<std::uint64_t>(FLOAT_NORMAL_MIN) == 0x3810'0000'0000'0000);
constexpr int MAX_TERMS = 17;  // 2 * 9 - 1: the series' terms at most
// Terms of the series that bound cosh y - cos x from below (an even count,
// so that the neglected x tail is positive): 1/80! y^80 is below 2^-300 of
// cosh y for y <= 13.6.
constexpr int LOWER_BOUND_TERMS = 40;

struct UpwardRounding {
    int saved = std::fegetround();
    UpwardRounding() { std::fesetround(FE_UPWARD); }
    ~UpwardRounding() { std::fesetround(saved); }
    UpwardRounding(const UpwardRounding &) = delete;
    UpwardRounding &operator=(const UpwardRounding &) = delete;
};

// Under upward rounding: up_ rounds toward +inf, dn_ toward -inf.
double up_add(double a, double b) { return a + b; }
double dn_add(double a, double b) { return -(-a - b); }
double up_sub(double a, double b) { return a - b; }
double dn_sub(double a, double b) { return -(b - a); }
double up_mul(double a, double b) { return a * b; }
double dn_mul(double a, double b) { return -((-a) * b); }
double up_div(double a, double b) { return a / b; }
double dn_div(double a, double b) { return -((-a) / b); }

struct Interval {
    double lo = 0.0;
    double hi = 0.0;
};
Interval add(Interval a, Interval b) { return {dn_add(a.lo, b.lo), up_add(a.hi, b.hi)}; }
Interval scale(Interval a, double positive) { return {dn_div(a.lo, positive), up_div(a.hi, positive)}; }
Interval multiply(Interval a, Interval b) {
    const double p[4] = {a.lo, a.lo, a.hi, a.hi};
    const double q[4] = {b.lo, b.hi, b.lo, b.hi};
    Interval r{INFINITY, -INFINITY};
    for (int i = 0; i < 4; ++i) {
        r.lo = std::min(r.lo, dn_mul(p[i], q[i]));
        r.hi = std::max(r.hi, up_mul(p[i], q[i]));
    }
    return r;
}
double magnitude(Interval a) { return std::max(std::fabs(a.lo), std::fabs(a.hi)); }

// The largest rounding error of a float operation whose exact result is at
// most z in magnitude: half the spacing of z's binade, or of the
// subnormals.
double half_ulp_bound(double z) {
    if (!(z >= FLOAT_NORMAL_MIN)) return HALF_LEAST_SUBNORMAL;
    return std::ldexp(1.0, std::ilogb(z) - 24);
}

// The rounding error of fl(p + q) or fl(p - q), for floats p, q >= 0 at
// most p_max and q_max whose exact result is at most z in magnitude: half
// an ulp, and no more than the smaller operand, since the other is itself a
// float that far from the exact result and rounding to nearest picks one at
// least as near (where the exact result is below FLT_MAX, so that the
// rounding gives a float and not an infinity).
double float_sum_error(double z, double p_max, double q_max) {
    if (!(z <= static_cast<double>(FLT_MAX))) return half_ulp_bound(z);
    return std::min({half_ulp_bound(z), p_max, q_max});
}

// The float spacing at a value at least z > 0 (the error's unit).
double spacing_at_least(double z) {
    if (!(z >= FLOAT_NORMAL_MIN)) return LEAST_SUBNORMAL;
    return std::ldexp(1.0, std::ilogb(z) - 23);
}

// v rounded to the nearest float, ties to even, on the bits: exact
// whatever the rounding mode.
float round_to_nearest_float(double v) {
    if (v == 0.0 || !std::isfinite(v)) return static_cast<float>(v);
    int e = 0;
    const double f = std::frexp(std::fabs(v), &e);  // |v| = f 2^e, 1/2 <= f < 1
    // Significant bits a float keeps at this exponent: 24, fewer below 2^-126.
    const int bits = e >= -125 ? 24 : 24 - (-125 - e);
    if (bits < 0) return std::copysign(0.0f, static_cast<float>(v));
    const double scaled = std::ldexp(f, bits);  // exact
    double whole = std::floor(scaled);
    const double fraction = scaled - whole;      // exact
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    const double rounded = std::ldexp(whole, e - bits);  // exact, or beyond the float range
    const float magnitude_f = rounded > static_cast<double>(FLT_MAX) ? INFINITY : static_cast<float>(rounded);
    return std::copysign(magnitude_f, static_cast<float>(v));
}

// A product of two floats is exact in double (48 bits), so this is the
// float product rounded to nearest.
float float_product(float a, float b) {
    return round_to_nearest_float(static_cast<double>(a) * static_cast<double>(b));
}

// fl(p / f) for floats p > 0 and f > 0 where the proof can be sure of it,
// with its signed error q - p/f: q is the double quotient rounded to a
// float, and is the routine's where the remainder r = p - f q shows p/f
// nearer to q than half the spacing on either side of q (f q has 48 bits
// and lies within a float's rounding of p, so r is exact, Sterbenz; so is
// the threshold, a float times a power of two).
struct KnownQuotient {
    bool known = false;
    double q = 0.0;
    double error_lo = 0.0, error_hi = 0.0;
};
KnownQuotient known_quotient(double p, double f) {
    const double q = static_cast<double>(round_to_nearest_float(p / f));
    if (!(q >= FLOAT_NORMAL_MIN) || !(q <= static_cast<double>(FLT_MAX))) return {};
    const double product = f * q;  // exact
    if (!(product >= 0.5 * p && product <= 2.0 * p)) return {};
    const double r = p - product;
    const bool power_of_two = (std::bit_cast<std::uint64_t>(q) & 0x000F'FFFF'FFFF'FFFF) == 0;
    const double spacing_below = std::ldexp(1.0, std::ilogb(q) - (power_of_two ? 24 : 23));
    if (!(std::fabs(r) < 0.5 * f * spacing_below)) return {};
    return {true, q, dn_div(-r, f), up_div(-r, f)};
}

float float_at_most(double d) {
    float f = static_cast<float>(d);
    while (static_cast<double>(f) > d) f = std::nextafter(f, -INFINITY);
    while (static_cast<double>(std::nextafter(f, INFINITY)) <= d) f = std::nextafter(f, INFINITY);
    return f;
}
float float_at_least(double d) { return -float_at_most(-d); }

// The constants of the model's series: its float factorials (2n)!, the
// exact 1/(2n)!, and 1/fact - 1/(2n)!, each enclosed.
struct Constants {
    const ReachableFacts *reach = nullptr;
    int terms = 0;
    double stop_midpoint = 0.0;
    double reduction_ulps = 0.0;
    double fact[LOWER_BOUND_TERMS + 1] = {};
    Interval inverse_factorial[LOWER_BOUND_TERMS + 1];
    Interval factorial_error[LOWER_BOUND_TERMS + 1];  // 1/fact - 1/(2n)!
};

Constants constants_of(const SeriesModel &model, const ReductionFacts &facts) {
    Constants c;
    c.reach = &reachable_facts();
    // The model's 34 factorial steps hold nine passes at most.
    c.terms = std::clamp(2 * model.max_passes - 1, 1, MAX_TERMS);
    c.stop_midpoint = model.stop_midpoint;
    c.reduction_ulps = facts.error_ulps;
    float fact = 1.0f;
    mpfr_t exact, inverse, inverse_fact, d;
    mpfr_inits2(512, exact, inverse, inverse_fact, d, static_cast<mpfr_ptr>(nullptr));
    for (int n = 1; n <= LOWER_BOUND_TERMS; ++n) {
        for (std::size_t step = 2 * static_cast<std::size_t>(n) - 2; step < 2 * static_cast<std::size_t>(n); ++step)
            if (step < model.factorial_steps.size()) fact = float_product(fact, model.factorial_steps[step]);
        c.fact[n] = static_cast<double>(fact);
        mpfr_fac_ui(exact, static_cast<unsigned long>(2 * n), MPFR_RNDN);  // exact at 512 bits
        for (mpfr_rnd_t rounding : {MPFR_RNDD, MPFR_RNDU}) {
            const mpfr_rnd_t opposite = rounding == MPFR_RNDD ? MPFR_RNDU : MPFR_RNDD;
            mpfr_ui_div(inverse, 1, exact, rounding);
            (rounding == MPFR_RNDD ? c.inverse_factorial[n].lo : c.inverse_factorial[n].hi) =
                mpfr_get_d(inverse, rounding);
            mpfr_set_d(d, c.fact[n], MPFR_RNDN);  // exact
            mpfr_ui_div(inverse_fact, 1, d, rounding);
            mpfr_ui_div(inverse, 1, exact, opposite);
            mpfr_sub(inverse_fact, inverse_fact, inverse, rounding);
            (rounding == MPFR_RNDD ? c.factorial_error[n].lo : c.factorial_error[n].hi) =
                mpfr_get_d(inverse_fact, rounding);
        }
    }
    mpfr_clears(exact, inverse, inverse_fact, d, static_cast<mpfr_ptr>(nullptr));
    return c;
}

// cosh y - cos x from below, for 0 <= x <= 2: the series' first
// LOWER_BOUND_TERMS terms, each rounded down. The y tail is positive, and
// so is the x tail after an even number of terms (it alternates, its terms
// decreasing, and starts with +x^(2K+2)/(2K+2)!).
double function_lower_bound(const Constants &c, double x, double y) {
    const double x2_lo = dn_mul(x, x), x2_hi = up_mul(x, x), y2 = dn_mul(y, y);
    double yp = 1.0, xp_lo = 1.0, xp_hi = 1.0, sum = 0.0;
    for (int n = 1; n <= LOWER_BOUND_TERMS; ++n) {
        yp = dn_mul(yp, y2);
        xp_lo = dn_mul(xp_lo, x2_lo);
        xp_hi = up_mul(xp_hi, x2_hi);
        const double numerator = n % 2 == 1 ? dn_add(yp, xp_lo) : dn_sub(yp, xp_hi);
        const double term = numerator >= 0.0 ? dn_mul(numerator, c.inverse_factorial[n].lo)
                                             : dn_mul(numerator, c.inverse_factorial[n].hi);
        sum = dn_add(sum, term);
        if (n % 2 == 0 && up_mul(up_add(yp, xp_hi), c.inverse_factorial[n].hi) < sum * 0x1p-70) break;
    }
    return sum;
}

// The powers v^(2j) of one argument over [lo, hi]: the exact values, the
// float powers the routine computes, and computed - exact. At a single
// float the computed powers are known and their errors keep their signs.
struct Powers {
    Interval exact[MAX_TERMS + 3];
    Interval value[MAX_TERMS + 1];
    Interval error[MAX_TERMS + 1];
};

Powers powers_of(float lo, float hi, int terms) {
    Powers p;
    const double l = static_cast<double>(lo);
    const double h = static_cast<double>(hi);
    const Interval square{dn_mul(l, l), up_mul(h, h)};
    p.exact[0] = {1.0, 1.0};
    for (int j = 1; j <= terms + 2; ++j)
        p.exact[j] = {dn_mul(p.exact[j - 1].lo, square.lo), up_mul(p.exact[j - 1].hi, square.hi)};
    // The computed powers grow with the argument: each step is a rounded
    // product of non-negative values.
    const float square_lo = float_product(lo, lo);
    const float square_hi = float_product(hi, hi);
    float power_lo = 1.0f;
    float power_hi = 1.0f;
    p.value[0] = {1.0, 1.0};
    p.error[0] = {0.0, 0.0};
    double previous_error = 0.0;
    for (int j = 1; j <= terms; ++j) {
        power_lo = float_product(power_lo, square_lo);
        power_hi = float_product(power_hi, square_hi);
        p.value[j] = {static_cast<double>(power_lo), static_cast<double>(power_hi)};
        const Interval direct{dn_sub(p.value[j].lo, p.exact[j].hi), up_sub(p.value[j].hi, p.exact[j].lo)};
        if (lo == hi) {
            p.error[j] = direct;
        } else {
            // v_j - x^(2j) = [fl(v_(j-1) V) - v_(j-1) V] + (v_(j-1) - x^(2j-2)) V + x^(2j-2) (V - x^2).
            const double first = half_ulp_bound(square.hi);
            const double e = j == 1 ? first
                                    : up_add(up_add(half_ulp_bound(up_mul(p.value[j - 1].hi, p.value[1].hi)),
                                                    up_mul(previous_error, p.value[1].hi)),
                                             up_mul(p.exact[j - 1].hi, first));
            p.error[j] = {std::max(-e, direct.lo), std::min(e, direct.hi)};
        }
        previous_error = magnitude(p.error[j]);
    }
    return p;
}

// The sum of v^(2n)/(2n)! from n = first on, first_term bounding its first
// term, for v^2 at most square: the terms explicitly while their ratio is
// above one half, then a geometric remainder.
double tail_sum(double square, double first_term, int first) {
    double total = 0.0;
    double term = first_term;
    for (int n = first;; ++n) {
        total = up_add(total, term);
        const double ratio = up_div(square, dn_mul(2.0 * n + 1.0, 2.0 * n + 2.0));
        if (ratio < 0.5) return up_add(total, up_mul(term, up_div(ratio, dn_sub(1.0, ratio))));
        term = up_mul(term, ratio);
    }
}

// sin t from above for t >= 0: its Taylor polynomial of degree 7 and the
// remainder's bound t^9/9!, each term rounded the way that raises the sum.
double sine_above(double t) {
    const double t2_lo = dn_mul(t, t), t2_hi = up_mul(t, t);
    const double t3_lo = dn_mul(t2_lo, t), t5_hi = up_mul(up_mul(t2_hi, t2_hi), t);
    const double t7_lo = dn_mul(dn_mul(t3_lo, t2_lo), t2_lo), t9_hi = up_mul(up_mul(t5_hi, t2_hi), t2_hi);
    const double p = up_add(up_sub(up_add(up_sub(t, dn_div(t3_lo, 6.0)), up_div(t5_hi, 120.0)), dn_div(t7_lo, 5040.0)),
                            up_div(t9_hi, 362880.0));
    return std::min(1.0, p);
}

// The largest sin t over lo <= t <= hi (0 <= lo, hi < pi): sin rises to
// pi/2 and falls after it.
constexpr double HALF_PI_BELOW = 0x1.921FB54442D18p+0;  // 0x3FF9'21FB'5444'2D18, below pi/2
constexpr double HALF_PI_ABOVE = 0x1.921FB54442D19p+0;  // above pi/2
double sine_max_over(double lo, double hi) {
    if (hi <= HALF_PI_BELOW) return sine_above(hi);
    if (lo >= HALF_PI_ABOVE) return sine_above(lo);
    return 1.0;
}

// The largest reachable |x| of [x_lo, x_hi]; below x_lo where none is.
float reachable_top(const ReachableFacts &r, float x_lo, float x_hi) {
    if (!(x_hi > REACH_LISTED_FROM)) return x_hi;
    const auto above = std::upper_bound(r.listed.begin(), r.listed.end(), x_hi);
    const float top = above == r.listed.begin() ? REACH_LISTED_FROM : *(above - 1);
    return top < x_lo ? -1.0f : top;
}

struct Evaluation {
    double ulps = 0.0;
    int stop_terms = 0;
    double powers = 0.0, factorials = 0.0, roundings = 0.0, tail = 0.0, reduction = 0.0;
    // Of the roundings, what the divisions by the factorials are charged, in
    // the function's own units (not ulps); and the numerators' sums and
    // differences, each over its factorial.
    double divisions = 0.0;
    double additions = 0.0;
    // The divisions' signed errors, enclosed: those known with their sign,
    // widened by the others' charge.
    Interval division_errors;
};

// The exact series from term n + 1 on, from below, over the box: y's terms
// are positive, and x's alternate in sign, + for an odd index, with
// decreasing magnitude (x^2 < 12), so that they sum to at least their partial
// sum ending with a negative term.
double remainder_lower_bound(const Constants &c, const Powers &px, const Powers &py, int n) {
    const int a = n + 1, b = n + 2;
    const double y_part = dn_add(dn_mul(py.exact[a].lo, c.inverse_factorial[a].lo),
                                 dn_mul(py.exact[b].lo, c.inverse_factorial[b].lo));
    const double x_part = a % 2 == 0 ? -up_mul(px.exact[a].hi, c.inverse_factorial[a].hi)
                                     : dn_sub(dn_mul(px.exact[a].lo, c.inverse_factorial[a].lo),
                                              up_mul(px.exact[b].hi, c.inverse_factorial[b].hi));
    return dn_add(y_part, x_part);
}

// The rounding error fl(v) - v of a value v in [lo, hi] rounded to the
// nearest multiple of g: k g - v where one multiple k g is the nearest for
// the whole interval (no midpoint in it, so no tie either), else anything
// within g/2.
Interval grid_rounding(Interval v, double g) {
    const Interval any{-0.5 * g, 0.5 * g};
    const double m_lo = v.lo / g, m_hi = v.hi / g;  // exact: g is a power of two
    const double k = std::floor(m_lo + 0.5);       // the nearest multiple, or a candidate the test below refuses
    if (!(std::fabs(m_lo) < 0x1p50 && std::fabs(m_hi) < 0x1p50)) return any;
    if (!(m_lo > k - 0.5 && m_hi < k + 0.5)) return any;
    const double kg = k * g;  // exact
    return {std::max(any.lo, dn_sub(kg, v.hi)), std::min(any.hi, up_sub(kg, v.lo))};
}

// The rounding error of fl(s + t), for floats s in [s.lo, s.hi] with s.lo
// positive and normal and t in [t.lo, t.hi], whose exact sum lies in
// [z.lo, z.hi], normal: in the binade of z, whose floats are the multiples
// of its spacing g, s is a multiple of g where s's own spacing is at least
// g, and so fl(s + t) - (s + t) = fl_g(t) - t depends on t alone; where s's
// spacing is g/2, s is k g or k g + g/2, so it is fl_g(t + r) - (t + r) for
// r = 0 or g/2. z's interval may reach into the binade above (both counted);
// elsewhere the error is anything within half an ulp of z.
Interval sum_rounding(Interval s, Interval t, Interval z) {
    const Interval any{-half_ulp_bound(magnitude(z)), half_ulp_bound(magnitude(z))};
    if (!(s.lo >= FLOAT_NORMAL_MIN && z.lo >= FLOAT_NORMAL_MIN && z.hi <= static_cast<double>(FLT_MAX))) return any;
    const double h = spacing_at_least(s.lo);
    const double g_lo = spacing_at_least(z.lo), g_hi = spacing_at_least(z.hi);
    if (g_hi > 2.0 * g_lo) return any;
    Interval out{INFINITY, -INFINITY};
    for (const double g : {g_lo, g_hi}) {
        if (h < 0.5 * g) return any;
        for (const double r : {0.0, h < g ? h : 0.0}) {
            const Interval e = grid_rounding({dn_add(t.lo, r), up_add(t.hi, r)}, g);
            out = {std::min(out.lo, e.lo), std::max(out.hi, e.hi)};
        }
    }
    return out;
}

// |x - x*| over the box: reduction_ulps in the spacing of x_hi's binade,
// twice that where a result of the box may have its true value in the
// binade above.
double reduction_error_of(const Constants &c, float x_lo, float x_hi) {
    const double xh = static_cast<double>(x_hi);
    if (xh == 0.0) return up_mul(c.reduction_ulps, LEAST_SUBNORMAL);
    const auto &crossing = c.reach->crossing;
    const auto first = std::lower_bound(crossing.begin(), crossing.end(), x_lo);
    const bool may_cross = first != crossing.end() && *first <= x_hi;
    return up_mul(c.reduction_ulps, up_mul(spacing_at_least(xh), may_cross ? 2.0 : 1.0));
}

// What the tests hold the partial sums' enclosures to: each sum's rounding
// error, for every input and for those below top (index n for the sum that
// adds term n).
struct SumsTrace {
    Interval any[MAX_TERMS + 1];
    Interval below[MAX_TERMS + 1];
    double top = 0.0;
};

// The bound over one box: x_lo <= reduced |x| <= x_hi, y_lo <= y <= y_hi
// (or y = |x| on the line).
Evaluation evaluate(const ProofDomain &domain, const Constants &c, const Powers &px, const Powers &py, float x_lo,
                    float x_hi, float y_lo, float y_hi, SumsTrace *trace = nullptr) {
    if (x_hi <= TINY_CORNER && y_hi <= TINY_CORNER) {
        const double corner = domain.line ? TINY_CORNER_LINE_BOUND : TINY_CORNER_BOUND;
        return {corner, 2, 0, 0, corner, 0, 0, 0, 0, {}};
    }
    const double xh = static_cast<double>(x_hi);

    // The reduction: |x - x*| <= reduction_ulps ulps of x*, and x* lies in
    // x's binade or below, but where a result just below a power of two may
    // have its true value above it (reachable_facts).
    const double reduction_error = reduction_error_of(c, x_lo, x_hi);
    const double x_star_lo = std::max(0.0, dn_sub(static_cast<double>(x_lo), reduction_error));
    const double function_lo = function_lower_bound(c, x_star_lo, static_cast<double>(y_lo));
    const double unit = spacing_at_least(function_lo);
    // |cos x* - cos x| <= |x - x*| max |sin| between them.
    const double sine_max = sine_max_over(x_star_lo, up_add(xh, reduction_error));
    const double reduction = up_mul(reduction_error, sine_max);
    // The power of two above the lower bound's binade. The box's inputs
    // whose value cosh y - cos x* lies below it are measured in the unit;
    // for those, the partial sums that the rest of the series keeps below it
    // are rounded in its binade or lower (sums_below). The others are
    // measured in twice the unit at least, and the sums' roundings as they
    // come (sums_any) serve them.
    const bool below_top_kept = function_lo >= FLOAT_NORMAL_MIN;
    const double top = std::ldexp(unit, 24);

    const double x_square = px.exact[1].hi;
    const double y_square = py.exact[1].hi;
    // known_divisions: the signed errors of the divisions whose quotients
    // are known floats.
    Interval powers_part, factorials_part, known_divisions, exact_sum, computed_sum;
    // sums_any: the partial sums' rounding errors, enclosed with their
    // signs, for every input of the box; sums_below, for those whose value
    // lies below top.
    Interval sums_any, sums_below;
    double roundings = 0.0, divisions = 0.0, additions = 0.0, unknown_divisions = 0.0;
    Evaluation worst;
    auto consider = [&](int terms, const Interval *rule_sum, double y_power_error, double x_power_error) {
        const int next = terms + 1;
        double tail_y = tail_sum(y_square, up_mul(py.exact[next].hi, c.inverse_factorial[next].hi), next);
        double tail_x = up_mul(px.exact[next].hi, c.inverse_factorial[next].hi);  // alternating: x^2 < 12
        if (rule_sum != nullptr) {
            // The loop stopped: u <= midpoint |sum|, so (y^(2N) + x^(2N))/(2N)! is at most W.
            const double one_less = dn_mul(1.0 - UNIT_ROUNDOFF, 1.0 - UNIT_ROUNDOFF);
            const double u_max = up_add(up_mul(c.stop_midpoint, magnitude(*rule_sum)), HALF_LEAST_SUBNORMAL);
            const double w = up_mul(up_add(up_add(up_mul(up_div(u_max, one_less), c.fact[terms]), y_power_error),
                                           x_power_error),
                                    c.inverse_factorial[terms].hi);
            const double ratio_base = dn_mul(2.0 * terms + 1.0, 2.0 * terms + 2.0);
            tail_y = std::min(tail_y, tail_sum(y_square, up_mul(w, up_div(y_square, ratio_base)), next));
            tail_x = std::min(tail_x, up_mul(w, up_div(x_square, ratio_base)));
        }
        // The y tail is positive; the x tail takes the sign of its first
        // term, + after an even number of terms.
        const Interval tail = terms % 2 == 0 ? Interval{0.0, up_add(tail_y, tail_x)} : Interval{-tail_x, tail_y};
        const Interval error = add(add(powers_part, factorials_part), known_divisions);
        const Interval error_below = add(error, sums_below), error_any = add(error, sums_any);
        const Interval signed_below{dn_sub(error_below.lo, tail.hi), up_sub(error_below.hi, tail.lo)};
        const Interval signed_any{dn_sub(error_any.lo, tail.hi), up_sub(error_any.hi, tail.lo)};
        const double total_below = up_add(up_add(magnitude(signed_below), roundings), reduction);
        const double total_above = up_add(up_add(magnitude(signed_any), roundings), reduction);
        const double ulps_below = up_div(total_below, unit);
        const double ulps_above = up_div(total_above, up_mul(2.0, unit));
        const bool above = ulps_above > ulps_below;
        const double ulps = above ? ulps_above : ulps_below;
        const double at = above ? up_mul(2.0, unit) : unit;
        if (ulps > worst.ulps)
            worst = {ulps,
                     terms,
                     up_div(magnitude(powers_part), at),
                     up_div(magnitude(factorials_part), at),
                     up_div(up_add(up_add(roundings, magnitude(above ? sums_any : sums_below)),
                                   magnitude(known_divisions)),
                            at),
                     up_div(magnitude(tail), at),
                     up_div(reduction, at),
                     divisions,
                     additions,
                     {dn_sub(known_divisions.lo, unknown_divisions), up_add(known_divisions.hi, unknown_divisions)}};
    };

    for (int n = 1; n <= c.terms; ++n) {
        const bool odd = n % 2 == 1;
        const double fact = c.fact[n];
        const Interval &ye = py.exact[n], &xe = px.exact[n];
        const Interval &yv = py.value[n], &xv = px.value[n];
        const Interval &dy = py.error[n], &dx = px.error[n];
        // On the line the two powers are the same floats: the second term of
        // a pass is exactly 0, and the first's sum is exact.
        const bool zero_term = domain.line && !odd;
        Interval numerator, before_rounding, power_error;
        if (zero_term) {
        } else if (odd) {
            numerator = {dn_add(ye.lo, xe.lo), up_add(ye.hi, xe.hi)};
            before_rounding = {dn_add(yv.lo, xv.lo), up_add(yv.hi, xv.hi)};
            power_error = {dn_add(dy.lo, dx.lo), up_add(dy.hi, dx.hi)};
        } else {
            numerator = {dn_sub(ye.lo, xe.hi), up_sub(ye.hi, xe.lo)};
            before_rounding = {dn_sub(yv.lo, xv.hi), up_sub(yv.hi, xv.lo)};
            power_error = {dn_sub(dy.lo, dx.hi), up_sub(dy.hi, dx.lo)};
        }
        // The difference of two powers within a factor of two of each other
        // is exact (Sterbenz), and so is the sum of the two equal powers on
        // the line.
        const bool exact_difference = !odd && yv.lo >= 0.5 * xv.hi && xv.lo >= 0.5 * yv.hi;
        const double add_error =
            domain.line || exact_difference ? 0.0 : float_sum_error(magnitude(before_rounding), yv.hi, xv.hi);
        const Interval numerator_value{dn_sub(before_rounding.lo, add_error), up_add(before_rounding.hi, add_error)};
        const Interval quotient = scale(numerator_value, fact);
        // Division by a power of two (2!, the first factorial) is exact
        // while the quotient stays normal.
        const bool exact_division = std::bit_cast<std::uint64_t>(fact) << 12 == 0 && quotient.lo >= FLOAT_NORMAL_MIN;
        // Where y's power is one float and x's is below a quarter of its
        // spacing, the numerator is that float for every input of the box
        // (fl(v +- w) = v), and so is the quotient: its error is known,
        // with its sign.
        const KnownQuotient known = !domain.line && !zero_term && !exact_division && yv.lo == yv.hi &&
                                            yv.hi >= FLOAT_NORMAL_MIN && xv.hi < 0.5 * half_ulp_bound(yv.hi)
                                        ? known_quotient(yv.hi, fact)
                                        : KnownQuotient{};
        const double divide_error =
            zero_term || exact_division || known.known ? 0.0 : half_ulp_bound(magnitude(quotient));
        const Interval term = known.known ? Interval{known.q, known.q}
                                          : Interval{dn_sub(quotient.lo, divide_error), up_add(quotient.hi, divide_error)};
        powers_part = add(powers_part, scale(power_error, fact));
        factorials_part = add(factorials_part, multiply(numerator, c.factorial_error[n]));
        if (known.known) known_divisions = add(known_divisions, {known.error_lo, known.error_hi});
        const Interval error = add(add(powers_part, factorials_part), known_divisions);
        const double term_roundings = up_add(up_div(add_error, fact), divide_error);
        // fl(s + t) is at least as near s + t as the floats s and t are.
        const Interval sum_exact = add(computed_sum, term);
        const double nearer = std::min(magnitude(term), magnitude(computed_sum));
        const bool rounded_sum = n != 1 && !zero_term;
        auto within_nearer = [&](Interval e) { return Interval{std::max(e.lo, -nearer), std::min(e.hi, nearer)}; };
        const Interval sum_error =
            rounded_sum ? within_nearer(sum_rounding(computed_sum, term, sum_exact)) : Interval{};
        Interval sum_error_below = sum_error;
        if (below_top_kept && rounded_sum) {
            // s + t = (cosh y - cos x) - R + e, R the exact series after this
            // term and e every error so far but this sum's rounding; and
            // cosh y - cos x lies within the reduction's share of the value
            // at x*, below top. So s + t < top - (R - e - reduction).
            const double e = up_add(up_add(magnitude(add(error, sums_below)), roundings), term_roundings);
            const double margin = dn_sub(dn_sub(remainder_lower_bound(c, px, py, n), e), reduction);
            if (margin > 0.0) {
                const Interval kept{sum_exact.lo, std::min(sum_exact.hi, up_sub(top, margin))};
                if (kept.lo <= kept.hi) sum_error_below = within_nearer(sum_rounding(computed_sum, term, kept));
            }
        }
        roundings = up_add(roundings, term_roundings);
        sums_any = add(sums_any, sum_error);
        sums_below = add(sums_below, sum_error_below);
        if (trace != nullptr) {
            trace->any[n] = sum_error;
            trace->below[n] = sum_error_below;
            trace->top = below_top_kept ? top : 0.0;
        }
        divisions = up_add(divisions, known.known ? std::max(-known.error_lo, known.error_hi) : divide_error);
        unknown_divisions = up_add(unknown_divisions, divide_error);
        additions = up_add(additions, up_div(add_error, fact));
        exact_sum = add(exact_sum, multiply(numerator, c.inverse_factorial[n]));
        const Interval error_any = add(error, sums_any);
        computed_sum = {dn_sub(dn_add(exact_sum.lo, error_any.lo), roundings),
                        up_add(up_add(exact_sum.hi, error_any.hi), roundings)};
        if (n == c.terms) {
            consider(n, nullptr, 0.0, 0.0);
            break;
        }
        if (odd) continue;
        // The stopping test on u = (yp + xp) / fact against the sum.
        const Interval u_sum{dn_add(yv.lo, xv.lo), up_add(yv.hi, xv.hi)};
        const double u_add_error = domain.line ? 0.0 : float_sum_error(u_sum.hi, yv.hi, xv.hi);
        const Interval u_quotient = scale({dn_sub(u_sum.lo, u_add_error), up_add(u_sum.hi, u_add_error)}, fact);
        const double u_divide_error = half_ulp_bound(u_quotient.hi);
        const Interval u{std::max(0.0, dn_sub(u_quotient.lo, u_divide_error)), up_add(u_quotient.hi, u_divide_error)};
        const double sum_max = magnitude(computed_sum);
        const double sum_min = computed_sum.lo > 0.0 ? computed_sum.lo : 0.0;
        const bool may_stop = u.lo <= up_mul(c.stop_midpoint, sum_max);
        const bool may_continue = u.hi > dn_mul(c.stop_midpoint, sum_min);
        if (may_stop) consider(n, &computed_sum, magnitude(dy), magnitude(dx));
        if (!may_continue) break;
    }
    return worst;
}

Evaluation evaluate(const ProofDomain &domain, const Constants &c, float x_lo, float x_hi, float y_lo, float y_hi,
                    SumsTrace *trace = nullptr) {
    // Only the x that some input reaches: none, and the box has no error.
    x_hi = reachable_top(*c.reach, x_lo, x_hi);
    if (x_hi < x_lo) return {};
    if (domain.line) y_hi = x_hi;
    if (x_hi <= TINY_CORNER && y_hi <= TINY_CORNER) return evaluate(domain, c, Powers{}, Powers{}, x_lo, x_hi, y_lo, y_hi);
    const Powers py = powers_of(y_lo, y_hi, c.terms);
    if (domain.line) return evaluate(domain, c, py, py, x_lo, x_hi, y_lo, y_hi, trace);
    return evaluate(domain, c, powers_of(x_lo, x_hi, c.terms), py, x_lo, x_hi, y_lo, y_hi, trace);
}

// The loop at one (x, y), rounded to nearest as the routine runs it: kept
// out of line, and opaque to GCC's optimiser, so that its float operations
// stay between the mode's changes (clang keeps them there under
// FENV_ACCESS).
#if defined(__clang__)
#define SUBRF_OPAQUE __attribute__((noinline))
#else
#define SUBRF_OPAQUE __attribute__((noinline, noipa))
#endif
SUBRF_OPAQUE float series_to_nearest(const SeriesModel &model, float x, float y) {
    std::fesetround(FE_TONEAREST);
    const float s = series_of_model(model, x, y);
    std::fesetround(FE_UPWARD);
    return s;
}

// At a single (x, y) the computed sum is known: the error is its distance
// from cosh y - cos x, enclosed in MPFR, and the reduction's share.
Evaluation evaluate_point(const SeriesModel &model, const Constants &c, float x, float y) {
    const float computed = series_to_nearest(model, x, y);
    if (reachable_top(*c.reach, x, x) < x) return {};
    const double xd = static_cast<double>(x);
    const double reduction_error = reduction_error_of(c, x, x);
    const double x_star_lo = std::max(0.0, dn_sub(xd, reduction_error));
    const double unit = spacing_at_least(function_lower_bound(c, x_star_lo, static_cast<double>(y)));
    const double reduction = up_mul(reduction_error, sine_max_over(x_star_lo, up_add(xd, reduction_error)));
    if (!std::isfinite(computed)) return {INFINITY, 0, 0, 0, INFINITY, 0, 0, 0, 0, {}};
    mpfr_t f, s, e;
    mpfr_inits2(160, f, s, e, static_cast<mpfr_ptr>(nullptr));
    double distance = 0.0;
    for (mpfr_rnd_t rounding : {MPFR_RNDD, MPFR_RNDU}) {
        // 2 sinh^2(y/2) + 2 sin^2(x/2), rounded the one way throughout
        // (both squares' bases are non-negative and the sine increasing).
        mpfr_set_flt(f, y, MPFR_RNDN);
        mpfr_div_2ui(f, f, 1, MPFR_RNDN);
        mpfr_sinh(f, f, rounding);
        mpfr_sqr(f, f, rounding);
        mpfr_set_flt(s, x, MPFR_RNDN);
        mpfr_div_2ui(s, s, 1, MPFR_RNDN);
        mpfr_sin(s, s, rounding);
        mpfr_sqr(s, s, rounding);
        mpfr_add(f, f, s, rounding);
        mpfr_mul_2ui(f, f, 1, rounding);
        mpfr_set_flt(e, computed, MPFR_RNDN);
        mpfr_sub(e, e, f, MPFR_RNDN);  // 160 bits hold the difference closely; rounded up below
        mpfr_abs(e, e, MPFR_RNDN);
        distance = std::max(distance, mpfr_get_d(e, MPFR_RNDU));
    }
    mpfr_clears(f, s, e, static_cast<mpfr_ptr>(nullptr));
    // The 160-bit difference may have been rounded down by 2^-159 relative.
    distance = up_mul(distance, 1.0 + 0x1p-150);
    const double total = up_add(distance, reduction);
    return {up_div(total, unit), 0, 0, 0, up_div(distance, unit), 0, up_div(reduction, unit), 0, 0, {}};
}

struct Box {
    std::uint32_t x_lo, x_hi, y_lo, y_hi;  // bits; on the line y is x
    Evaluation e;
    bool operator<(const Box &other) const { return e.ulps < other.e.ulps; }
};

float f_of(std::uint32_t bits) { return std::bit_cast<float>(bits); }
std::uint32_t bits_of(float f) { return std::bit_cast<std::uint32_t>(f); }

}  // namespace

SeriesModel ctansf_series_model() {
    SeriesModel m{};
    // Midway between the floats on either side of 3.0e-8, as the routine's
    // SERIES_STOP_MIDPOINT: 0x3E60'1B2B'3000'0000.
    m.stop_midpoint = 0x1.01B2B3p-25;
    for (std::size_t i = 0; i < m.factorial_steps.size(); ++i) m.factorial_steps[i] = static_cast<float>(i + 1);
    m.max_passes = 9;
    return m;
}

float series_of_model(const SeriesModel &model, float x, float y) {
    const float X = x * x;
    const float Y = y * y;
    float xp = 1.0f, yp = 1.0f, fact = 1.0f, sum = 0.0f;
    std::size_t step = 0;
    for (int pass = 1;; ++pass) {
        fact = fact * model.factorial_steps[step++];
        fact = fact * model.factorial_steps[step++];
        xp = xp * X;
        yp = yp * Y;
        sum = sum + (yp + xp) / fact;
        if (pass == model.max_passes) break;
        fact = fact * model.factorial_steps[step++];
        fact = fact * model.factorial_steps[step++];
        xp = xp * X;
        yp = yp * Y;
        const float t = (yp - xp) / fact;
        sum = sum + t;
        const float u = (yp + xp) / fact;
        if (!(std::fabs(static_cast<double>(u)) > model.stop_midpoint * std::fabs(static_cast<double>(sum)))) break;
    }
    return sum;
}

std::optional<ReductionFacts> reduction_facts(const std::vector<BoundRow> &rows, std::string *error) {
    double ulps = -1.0;
    double largest = -1.0;
    for (const BoundRow &r : rows) {
        if (r.routine != "_redupif" || !r.reduced_max) continue;
        if (!r.bound_ulps) {
            *error = "the reduction's row '" + r.region + "' has no bound";
            return std::nullopt;
        }
        ulps = std::max(ulps, *r.bound_ulps);
        largest = std::max(largest, *r.reduced_max);
    }
    if (ulps < 0.0) {
        *error = "no _redupif row gives reduced_max: run 'subrf_accuracy bounds' first";
        return std::nullopt;
    }
    // The file rounds the error to six decimals: the proof takes the most
    // it may have been. The largest result is a float, written exactly.
    return ReductionFacts{ulps + 0.5e-6, float_at_least(largest)};
}

const ReachableFacts &reachable_facts() {
    static const ReachableFacts facts = [] {
        // Below 1.5 every multiple is 0 and x = t, exactly.
        const std::uint32_t first = bits_of(1.5f), last = bits_of(0x1p24f);
        constexpr unsigned THREADS = 4;
        std::vector<ReachableFacts> parts(THREADS);
        subrf_conformance::for_each_block(
            std::uint64_t{last} - first + 1, THREADS,
            [&](unsigned thread, std::uint64_t begin, std::uint64_t end) {
                // The routine as it runs, and the check below, round to nearest.
                const int saved = std::fegetround();
                std::fesetround(FE_TONEAREST);
                ReachableFacts &part = parts[thread];
                for (std::uint64_t i = begin; i < end; ++i) {
                    const float t = f_of(static_cast<std::uint32_t>(first + i));
                    const float x = std::fabs(_redupif(t));
                    if (x > REACH_LISTED_FROM) part.listed.push_back(x);
                    if (x == t || (bits_of(x) & 0x007F'FFFF) != 0x007F'FFFF) continue;
                    // x = 2^k - spacing: x* = t - m pi in double-double, within
                    // 2^-78 of itself (seven renormalised sums of terms below
                    // 2^25); is it below 2^k by more than that?
                    ++part.checked_below_powers;
                    const Sum r = minus_multiple_of_pi(t, multiple_of(t));
                    const double power = static_cast<double>(std::nextafter(x, INFINITY));
                    const double sign = r.hi < 0.0 ? -1.0 : 1.0;
                    const double below = (power - sign * r.hi) - sign * r.lo;
                    const bool same = std::fabs(std::fabs(r.hi) - static_cast<double>(x)) <= static_cast<double>(x) * 0x1p-23;
                    if (!same || !(below > 0x1p-64)) part.crossing.push_back(x);
                }
                std::fesetround(saved);
            },
            {}, {}, std::uint64_t{1} << 20);
        ReachableFacts all;
        for (ReachableFacts &p : parts) {
            all.listed.insert(all.listed.end(), p.listed.begin(), p.listed.end());
            all.crossing.insert(all.crossing.end(), p.crossing.begin(), p.crossing.end());
            all.checked_below_powers += p.checked_below_powers;
        }
        for (auto *v : {&all.listed, &all.crossing}) {
            std::sort(v->begin(), v->end());
            v->erase(std::unique(v->begin(), v->end()), v->end());
        }
        return all;
    }();
    return facts;
}

float smallest_reduced_with_multiple() {
    // Below 1.5 every multiple is 0; with a nonzero multiple the result
    // differs from x.
    float smallest = INFINITY;
    for (std::uint32_t bits = bits_of(1.5f); bits <= bits_of(0x1p24f); ++bits) {
        const float x = f_of(bits);
        const float r = _redupif(x);
        if (r != x) smallest = std::min(smallest, std::fabs(r));
    }
    return smallest;
}

std::vector<ProofDomain> proof_domains(const ReductionFacts &facts) {
    std::vector<ProofDomain> out;
    const float pole_x = float_at_least(2.0 * ctansf_pole_half_width() + 1e-7);
    const float pole_y = 2.0f * float_at_most(ctansf_pole_b());
    for (const CtansfDomain &d : ctansf_domains()) {
        const std::string name = proof_domain_of(d.region);
        if (std::any_of(out.begin(), out.end(), [&](const ProofDomain &p) { return p.name == name; })) continue;
        if (d.kind == CtansfDomain::Kind::band)
            out.push_back({name, facts.reduced_max, 2.0f * float_at_most(d.b_lo), 2.0f * float_at_most(d.b_hi), false});
        else if (d.kind == CtansfDomain::Kind::pole)
            out.push_back({name, pole_x, 0.0f, pole_y, false});
        else
            out.push_back({name, facts.reduced_max, 0.0f, facts.reduced_max, true});
    }
    return out;
}

std::string proof_domain_of(const std::string &region) {
    for (const CtansfDomain &d : ctansf_domains()) {
        if (d.region != region) continue;
        if (d.kind == CtansfDomain::Kind::pole) return "near the poles";
        if (d.kind == CtansfDomain::Kind::line) return "on the line |2b| = |x|";
        char name[96];
        if (d.b_lo == 0.0) std::snprintf(name, sizeof name, "|b| <= %.9g", d.b_hi);
        else std::snprintf(name, sizeof name, "%.9g < |b| <= %.9g", d.b_lo, d.b_hi);
        return name;
    }
    return {};
}

namespace {

using Range = std::pair<std::uint32_t, std::uint32_t>;  // bits, both ends in

// [lo, hi] cut at the binades, where the bound's unit changes, with the
// tiny corner's end as a cut of its own, so that no box but the corner's
// reaches 0 in both arguments.
std::vector<Range> binades_of(std::uint32_t lo, std::uint32_t hi) {
    const std::uint32_t corner = bits_of(TINY_CORNER);
    std::vector<Range> out;
    if (lo <= corner) {
        out.push_back({lo, std::min(corner, hi)});
        lo = corner + 1;
    }
    while (lo <= hi) {
        const std::uint32_t binade_end = lo | 0x007F'FFFF;
        out.push_back({lo, std::min(binade_end, hi)});
        if (binade_end >= hi) break;
        lo = binade_end + 1;
    }
    return out;
}

// The cells of y that the scan takes one at a time, 2^(shift + coarseness)
// floats each, the shift by y's binade [2^e, 2^(e+1)): every float from
// y = 4 up, where the bound hangs on the rounding of y's own powers; 256
// in [1, 4), where it hangs on x and the refinement splits y as well; twice
// as many in [0.5, 1), and twice as many again each binade down.
std::vector<Range> cells_of(std::uint32_t lo, std::uint32_t hi, unsigned coarseness) {
    std::vector<Range> out;
    for (const Range &binade : binades_of(lo, hi)) {
        if (binade.first <= bits_of(TINY_CORNER)) {
            out.push_back(binade);
            continue;
        }
        const int e = static_cast<int>(binade.first >> 23) - 127;
        const int shift = e >= 2 ? 0 : e >= 0 ? 8 : 8 - e;
        const std::uint32_t width = std::uint32_t{1} << std::min(23, shift + static_cast<int>(coarseness));
        for (std::uint64_t c = binade.first; c <= binade.second; c += width)
            out.push_back({static_cast<std::uint32_t>(c),
                           static_cast<std::uint32_t>(std::min<std::uint64_t>(c + width - 1, binade.second))});
    }
    return out;
}

constexpr float X_SPLIT_FROM = 0x1p-6f;  // 0x3C80'0000

struct Refined {
    Box worst;
    std::uint64_t evaluated = 0;
};

// Splits the worst box of the queue until it is a single (x, y), or no
// larger than enough (nothing below that matters), or the budget is spent.
Refined refine(const ProofDomain &domain, const SeriesModel &model, const Constants &c, std::priority_queue<Box> boxes,
               double enough, std::uint64_t budget) {
    std::uint64_t evaluated = 0;
    auto evaluate_box = [&](std::uint32_t xl, std::uint32_t xh, std::uint32_t yl, std::uint32_t yh) {
        ++evaluated;
        const bool point = xl == xh && (domain.line || yl == yh);
        if (point) return evaluate_point(model, c, f_of(xl), domain.line ? f_of(xl) : f_of(yl));
        if (domain.line) return evaluate(domain, c, f_of(xl), f_of(xh), f_of(xl), f_of(xh));
        return evaluate(domain, c, f_of(xl), f_of(xh), f_of(yl), f_of(yh));
    };
    auto push = [&](std::uint32_t xl, std::uint32_t xh, std::uint32_t yl, std::uint32_t yh) {
        boxes.push({xl, xh, yl, yh, evaluate_box(xl, xh, yl, yh)});
    };
    const std::uint32_t corner = bits_of(TINY_CORNER);
    while (evaluated < budget) {
        const Box top = boxes.top();
        if (top.e.ulps <= enough) break;
        const bool x_splits = top.x_lo < top.x_hi;
        const bool y_splits = !domain.line && top.y_lo < top.y_hi;
        const bool in_corner = top.x_hi <= corner && (domain.line || top.y_hi <= corner);
        if ((!x_splits && !y_splits) || in_corner) break;
        boxes.pop();
        const std::uint32_t xm = top.x_lo + (top.x_hi - top.x_lo) / 2;
        const std::uint32_t ym = top.y_lo + (top.y_hi - top.y_lo) / 2;
        bool by_x = x_splits;
        if (x_splits && y_splits) {
            // The way that lowers the larger half's bound more.
            const double split_x = std::max(evaluate_box(top.x_lo, xm, top.y_lo, top.y_hi).ulps,
                                            evaluate_box(xm + 1, top.x_hi, top.y_lo, top.y_hi).ulps);
            const double split_y = std::max(evaluate_box(top.x_lo, top.x_hi, top.y_lo, ym).ulps,
                                            evaluate_box(top.x_lo, top.x_hi, ym + 1, top.y_hi).ulps);
            by_x = split_x <= split_y;
        }
        if (by_x) {
            push(top.x_lo, xm, top.y_lo, top.y_hi);
            push(xm + 1, top.x_hi, top.y_lo, top.y_hi);
        } else {
            push(top.x_lo, top.x_hi, top.y_lo, ym);
            push(top.x_lo, top.x_hi, ym + 1, top.y_hi);
        }
    }
    return {boxes.top(), evaluated};
}

}  // namespace

ProvenDomain prove_domain(const ProofDomain &domain, const SeriesModel &model, const ReductionFacts &facts,
                          const ProofBudget &budget, unsigned threads) {
    const Constants c = constants_of(model, facts);
    // x in sixteenths of its binades from X_SPLIT_FROM up, where the bound
    // varies within a binade, and in whole binades below.
    std::vector<Range> xs;
    for (const Range &binade : binades_of(0, bits_of(domain.x_max))) {
        constexpr std::uint32_t SIXTEENTH = std::uint32_t{1} << 19;  // of a binade's 2^23 floats
        if (binade.first < bits_of(X_SPLIT_FROM)) {
            xs.push_back(binade);
            continue;
        }
        for (std::uint64_t x = binade.first; x <= binade.second; x += SIXTEENTH)
            xs.push_back({static_cast<std::uint32_t>(x),
                          static_cast<std::uint32_t>(std::min<std::uint64_t>(x + SIXTEENTH - 1, binade.second))});
    }
    // Each box of x, and on the line each cell, ends at the largest x that
    // occurs in it; one where none occurs has nothing to prove.
    auto reachable_only = [&](std::vector<Range> ranges) {
        std::vector<Range> out;
        for (const Range &r : ranges) {
            const float top = reachable_top(*c.reach, f_of(r.first), f_of(r.second));
            if (top >= f_of(r.first)) out.push_back({r.first, bits_of(top)});
        }
        return out;
    };
    xs = reachable_only(xs);
    const auto cells = domain.line ? reachable_only(cells_of(0, bits_of(domain.x_max), budget.coarseness))
                                   : cells_of(bits_of(domain.y_lo), bits_of(domain.y_hi), budget.coarseness);
    std::vector<Powers> x_powers;
    {
        const UpwardRounding upward;
        for (const Range &x : xs) x_powers.push_back(powers_of(f_of(x.first), f_of(x.second), c.terms));
    }
    // The scan: each cell of y against x cut at its binades (on the line,
    // the cell itself), every x box's powers computed once.
    std::vector<std::pair<double, std::uint32_t>> ranked(cells.size());
    subrf_conformance::for_each_block(
        cells.size(), threads,
        [&](unsigned, std::uint64_t begin, std::uint64_t end) {
            const UpwardRounding upward;
            for (std::uint64_t i = begin; i < end; ++i) {
                const float y_lo = f_of(cells[i].first), y_hi = f_of(cells[i].second);
                const Powers py = powers_of(y_lo, y_hi, c.terms);
                double worst = 0.0;
                if (domain.line) {
                    worst = evaluate(domain, c, py, py, y_lo, y_hi, y_lo, y_hi).ulps;
                } else {
                    for (std::size_t j = 0; j < xs.size(); ++j)
                        worst = std::max(worst, evaluate(domain, c, x_powers[j], py, f_of(xs[j].first),
                                                         f_of(xs[j].second), y_lo, y_hi)
                                                    .ulps);
                }
                ranked[i] = {worst, static_cast<std::uint32_t>(i)};
            }
        },
        {}, [] { mpfr_free_cache(); }, 1024);
    std::sort(ranked.begin(), ranked.end(), std::greater<>());

    // Branch and bound: the cells in decreasing order of their scanned
    // bound, each refined until it is no worse than the worst refined so
    // far; a cell whose scanned bound is no worse than that ends the proof.
    const UpwardRounding upward;
    ProvenDomain out;
    out.boxes = cells.size() * (domain.line ? 1 : xs.size());
    Box worst{};
    double proven = 0.0;
    std::uint64_t refined_cells = 0;
    for (const auto &[scanned, index] : ranked) {
        if (scanned <= proven) break;
        if (refined_cells == budget.refined_cells) {
            proven = scanned;  // the largest unrefined cell's bound stands
            worst = {0, 0, cells[index].first, cells[index].second, {scanned, 0, 0, 0, 0, 0, 0, 0, 0, {}}};
            break;
        }
        ++refined_cells;
        std::priority_queue<Box> boxes;
        const Range &cell = cells[index];
        if (domain.line) {
            boxes.push({cell.first, cell.second, cell.first, cell.second,
                        evaluate(domain, c, f_of(cell.first), f_of(cell.second), f_of(cell.first),
                                 f_of(cell.second))});
        } else {
            for (const Range &x : xs)
                boxes.push({x.first, x.second, cell.first, cell.second,
                            evaluate(domain, c, f_of(x.first), f_of(x.second), f_of(cell.first), f_of(cell.second))});
        }
        const Refined r = refine(domain, model, c, std::move(boxes), proven, budget.boxes_a_cell);
        out.boxes += r.evaluated;
        if (r.worst.e.ulps > proven) {
            proven = r.worst.e.ulps;
            worst = r.worst;
        }
    }
    out.bound_ulps = proven;
    out.refined_cells = refined_cells;
    out.cells = cells.size();
    out.x_lo = f_of(worst.x_lo);
    out.x_hi = f_of(worst.x_hi);
    out.y_lo = domain.line ? out.x_lo : f_of(worst.y_lo);
    out.y_hi = domain.line ? out.x_hi : f_of(worst.y_hi);
    out.stop_terms = worst.e.stop_terms;
    out.powers = worst.e.powers;
    out.factorials = worst.e.factorials;
    out.roundings = worst.e.roundings;
    out.tail = worst.e.tail;
    out.reduction = worst.e.reduction;
    return out;
}

double analysed_bound(const ProofDomain &domain, const SeriesModel &model, const ReductionFacts &facts, float x_lo,
                      float x_hi, float y_lo, float y_hi) {
    const UpwardRounding upward;
    return evaluate(domain, constants_of(model, facts), x_lo, x_hi, y_lo, y_hi).ulps;
}

AnalysedShares analysed_shares(const ProofDomain &domain, const SeriesModel &model, const ReductionFacts &facts,
                               float x_lo, float x_hi, float y_lo, float y_hi) {
    const UpwardRounding upward;
    SumsTrace trace;
    const Evaluation e = evaluate(domain, constants_of(model, facts), x_lo, x_hi, y_lo, y_hi, &trace);
    AnalysedShares out{e.ulps, e.stop_terms, e.divisions, e.additions, e.division_errors.lo, e.division_errors.hi};
    for (int n = 1; n <= MAX_TERMS; ++n) {
        out.sums_lo[static_cast<std::size_t>(n)] = trace.any[n].lo;
        out.sums_hi[static_cast<std::size_t>(n)] = trace.any[n].hi;
        out.sums_below_lo[static_cast<std::size_t>(n)] = trace.below[n].lo;
        out.sums_below_hi[static_cast<std::size_t>(n)] = trace.below[n].hi;
    }
    out.top = trace.top;
    return out;
}

double point_bound(const SeriesModel &model, const ReductionFacts &facts, float x, float y) {
    const Constants c = constants_of(model, facts);
    const UpwardRounding upward;
    return evaluate_point(model, c, x, y).ulps;
}

std::vector<BoundRow> prove_bounds(const std::vector<BoundRow> &rows, const SeriesModel &model,
                                   const ReductionFacts &facts, const ProofBudget &budget, unsigned threads,
                                   std::vector<ProvenDomain> *proofs) {
    const auto domains = proof_domains(facts);
    // A domain a thread, the ones with the most cells of y first, so that
    // the threads finish together; one domain alone takes every thread.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < domains.size(); ++i)
        if (domains[i].name.find(budget.only) != std::string::npos) order.push_back(i);
    auto cell_count = [&](std::size_t i) {
        const ProofDomain &d = domains[i];
        return d.line ? cells_of(0, bits_of(d.x_max), budget.coarseness).size()
                      : cells_of(bits_of(d.y_lo), bits_of(d.y_hi), budget.coarseness).size();
    };
    // Ties keep the domains' own order. (std::stable_sort would do the
    // same, but clang 19 with GCC 12's library warns of the temporary
    // buffer it takes.)
    std::sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) {
        const auto ci = cell_count(i), cj = cell_count(j);
        return ci != cj ? ci > cj : i < j;
    });
    std::vector<ProvenDomain> proven(domains.size());
    const unsigned inner = order.size() == 1 ? threads : 1;
    subrf_conformance::for_each_block(
        order.size(), order.size() == 1 ? 1 : threads,
        [&](unsigned, std::uint64_t begin, std::uint64_t end) {
            for (std::uint64_t k = begin; k < end; ++k)
                proven[order[k]] = prove_domain(domains[order[k]], model, facts, budget, inner);
        },
        {}, [] { mpfr_free_cache(); }, 1);
    std::vector<BoundRow> out = rows;
    for (BoundRow &r : out) {
        if (!measured_ctansf_row(r)) continue;
        const std::string name = proof_domain_of(r.region);
        for (std::size_t i = 0; i < domains.size(); ++i)
            if (domains[i].name == name && proven[i].cells != 0) r.proven_ulps = proven[i].bound_ulps;
    }
    if (proofs != nullptr) *proofs = proven;
    return out;
}

bool upward_rounding_in_force() {
    const UpwardRounding upward;
    // Operands the compiler sees: folded at compile time, these would be
    // rounded to nearest and give 1 both ways.
    const double seen_up = 1.0 + 0x1p-60;
    const double seen_down = dn_add(1.0, 0x1p-60);
    const double seen_product = (1.0 + 0x1p-52) * (1.0 + 0x1p-52);  // 1 + 2^-51 + 2^-104
    volatile double hidden_tiny = 0x1p-60;
    const double tiny = hidden_tiny;
    return seen_up > 1.0 && seen_down == 1.0 && seen_product > 1.0 + 0x1p-51 && up_add(1.0, tiny) > 1.0 &&
           dn_add(1.0, tiny) == 1.0 && up_div(1.0, 3.0) > dn_div(1.0, 3.0) && up_mul(tiny, 0x1p-1020) > 0.0 &&
           dn_mul(tiny, 0x1p-1020) == 0.0;
}

}  // namespace subrf_accuracy
