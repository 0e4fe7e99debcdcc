// SPDX-License-Identifier: MIT
// The proven bounds of _ctansf: the prover's rounding, its model of the
// loop against the routine, its analysis against measured errors, the tiny
// corner's hand bound, and planted changes to the routine that the proof
// must notice.
#include "accuracy.h"
#include "bounds.h"
#include "committed_bounds.h"
#include "prove.h"
#include "screening.h"

#include <subrf.h>

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <random>

namespace {

using subrf_accuracy::BoundRow;


subrf_accuracy::ReductionFacts facts_of(const std::vector<BoundRow> &rows) {
    std::string error;
    const auto facts = subrf_accuracy::reduction_facts(rows, &error);
    EXPECT_TRUE(facts.has_value()) << error;
    return facts.value_or(subrf_accuracy::ReductionFacts{1.0, 2.0f});
}

float f(std::uint32_t bits) { return std::bit_cast<float>(bits); }
std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

// What the loop is given: the reduced |x| (its sign plays no part) and y.
float reduced_x(float a) { return std::fabs(_redupif(std::fabs(a + a))); }
float y_of(float b) { return std::fabs(b + b); }

// A random a: half from the first period, half any float up to 2^23.
float random_a(std::mt19937_64 &g) {
    return (g() & 1) ? std::uniform_real_distribution<float>(0.0f, 3.14f)(g)
                     : f(static_cast<std::uint32_t>(g() % 0x4B00'0001u));
}

TEST(Prove, UpwardRoundingIsInForceInTheProver) { EXPECT_TRUE(subrf_accuracy::upward_rounding_in_force()); }

// Inputs of every kind of stop: after one pass (0, tiny), after a few, the
// ninth pass (5i), a reduction beyond pi/2, near a pole, on the line.
struct Input {
    std::uint32_t re;
    std::uint32_t im;
};
const Input LOOP_INPUTS[] = {
    {0x0000'0000, 0x0000'0000},  // 0: one pass, 0/0 ends it
    {0x3F00'0000, 0x0000'0000},  // 0.5: three passes
    {0x0000'0000, 0x3F80'0000},  // i: four passes
    {0x3FC0'0000, 0x3DCC'CCCD},  // 1.5 + 0.1i: odd multiple
    {0x3F49'0FDB, 0x0000'0000},  // pi/4 rounded: reduces to -1.57079625
    {0x4040'0000, 0x4040'0000},  // 3 + 3i: seven passes
    {0x0000'0000, 0x40A0'0000},  // 5i: the ninth pass
    {0x4B00'0000, 0x40D9'799A},  // 2^23 + 6.79609394i: the top of the range
    {0x2B80'0000, 0x2B00'0000},  // both in the tiny corner
    {0x4A48'5EFE, 0x3F00'0000},  // 3282879.5 + 0.5i: a multiple of pi in the millions
    {0x3FC9'0FDB, 0x3C23'D70A},  // pi/2 + 0.01i: next to the pole
    {0x3E4C'CCCD, 0x3E4C'CCCD},  // 0.2 + 0.2i: on the line
};

TEST(Prove, TheModelOfTheLoopIsTheRoutine) {
    const auto model = subrf_accuracy::ctansf_series_model();
    std::mt19937_64 g(0x5EED);
    std::vector<Input> inputs(std::begin(LOOP_INPUTS), std::end(LOOP_INPUTS));
    std::uniform_real_distribution<float> band(0.0f, 6.79f);
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t a = static_cast<std::uint32_t>(g()) % 0x4B00'0001u;  // |a| <= 2^23
        inputs.push_back({a, bits(band(g))});
    }
    for (const Input &in : inputs) {
        const float a = f(in.re), b = f(in.im);
        const float routine = _ctansf(std::complex<float>(a, b));
        const float modelled = subrf_accuracy::series_of_model(model, reduced_x(a), y_of(b));
        ASSERT_EQ(bits(modelled), bits(routine)) << std::hex << in.re << " " << in.im;
    }
}

// The hand bound of the tiny corner, x and y at most 2^-40: subnormal,
// normal, powers of two and their neighbours, the corner's edge.
TEST(Prove, TheTinyCornersHandBoundHolds) {
    // Parts up to 2^-41, so that |2a| and |2b| are at most 2^-40.
    const std::uint32_t parts[] = {0x0000'0000, 0x0000'0001, 0x0000'0003, 0x0040'0000, 0x007F'FFFF,
                                   0x0080'0000, 0x0080'0001, 0x0C00'0000, 0x1F7F'FFFF, 0x1F80'0000,
                                   0x2000'0001, 0x2A3F'FFFF, 0x2A40'0000, 0x2AFF'FFFF, 0x2B00'0000};
    double worst = 0.0, worst_line = 0.0;
    std::mt19937_64 g(7);
    std::vector<std::pair<float, float>> inputs;
    for (std::uint32_t re : parts)
        for (std::uint32_t im : parts) inputs.push_back({f(re), f(im)});
    // x^2 just above a rounding midpoint in the binade above (G) = (x^2 +
    // y^2)/2's, y^2 just above one in G's binade, their sum rounded up by
    // half an ulp of its own: the three roundings' most, 1.25 ulps of G.
    inputs.push_back({f(0x28C0'0005), f(0x28A0'0001)});  // 1.249998 ulps
    for (int i = 0; i < 4000; ++i) {
        inputs.push_back({f(static_cast<std::uint32_t>(g() % 0x2B00'0001u)), f(static_cast<std::uint32_t>(g() % 0x2B00'0001u))});
        const float a = f(static_cast<std::uint32_t>(g() % 0x2B00'0001u));
        inputs.push_back({a, a});  // the line
    }
    for (const auto &[a, b] : inputs) {
        ASSERT_LE(reduced_x(a), subrf_accuracy::TINY_CORNER);
        ASSERT_LE(y_of(b), subrf_accuracy::TINY_CORNER);
        const double e = subrf_accuracy::ctansf_error_at(a, b);
        EXPECT_LE(e, subrf_accuracy::TINY_CORNER_BOUND) << a << " " << b;
        worst = std::max(worst, e);
        if (reduced_x(a) == y_of(b)) {
            EXPECT_LE(e, subrf_accuracy::TINY_CORNER_LINE_BOUND) << a;
            worst_line = std::max(worst_line, e);
        }
    }
    // The table reaches errors that the bounds have to hold: the hand
    // bound is all but attained, so that no smaller one passes.
    EXPECT_GT(worst, 1.2499);
    EXPECT_GT(worst_line, 0.25);
}

// The proof's domain of each searched region, and its rows.
const subrf_accuracy::ProofDomain *domain_named(const std::vector<subrf_accuracy::ProofDomain> &domains,
                                                const std::string &name) {
    for (const auto &d : domains)
        if (d.name == name) return &d;
    return nullptr;
}

TEST(Prove, EverySearchedRegionHasAProvenBoundAboveItsWorstFound) {
    int rows = 0;
    for (const BoundRow &r : committed_bounds()) {
        if (!measured_ctansf_row(r)) continue;
        ++rows;
        ASSERT_TRUE(r.proven_ulps.has_value()) << r.region;
        EXPECT_LE(*r.bound_ulps, *r.proven_ulps) << r.region;
        ASSERT_TRUE(r.re && r.im);
        EXPECT_LE(subrf_accuracy::ctansf_error_at(f(*r.re), f(*r.im)), *r.proven_ulps) << r.region;
        EXPECT_FALSE(subrf_accuracy::proof_domain_of(r.region).empty()) << r.region;
    }
    EXPECT_GT(rows, 0);
}

// A small search's best points, each against its region's proven bound.
TEST(Prove, TheSearchsBestPointsLieBelowTheProvenBounds) {
    const auto rows = committed_bounds();
    subrf_accuracy::SearchBudget budget;
    budget.starts = 200;
    budget.a_sweep_half_width = 32;
    budget.b_sweep_half_width = 64;
    budget.b_scan_points = 512;
    budget.b_scan_every = 512;
    budget.b_targeted = 16;
    budget.a_targeted = 16;
    budget.first_period_stride = 1 << 20;
    budget.a_against_worst_b = 256;
    budget.far_a_against_worst_b_stride = 4096;
    budget.poles_per_worst_b = 16;
    budget.far_pole_stride = 1 << 12;
    budget.above_power_every = 16;
    budget.a_above_powers = 64;
    budget.line_stride = 65'537;
    budget.edge_a_stride = 1 << 14;
    budget.edge_small_a_stride = 1 << 18;
    budget.spread_far_a = 2;
    budget.worst_b_against_pool = 2;
    budget.pool_stride = 1024;
    budget.ranking_a = 8;
    budget.ranked_b = 1;
    budget.ranked_pool_stride = 1 << 17;
    budget.partial_sum_a_stride = 1 << 17;
    budget.partial_sum_small_a_stride = 1 << 20;
    int points = 0;
    for (const auto &s : subrf_accuracy::search_ctansf(budget, 4)) {
        const BoundRow *row = subrf_accuracy::find_row(rows, "_ctansf", s.region);
        ASSERT_NE(row, nullptr) << s.region;
        ASSERT_TRUE(row->proven_ulps.has_value()) << s.region;
        EXPECT_LE(s.worst_ulps, *row->proven_ulps) << s.region;
        for (const auto &[re, im] : s.best_points) {
            EXPECT_LE(subrf_accuracy::ctansf_error_at(f(re), f(im)), *row->proven_ulps) << s.region;
            ++points;
        }
    }
    EXPECT_GT(points, 100);
}

// The analysis itself, without the exact evaluation at single points, over
// small boxes around measured inputs: the searched worst of every region and
// random inputs of every domain.
// The analysis over the input's own one-float box, and the proof's exact
// evaluation at it, against the error measured there: where the true value
// lies just below a power of two these are all but reached.
// The measurement takes cosh y -+ cos x at 200 bits, within 2^-200 of it:
// where the value is far below the least subnormal its error in ulps may be
// off by 2^-51.
constexpr double MEASUREMENT_SLACK = 1e-12;

void expect_own_box_bounds(const subrf_accuracy::ProofDomain &d, const subrf_accuracy::SeriesModel &model,
                           const subrf_accuracy::ReductionFacts &facts, float a, float b, double error) {
    const float x = reduced_x(a), y = d.line ? x : y_of(b);
    EXPECT_LE(error, subrf_accuracy::analysed_bound(d, model, facts, x, x, y, y) + MEASUREMENT_SLACK)
        << d.name << ", own box: " << a << " + " << b << "i";
    EXPECT_LE(error, subrf_accuracy::point_bound(model, facts, x, y) + MEASUREMENT_SLACK)
        << d.name << ", at the point: " << a << " + " << b << "i";
}

TEST(Prove, TheAnalysisBoundsTheMeasuredErrorAroundEachInput) {
    const auto rows = committed_bounds();
    const auto facts = facts_of(rows);
    const auto model = subrf_accuracy::ctansf_series_model();
    const auto domains = subrf_accuracy::proof_domains(facts);
    auto check = [&](const subrf_accuracy::ProofDomain &d, float a, float b) {
        const float x = reduced_x(a), y = d.line ? x : y_of(b);
        auto around = [](float v, int floats) {
            const std::int64_t lo = std::max<std::int64_t>(0, std::int64_t{bits(v)} - floats);
            return std::pair{f(static_cast<std::uint32_t>(lo)), f(bits(v) + static_cast<std::uint32_t>(floats))};
        };
        const auto [x_lo, x_hi] = around(x, 8);
        const auto [y_lo, y_hi] = d.line ? std::pair{x_lo, x_hi} : around(y, 8);
        const double bound = subrf_accuracy::analysed_bound(d, model, facts, x_lo, x_hi, y_lo, y_hi);
        const double error = subrf_accuracy::ctansf_error_at(a, d.line ? x * 0.5f : b);
        EXPECT_LE(error, bound) << d.name << ": " << a << " + " << b << "i";
        expect_own_box_bounds(d, model, facts, a, b, error);
    };
    for (const BoundRow &r : rows) {
        if (!measured_ctansf_row(r)) continue;
        const auto *d = domain_named(domains, subrf_accuracy::proof_domain_of(r.region));
        ASSERT_NE(d, nullptr) << r.region;
        check(*d, f(*r.re), f(*r.im));
    }
    std::mt19937_64 g(23);
    for (const auto &d : domains) {
        std::uniform_real_distribution<float> b_in(0.5f * d.y_lo, 0.5f * d.y_hi);
        for (int i = 0; i < 200; ++i) {
            float a = random_a(g);
            if (d.name == "near the poles")  // a next to (k + 1/2) pi
                a = static_cast<float>((std::floor(a / 3.14159265) + 0.5) * 3.14159265 +
                                       std::uniform_real_distribution<double>(-0.07, 0.07)(g));
            if (reduced_x(a) > d.x_max) continue;
            check(d, a, b_in(g));
        }
    }
}

// Inputs whose true value F = cosh y - cos x* lies just below a power of
// two, where the unit halves and every error counts double, in every
// domain: for seeded a, the floats of b just below each power of two that
// the domain's y reaches, the worst of each window kept; on the line, the
// floats of a. Each is held against the analysis over boxes around it, its
// own box and the exact evaluation at it.
constexpr int WINDOW_BELOW = 24;  // floats on the side where F is below the power
constexpr int WINDOW_ABOVE = 4;

struct Measured {
    float a, b;
    double error;
};

// The worst of the floats of b (or, on the line, of a) around v.
Measured worst_of_window(const subrf_accuracy::ProofDomain &d, float a, float b) {
    Measured worst{a, b, -1.0};
    for (int i = -WINDOW_BELOW; i <= WINDOW_ABOVE; ++i) {
        Measured m{a, b, 0.0};
        if (d.line) {
            m.a = f(bits(a) + static_cast<std::uint32_t>(i));
            m.b = 0.5f * reduced_x(m.a);
            if (reduced_x(m.a) > d.x_max) continue;
        } else {
            m.b = f(bits(b) + static_cast<std::uint32_t>(i));
            if (y_of(m.b) < d.y_lo || y_of(m.b) > d.y_hi) continue;
        }
        m.error = subrf_accuracy::ctansf_error_at(m.a, m.b);
        if (m.error > worst.error) worst = m;
    }
    return worst;
}

std::vector<Measured> below_powers_of_two(const subrf_accuracy::ProofDomain &d, std::mt19937_64 &g) {
    constexpr double PI = 3.14159265358979323846;
    std::vector<Measured> out;
    if (d.line) {
        // cosh x - cos x = 2^k at x_k; 2a = m pi + x_k for a few multiples m.
        for (int k = -40; k <= 1; ++k) {
            double lo = 0.0, hi = 2.0;
            for (int i = 0; i < 80; ++i) {
                const double mid = 0.5 * (lo + hi);
                (std::cosh(mid) - std::cos(mid) < std::ldexp(1.0, k) ? lo : hi) = mid;
            }
            if (lo > static_cast<double>(d.x_max)) break;
            for (double m : {0.0, 1.0, 2.0, 1'000'003.0}) {
                const auto a = static_cast<float>(0.5 * (m * PI + lo));
                if (reduced_x(a) <= d.x_max) out.push_back(worst_of_window(d, a, 0.5f * reduced_x(a)));
            }
        }
        return out;
    }
    const bool pole = d.name == "near the poles";
    for (int i = 0; i < 4; ++i) {
        float a = f(static_cast<std::uint32_t>(g() % 0x4B00'0001u));
        if (i == 0) a = std::uniform_real_distribution<float>(0.0f, 3.14f)(g);
        if (pole)
            a = static_cast<float>((std::floor(a / PI) + 0.5) * PI +
                                   std::uniform_real_distribution<double>(-0.07, 0.07)(g));
        if (reduced_x(a) > d.x_max) continue;
        const float x0 = std::fabs(a + a);
        const auto t = subrf_accuracy::minus_multiple_of_pi(x0, subrf_accuracy::multiple_of(x0));
        const double cosine = std::cos(t.hi) - std::sin(t.hi) * t.lo;
        const double lowest = std::cosh(static_cast<double>(d.y_lo)) - cosine;
        const double highest = std::cosh(static_cast<double>(d.y_hi)) - cosine;
        const int top = std::ilogb(highest);
        for (int k = std::max(top - 24, std::ilogb(std::max(lowest, 0x1p-149))); k <= top; ++k) {
            const double target = std::ldexp(1.0, k) + cosine;
            if (target < 1.0) continue;
            out.push_back(worst_of_window(d, a, static_cast<float>(0.5 * std::acosh(target))));
        }
    }
    return out;
}

TEST(Prove, TheAnalysisHoldsWhereTheTrueValueLiesJustBelowAPowerOfTwo) {
    const auto rows = committed_bounds();
    const auto facts = facts_of(rows);
    const auto model = subrf_accuracy::ctansf_series_model();
    std::mt19937_64 g(29);
    int inputs = 0;
    for (const auto &d : subrf_accuracy::proof_domains(facts)) {
        for (const Measured &m : below_powers_of_two(d, g)) {
            if (m.error < 0.0) continue;
            ++inputs;
            expect_own_box_bounds(d, model, facts, m.a, m.b, m.error);
            // A box of a few floats either way.
            const float x = reduced_x(m.a), y = d.line ? x : y_of(m.b);
            const float x_lo = f(bits(x) - 4), x_hi = f(bits(x) + 4);
            const float y_lo = d.line ? x_lo : std::max(d.y_lo, f(bits(y) - 4));
            const float y_hi = d.line ? x_hi : std::min(d.y_hi, f(bits(y) + 4));
            EXPECT_LE(m.error, subrf_accuracy::analysed_bound(d, model, facts, x_lo, x_hi, y_lo, y_hi))
                << d.name << ", box of 9 floats: " << m.a << " + " << m.b << "i";
        }
    }
    EXPECT_GT(inputs, 300);
}

// Inputs where the reduction carries the value across a power of two: the
// reduced float x gives cosh y - cos x at or above 2^k while the true x*
// gives a value below it, so that the unit is half the one at x. A bound
// that took its unit at x, and not at the lowest x* the reduction allows,
// would be half of what it must be there. For seeded a with a nonzero
// multiple, the floats of b around each power of two the domain's y
// reaches, every one that straddles kept.
struct Straddling {
    float a, b;
};

std::vector<Straddling> straddling_a_power_of_two(const subrf_accuracy::ProofDomain &d, std::mt19937_64 &g) {
    constexpr double PI = 3.14159265358979323846;
    constexpr int WINDOW = 64;  // floats of b either side of the power
    std::vector<Straddling> out;
    const bool pole = d.name == "near the poles";
    for (int i = 0; i < 64; ++i) {
        float a = f(static_cast<std::uint32_t>(g() % 0x4B00'0001u));
        if (pole)
            a = static_cast<float>((std::floor(a / PI) + 0.5) * PI +
                                   std::uniform_real_distribution<double>(-0.07, 0.07)(g));
        const float t = std::fabs(a + a), x = reduced_x(a);
        if (x > d.x_max || x == t) continue;
        const auto r = subrf_accuracy::minus_multiple_of_pi(t, subrf_accuracy::multiple_of(t));
        const double cos_true = std::cos(r.hi) - std::sin(r.hi) * r.lo;  // cos is even: the sign plays no part
        const double cos_float = std::cos(static_cast<double>(x));
        if (!(cos_true > cos_float)) continue;  // the value at x* is then the smaller
        const double lowest = std::cosh(static_cast<double>(d.y_lo)) - cos_true;
        const double highest = std::cosh(static_cast<double>(d.y_hi)) - cos_true;
        for (int k = std::ilogb(std::max(lowest, 0x1p-149)); k <= std::ilogb(highest); ++k) {
            const double power = std::ldexp(1.0, k);
            if (power + cos_true < 1.0) continue;
            const auto b0 = static_cast<float>(0.5 * std::acosh(power + cos_true));
            for (int j = -WINDOW; j <= WINDOW; ++j) {
                const float b = f(bits(b0) + static_cast<std::uint32_t>(j));
                const double y = static_cast<double>(y_of(b));
                if (y < static_cast<double>(d.y_lo) || y > static_cast<double>(d.y_hi)) continue;
                if (std::cosh(y) - cos_true < power && std::cosh(y) - cos_float >= power) out.push_back({a, b});
            }
        }
    }
    return out;
}

TEST(Prove, TheUnitIsTakenBelowTheTrueValueWhereTheReductionCrossesAPowerOfTwo) {
    const auto rows = committed_bounds();
    const auto facts = facts_of(rows);
    const auto model = subrf_accuracy::ctansf_series_model();
    std::mt19937_64 g(31);
    int inputs = 0;
    double closest = 0.0;  // the largest error / bound
    for (const auto &d : subrf_accuracy::proof_domains(facts)) {
        if (d.line) continue;
        for (const auto &[a, b] : straddling_a_power_of_two(d, g)) {
            ++inputs;
            const double error = subrf_accuracy::ctansf_error_at(a, b);
            expect_own_box_bounds(d, model, facts, a, b, error);
            const float x = reduced_x(a), y = y_of(b);
            closest = std::max(closest, error / subrf_accuracy::point_bound(model, facts, x, y));
        }
    }
    EXPECT_GT(inputs, 50);
    // Some input comes near its bound, so that a bound of half as much fails.
    EXPECT_GT(closest, 0.55);
}

// The loop's own roundings of the terms, measured exactly at one (x, y) over
// the terms summed at a stop, each in the function's units: the divisions
// by the factorials (the remainder numerator - fact * q of two floats is a
// double) and the numerators' sums and differences of the two powers (the
// rounded numerator less the larger power is exact, Sterbenz; the smaller
// power taken from that is rounded once, 2^-53 relative); and each partial
// sum's fl(s + t) - (s + t), index n for the sum that adds term n (s + t is
// a double and its two-sum remainder; the float less the double is exact,
// Sterbenz, and the remainder taken from that is rounded once).
struct LoopRoundings {
    double divisions = 0.0;
    double additions = 0.0;
    double signed_divisions = 0.0;  // the sum of quotient - numerator / fact
    std::array<double, 18> sums{};
};
LoopRoundings loop_roundings(const subrf_accuracy::SeriesModel &model, float x, float y, int terms) {
    const float X = x * x, Y = y * y;
    float xp = 1.0f, yp = 1.0f, fact = 1.0f, partial = 0.0f;
    std::size_t step = 0;
    LoopRoundings made;
    for (int n = 1; n <= terms; ++n) {
        fact = fact * model.factorial_steps[step++];
        fact = fact * model.factorial_steps[step++];
        xp = xp * X;
        yp = yp * Y;
        const bool sum = n % 2 == 1;
        const float numerator = sum ? yp + xp : yp - xp;
        const float q = numerator / fact;
        const double remainder = static_cast<double>(numerator) - static_cast<double>(fact) * static_cast<double>(q);
        made.divisions += std::fabs(remainder) / static_cast<double>(fact);
        made.signed_divisions -= remainder / static_cast<double>(fact);
        // numerator - (yp +- xp), the larger power taken first.
        const double signed_x = sum ? static_cast<double>(xp) : -static_cast<double>(xp);
        const double larger = yp >= xp ? static_cast<double>(yp) : signed_x;
        const double smaller = yp >= xp ? signed_x : static_cast<double>(yp);
        made.additions += std::fabs((static_cast<double>(numerator) - larger) - smaller) / static_cast<double>(fact);
        const double s = partial, t = q;
        const double whole = s + t, t_part = whole - s;
        const double tail = (s - (whole - t_part)) + (t - t_part);  // s + t = whole + tail
        partial = partial + q;
        made.sums[static_cast<std::size_t>(n)] = (static_cast<double>(partial) - whole) - tail;
    }
    return made;
}

// At each input the analysis over its own box charges the loop's roundings
// at least what the loop makes there, over the terms summed at the stop
// that gives the bound: the worst input of every region and random ones in
// every domain. Their shares of a bound are small against the sums' and
// the powers' roundings, so that no measured error can see one dropped;
// this does. Returns the largest made / charged.
double largest_share_of_charge(double LoopRoundings::*made_share, double subrf_accuracy::AnalysedShares::*charged_share) {
    const auto rows = committed_bounds();
    const auto facts = facts_of(rows);
    const auto model = subrf_accuracy::ctansf_series_model();
    const auto domains = subrf_accuracy::proof_domains(facts);
    int inputs = 0;
    double closest = 0.0;
    auto check = [&](const subrf_accuracy::ProofDomain &d, float a, float b) {
        const float x = reduced_x(a), y = d.line ? x : y_of(b);
        const auto shares = subrf_accuracy::analysed_shares(d, model, facts, x, x, y, y);
        const double made = loop_roundings(model, x, y, shares.stop_terms).*made_share;
        const double charged = shares.*charged_share;
        // The measurement's one rounding, 2^-53 relative a term.
        EXPECT_LE(made, charged * (1.0 + 0x1p-40)) << d.name << ": " << a << " + " << b << "i";
        if (made > 0.0) {
            ++inputs;
            closest = std::max(closest, made / charged);
        }
    };
    for (const BoundRow &r : rows) {
        if (!measured_ctansf_row(r)) continue;
        const auto *d = domain_named(domains, subrf_accuracy::proof_domain_of(r.region));
        EXPECT_NE(d, nullptr) << r.region;
        if (d != nullptr) check(*d, f(*r.re), f(*r.im));
    }
    std::mt19937_64 g(37);
    for (const auto &d : domains) {
        std::uniform_real_distribution<float> b_in(0.5f * d.y_lo, 0.5f * d.y_hi);
        for (int i = 0; i < 100; ++i) {
            const float a = random_a(g);
            if (reduced_x(a) <= d.x_max) check(d, a, b_in(g));
        }
    }
    EXPECT_GT(inputs, 1000);
    return closest;
}

TEST(Prove, TheDivisionsRoundingsAreChargedAtLeastWhatTheLoopMakes) {
    // Some input's divisions come near their charge, so that a charge of
    // half as much fails.
    EXPECT_GT(largest_share_of_charge(&LoopRoundings::divisions, &subrf_accuracy::AnalysedShares::divisions), 0.55);
}

// Where the quotients are known floats the analysis takes their errors
// with their signs: the loop's signed sum of the divisions' errors lies in
// the analysis's enclosure of it, at each input of every domain, and with
// the signs turned over it would not.
TEST(Prove, TheDivisionsSignedErrorsLieInTheAnalysisEnclosure) {
    const auto rows = committed_bounds();
    const auto facts = facts_of(rows);
    const auto model = subrf_accuracy::ctansf_series_model();
    int inputs = 0, signs_matter = 0;
    std::mt19937_64 g(41);
    for (const auto &d : subrf_accuracy::proof_domains(facts)) {
        std::uniform_real_distribution<float> b_in(0.5f * d.y_lo, 0.5f * d.y_hi);
        for (int i = 0; i < 100; ++i) {
            const float a = random_a(g);
            const float b = b_in(g);
            const float x = reduced_x(a), y = d.line ? x : y_of(b);
            if (x > d.x_max) continue;
            const auto shares = subrf_accuracy::analysed_shares(d, model, facts, x, x, y, y);
            const double made = loop_roundings(model, x, y, shares.stop_terms).signed_divisions;
            const double slack = shares.divisions * 0x1p-40;
            EXPECT_GE(made, shares.division_errors_lo - slack) << d.name << ": " << a << " + " << b << "i";
            EXPECT_LE(made, shares.division_errors_hi + slack) << d.name << ": " << a << " + " << b << "i";
            ++inputs;
            // Outside the enclosure turned over: -made not in [lo, hi].
            if (-made < shares.division_errors_lo - slack || -made > shares.division_errors_hi + slack) ++signs_matter;
        }
    }
    EXPECT_GT(inputs, 1000);
    EXPECT_GT(signs_matter, 100);
}

// cosh y - cos x* for the reduced x* of 2a, as 2 sinh^2(y/2) + 2 sin^2(x*/2),
// to about 2^-50 relative.
double true_value(float a, float y) {
    const float x0 = std::fabs(a + a);
    const auto t = subrf_accuracy::minus_multiple_of_pi(x0, subrf_accuracy::multiple_of(x0));
    const double half = 0.5 * t.hi;
    const double sine = std::sin(half) + std::cos(half) * 0.5 * t.lo;
    const double sh = std::sinh(0.5 * static_cast<double>(y));
    return 2.0 * sh * sh + 2.0 * sine * sine;
}

// Inputs at which a partial sum crosses the power of two above the unit's
// binade although the value lies below it, so that the sum is rounded in
// the binade above: where the cap of the binade under the power is all
// that keeps the sum's enclosure right. The cap gives the sum no more than
// the power less the rest of the series (from below), every error so far
// and the reduction's share; the loop's rounding of the sum, measured, lies
// outside what the binade under the power allows, so that a cap short of a
// term fails. Near the poles the reduced x lies a few floats above x*, and
// the reduction's share alone takes the value past 2^-8 (each input's own
// box). Where x > y the rest of the series after the third term starts
// with (y^8 - x^8)/8!, negative, and a lower bound without x's part of it
// lets the cap through (boxes of a few hundred floats, x = 2a exactly).
struct CrossingSum {
    std::uint32_t re, im;                  // the input
    std::uint32_t x_lo, x_hi, y_lo, y_hi;  // the box, bits
    std::size_t sum;                       // the sum that crosses the power
    double made;                           // the loop's fl(s + t) - (s + t) there
};
const CrossingSum CROSSING_SUMS[] = {
    {0x4870'5EC7, 0x3CC1'8E68, 0x3D99'01CA, 0x3D99'01CA, 0x3D41'8E68, 0x3D41'8E68, 2, -0x1.f74p-33},
    {0x4526'CD23, 0x3CB7'C491, 0x3D9B'FFC0, 0x3D9B'FFC0, 0x3D37'C491, 0x3D37'C491, 2, -0x1.4bp-33},
    {0x4900'ADDC, 0x3CB7'5096, 0x3D9C'21E5, 0x3D9C'21E5, 0x3D37'5096, 0x3D37'5096, 2, -0x1.c94p-33},
    {0x3ECA'8606, 0x3EA0'800A, 0x3F4A'8605, 0x3F4A'860C, 0x3F20'550F, 0x3F20'950E, 3, -0x1.39p-26},
    {0x3F0C'DE54, 0x3EEB'5453, 0x3F8C'DC35, 0x3F8C'E034, 0x3F6B'542C, 0x3F6B'742B, 3, -0x1.28p-25},
    {0x3F37'3692, 0x3F32'6598, 0x3FB7'3671, 0x3FB7'36B0, 0x3FB2'5D0D, 0x3FB2'6D0C, 3, -0x1.78p-24},
};

// The partial sums' roundings are taken with their signs, each an
// enclosure of fl(s + t) - (s + t) from the term's own enclosure; and for
// the inputs whose value lies below the power of two above the unit's
// binade, the sums that the rest of the series keeps below that power are
// taken in the binade under it. At each input's own box the loop's
// rounding of each sum lies in its enclosures: where the true value lies
// just below a power of two (where sums cross it, so that taking those in
// the binade under it fails) and at random inputs (where the signs turned
// over fail); and over the boxes of the crossing sums above.
TEST(Prove, TheSumsRoundingsLieInTheAnalysisEnclosures) {
    const auto rows = committed_bounds();
    const auto facts = facts_of(rows);
    const auto model = subrf_accuracy::ctansf_series_model();
    int sums = 0, turned_over_fails = 0, crossing = 0;
    // The enclosures over the box [x_lo, x_hi] x [y_lo, y_hi], at one of its
    // inputs; returns whether its value lies below top.
    auto check_box = [&](const subrf_accuracy::ProofDomain &d, float a, float b, float x_lo, float x_hi, float y_lo,
                         float y_hi) {
        const float x = reduced_x(a), y = d.line ? x : y_of(b);
        const auto shares = subrf_accuracy::analysed_shares(d, model, facts, x_lo, x_hi, y_lo, y_hi);
        const auto made = loop_roundings(model, x, y, shares.stop_terms);
        const double value = true_value(a, y);
        const bool below = shares.top > 0.0 && value < shares.top * (1.0 - 1e-12);
        for (std::size_t n = 2; n <= static_cast<std::size_t>(shares.stop_terms); ++n) {
            const double m = made.sums[n], slack = std::fabs(m) * 0x1p-40;
            EXPECT_GE(m, shares.sums_lo[n] - slack) << d.name << ": " << a << " + " << b << "i, sum " << n;
            EXPECT_LE(m, shares.sums_hi[n] + slack) << d.name << ": " << a << " + " << b << "i, sum " << n;
            if (below) {
                EXPECT_GE(m, shares.sums_below_lo[n] - slack) << d.name << ": " << a << " + " << b << "i, sum " << n;
                EXPECT_LE(m, shares.sums_below_hi[n] + slack) << d.name << ": " << a << " + " << b << "i, sum " << n;
                // Rounded in top's binade or above, with the value below.
                if (std::fabs(m) > shares.top * 0x1p-25) ++crossing;
            }
            ++sums;
            if (-m < shares.sums_lo[n] - slack || -m > shares.sums_hi[n] + slack) ++turned_over_fails;
        }
        return below;
    };
    auto check = [&](const subrf_accuracy::ProofDomain &d, float a, float b) {
        const float x = reduced_x(a), y = d.line ? x : y_of(b);
        if (x <= d.x_max) check_box(d, a, b, x, x, y, y);
    };
    const auto domains = subrf_accuracy::proof_domains(facts);
    for (const CrossingSum &c : CROSSING_SUMS) {
        const float a = f(c.re), b = f(c.im);
        const auto *d = domain_named(domains, subrf_accuracy::proof_domain_of(subrf_accuracy::ctansf_region_of(a, b)));
        ASSERT_NE(d, nullptr) << a << " + " << b << "i";
        const float x = reduced_x(a), y = y_of(b);
        ASSERT_TRUE(f(c.x_lo) <= x && x <= f(c.x_hi) && f(c.y_lo) <= y && y <= f(c.y_hi)) << a << " + " << b << "i";
        EXPECT_EQ(loop_roundings(model, x, y, static_cast<int>(c.sum)).sums[c.sum], c.made) << a << " + " << b << "i";
        EXPECT_TRUE(check_box(*d, a, b, f(c.x_lo), f(c.x_hi), f(c.y_lo), f(c.y_hi))) << a << " + " << b << "i";
    }
    std::mt19937_64 g(43);
    for (const auto &d : domains) {
        for (const Measured &m : below_powers_of_two(d, g))
            if (m.error >= 0.0) check(d, m.a, m.b);
        // With a below 0.75 (x = 2a, exactly), x steps the value through
        // the last ulps below a power of two by a tenth of an ulp or less.
        std::uniform_real_distribution<float> y_in(d.y_lo, d.y_hi);
        for (int i = 0; i < 8 && !d.line; ++i) {
            const double y = static_cast<double>(y_of(0.5f * y_in(g)));
            const int k = std::ilogb(std::cosh(y) - 0.07);
            const double cosine = std::cosh(y) - std::ldexp(1.0, k);
            if (!(cosine < 1.0) || !(std::acos(cosine) < std::min(1.5, static_cast<double>(d.x_max)))) continue;
            const auto a = static_cast<float>(0.5 * std::acos(cosine));
            for (int j = -64; j <= 4; ++j)
                check(d, f(bits(a) + static_cast<std::uint32_t>(j)), static_cast<float>(0.5 * y));
        }
        std::uniform_real_distribution<float> b_in(0.5f * d.y_lo, 0.5f * d.y_hi);
        for (int i = 0; i < 100; ++i) {
            const float a = random_a(g);
            const float b = b_in(g);
            check(d, a, d.line ? 0.5f * reduced_x(a) : b);
        }
    }
    EXPECT_GT(sums, 10000);
    EXPECT_GT(turned_over_fails, 1000);
    EXPECT_GT(crossing, 10);
}

// The numerators' charge is the smaller of half an ulp and the smaller
// power: where one power is below half an ulp of the other the loop's
// rounding is that power itself, so a charge of half as much fails.
TEST(Prove, TheNumeratorsRoundingsAreChargedAtLeastWhatTheLoopMakes) {
    EXPECT_GT(largest_share_of_charge(&LoopRoundings::additions, &subrf_accuracy::AnalysedShares::additions), 0.55);
}

// Planted changes: a later stop and a wrong factorial step each make the
// model differ from the routine, and move the proven bound of a band.
TEST(Prove, PlantedChangesToTheLoopMoveTheBound) {
    const auto rows = committed_bounds();
    const auto facts = facts_of(rows);
    const auto domains = subrf_accuracy::proof_domains(facts);
    const auto *band = domain_named(domains, "1 < |b| <= 1.25");
    ASSERT_NE(band, nullptr);
    subrf_accuracy::ProofBudget budget;
    budget.coarseness = 12;
    const auto routine = subrf_accuracy::ctansf_series_model();
    const double proven = subrf_accuracy::prove_domain(*band, routine, facts, budget, 4).bound_ulps;

    auto earlier_stop = routine;
    earlier_stop.stop_midpoint *= 256;  // a tolerance of 7.7e-6 for 3.0e-8
    auto wrong_step = routine;
    wrong_step.factorial_steps[13] = 28.0f;  // 2 * 14! for 14!
    for (const auto *planted : {&earlier_stop, &wrong_step}) {
        bool differs = false;
        for (float b = 0.5f; b < 1.25f && !differs; b += 0.01f)
            differs = bits(subrf_accuracy::series_of_model(*planted, reduced_x(0.65f), y_of(b))) !=
                      bits(_ctansf(std::complex<float>(0.65f, b)));
        EXPECT_TRUE(differs);
        const double moved = subrf_accuracy::prove_domain(*band, *planted, facts, budget, 4).bound_ulps;
        EXPECT_GT(moved, proven + 0.5);
    }
}

}  // namespace
