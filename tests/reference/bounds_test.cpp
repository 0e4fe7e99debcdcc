// SPDX-License-Identifier: MIT
// The stated accuracy (accuracy/bounds.tsv) against the library as built
// today: each row's worst input must still give the row's error, in the
// row's region. A change that moves any of those results fails here until
// the bounds are measured again ('subrf_accuracy bounds').
#include "bounds.h"
#include "committed_bounds.h"
#include "screening.h"

#include <gtest/gtest.h>
#include <subrf.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace {

using subrf_accuracy::BoundRow;


std::string describe(const BoundRow &r) { return r.routine + " " + r.region; }

TEST(Bounds, EveryStatedWorstInputGivesItsStatedError) {
    const auto rows = committed_bounds();
    ASSERT_FALSE(rows.empty());
    for (const BoundRow &r : rows) {
        if (!r.bound_ulps) continue;
        ASSERT_TRUE(r.re.has_value()) << describe(r);
        const float re = std::bit_cast<float>(*r.re);
        const float im = r.im ? std::bit_cast<float>(*r.im) : 0.0f;
        // The file keeps six decimals.
        EXPECT_NEAR(subrf_accuracy::error_at(r.routine, re, im), *r.bound_ulps, 5.1e-7) << describe(r);
        EXPECT_EQ(subrf_accuracy::region_of(r.routine, re, im), r.region) << describe(r);
    }
}

// The regions of the two one-argument routines hold every float once, so
// their counts are exact.
TEST(Bounds, EveryFloatIsCountedOnceForTheOneArgumentRoutines) {
    std::map<std::string, std::uint64_t> floats;
    for (const BoundRow &r : committed_bounds())
        if (r.method == "every float") floats[r.routine] += r.count;
    EXPECT_EQ(floats["_redupif"], std::uint64_t{1} << 32);
    EXPECT_EQ(floats["_cchshf"], std::uint64_t{1} << 32);
    // The line, one float of b for each a from 0 to 2^23, in one parity or
    // the other.
    EXPECT_EQ(floats["_ctansf"], std::uint64_t{0x4B00'0000} + 1);
}

// Every region the lookup can name has a row, and inputs land where the
// README says they do.
struct RegionCase {
    std::uint32_t re;
    std::uint32_t im;
    const char *region;
};
const RegionCase CTANSF_REGIONS[] = {
    {0x3F73'362E, 0x4046'CB97, "odd multiple, 3 < |b| <= 3.25"},  // 0.950045466 + 3.10617614i
    {0xBF73'362E, 0xC046'CB97, "odd multiple, 3 < |b| <= 3.25"},  // signs play no part
    {0x3E4C'CCCD, 0x3E99'999A, "even multiple, 0.25 < |b| <= 0.5"},  // 0.2 + 0.3i
    {0x3E4C'CCCD, 0x3E4C'CCCD, "even multiple, on the line |2b| = |x|"},  // 0.2 + 0.2i
    {0x3FC9'0FDB, 0x3C23'D70A, "near the pole at pi/2, |a - pi/2| <= 0.07, |b| <= 0.3"},  // pi/2 + 0.01i
    {0x40FB'53D1, 0x0000'0000, "near the poles (k + 1/2) pi, 1 <= k <= 999, |b| <= 0.3"},  // 2.5 pi
    // |2a| = 2^24 is within reach, and its multiple, 5340354, even.
    {0x4B00'0000, 0x3F80'0000, "even multiple, 0.75 < |b| <= 1"},
    {0x4B00'0001, 0x3F80'0000, "beyond the reduction, |2a| > 2^24 (no accuracy)"},
    {0x0000'0000, 0x40D9'799A, "even multiple, 6.75 < |b| <= 6.79609394"},
    {0x0000'0000, 0x40D9'799B, "|b| >= 6.79609442: +inf"},
    {0x7F80'0000, 0x3F80'0000, "infinite real part: NaN"},
    {0x3F80'0000, 0x7FC0'0000, "NaN in either part: NaN"},
};

TEST(Bounds, CtansfInputsFallInTheirRegions) {
    const auto rows = committed_bounds();
    for (const RegionCase &c : CTANSF_REGIONS) {
        const std::string region =
            subrf_accuracy::ctansf_region_of(std::bit_cast<float>(c.re), std::bit_cast<float>(c.im));
        EXPECT_EQ(region, c.region) << std::hex << c.re << " " << c.im;
        EXPECT_NE(subrf_accuracy::find_row(rows, "_ctansf", region), nullptr) << region;
    }
}

// Every region's blocks come from one counter, whichever thread is free:
// the report must not depend on which thread took which block. Every
// 997th float of each region, on one thread and on several.
TEST(Bounds, EveryFloatIsTheSameWhateverTheThreadCount) {
    constexpr std::uint32_t STRIDE = 997;
    const auto one = subrf_accuracy::exhaustive_one_argument(1, {}, STRIDE);
    for (unsigned threads : {3u, 8u}) {
        const auto several = subrf_accuracy::exhaustive_one_argument(threads, {}, STRIDE);
        ASSERT_EQ(one.size(), several.size());
        for (std::size_t i = 0; i < one.size(); ++i) {
            EXPECT_EQ(one[i].region, several[i].region);
            EXPECT_EQ(one[i].floats, several[i].floats) << one[i].region;
            EXPECT_EQ(one[i].worst_x, several[i].worst_x) << one[i].region;
            EXPECT_EQ(one[i].worst_ulps, several[i].worst_ulps) << one[i].region;
            EXPECT_EQ(one[i].not_correctly_rounded, several[i].not_correctly_rounded) << one[i].region;
            EXPECT_EQ(one[i].beyond_half_pi, several[i].beyond_half_pi) << one[i].region;
            EXPECT_EQ(one[i].decided_by_mpfr, several[i].decided_by_mpfr) << one[i].region;
        }
    }
    // Each routine's regions hold the strided floats once: both signs of
    // every magnitude at the stride within each region.
    std::uint64_t redupif_floats = 0;
    for (const auto &r : one) {
        EXPECT_GT(r.floats, 0u) << r.region;
        if (r.routine == "_redupif") redupif_floats += r.floats;
    }
    EXPECT_GT(redupif_floats, 2 * (std::uint64_t{0x7FFF'FFFF} / STRIDE));
}

// A budget small enough for a test, every part of the search still run.
subrf_accuracy::SearchBudget small_budget() {
    subrf_accuracy::SearchBudget budget;
    budget.starts = 300;
    budget.a_sweep_half_width = 64;
    budget.b_sweep_half_width = 256;
    budget.b_scan_points = 1024;
    budget.b_scan_every = 1024;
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
    budget.edge_a_stride = 4096;
    budget.edge_small_a_stride = 1 << 16;
    budget.spread_far_a = 4;
    budget.worst_b_against_pool = 4;
    budget.pool_stride = 512;
    budget.ranking_a = 8;
    budget.ranked_b = 2;
    budget.ranked_pool_stride = 1 << 16;
    budget.partial_sum_a_stride = 1 << 16;
    budget.partial_sum_small_a_stride = 1 << 20;
    return budget;
}

// The committed search's figure with half its budget, beside the full
// budget's, in every searched region: within 1%, so that no region's
// figure was still rising when the search stopped, but in the regions
// docs/accuracy.md names as still rising, which must differ by more (a
// region that settles leaves the list, in the docs too). The every-float
// rows need no such figure and have none.
TEST(Bounds, EverySearchedFigureHoldsWithHalfTheBudget) {
    const std::set<std::string> still_rising = {
        "odd multiple, 0.25 < |b| <= 0.5",
        "odd multiple, 1 < |b| <= 1.25",
        "odd multiple, 1.25 < |b| <= 1.5",
        "odd multiple, 2.25 < |b| <= 2.5",
        "even multiple, 1 < |b| <= 1.25",
        "near the poles (k + 1/2) pi, 1000 <= k, |2a| <= 2^24, |b| <= 0.3",
    };
    int searched = 0;
    std::set<std::string> rising;
    for (const auto &r : committed_bounds()) {
        if (r.routine != "_ctansf" || r.method == "none") continue;
        if (r.method == "every float") {
            EXPECT_FALSE(r.half_budget_ulps.has_value()) << r.region;
            continue;
        }
        ASSERT_TRUE(r.half_budget_ulps && r.bound_ulps) << r.region;
        ++searched;
        if (std::fabs(*r.half_budget_ulps - *r.bound_ulps) > 0.01 * *r.bound_ulps) rising.insert(r.region);
    }
    EXPECT_EQ(rising, still_rising);
    EXPECT_GT(searched, 0);
}

// Half a budget halves every count and doubles every stride, so that each
// part of the search does half its work; the lines, every float of which is
// tried, are left out, and a stride that would overflow stays.
TEST(Bounds, HalfABudgetHalvesEveryPart) {
    const subrf_accuracy::SearchBudget full;
    const auto half = full.halved();
    const struct {
        const char *part;
        std::uint64_t full, half;
    } counts[] = {
        {"starts", full.starts, half.starts * 2},
        {"a sweep", full.a_sweep_half_width, half.a_sweep_half_width * 2},
        {"b sweep", full.b_sweep_half_width, half.b_sweep_half_width * 2},
        {"b scan", full.b_scan_points, half.b_scan_points * 2},
        {"b scan every", full.b_scan_every, half.b_scan_every * 2},
        {"b targeted", full.b_targeted, half.b_targeted * 2},
        {"a targeted", full.a_targeted, half.a_targeted * 2},
        {"a against worst b", full.a_against_worst_b, half.a_against_worst_b * 2},
        {"poles per worst b", full.poles_per_worst_b, half.poles_per_worst_b * 2},
        {"above power every", full.above_power_every, half.above_power_every * 2},
        {"a above powers", full.a_above_powers, half.a_above_powers * 2},
        {"spread far a", full.spread_far_a, half.spread_far_a * 2},
        {"worst b against pool", full.worst_b_against_pool, half.worst_b_against_pool * 2},
        {"ranking a", full.ranking_a, half.ranking_a * 2},
        {"ranked b", full.ranked_b, half.ranked_b * 2},
        // Strides the other way round.
        {"first period stride", full.first_period_stride * 2, half.first_period_stride},
        {"far a stride", full.far_a_against_worst_b_stride * 2, half.far_a_against_worst_b_stride},
        {"far pole stride", full.far_pole_stride * 2, half.far_pole_stride},
        {"edge a stride", full.edge_a_stride * 2, half.edge_a_stride},
        {"edge small a stride", full.edge_small_a_stride * 2, half.edge_small_a_stride},
        {"pool stride", full.pool_stride * 2, half.pool_stride},
        {"ranked pool stride", full.ranked_pool_stride * 2, half.ranked_pool_stride},
        {"partial sum a stride", full.partial_sum_a_stride * 2, half.partial_sum_a_stride},
        {"partial sum small a stride", full.partial_sum_small_a_stride * 2, half.partial_sum_small_a_stride},
    };
    for (const auto &c : counts) EXPECT_EQ(c.full, c.half) << c.part;
    EXPECT_EQ(half.line_stride, 0u);
    EXPECT_EQ(half.seed, full.seed);
    subrf_accuracy::SearchBudget strided;
    strided.line_stride = 65'537;
    strided.edge_a_stride = 0x8000'0001u;
    EXPECT_EQ(strided.halved().line_stride, 131'074u);
    EXPECT_EQ(strided.halved().edge_a_stride, 0x8000'0001u);
}

// Every committed worst input whose true value lies at the edge of a
// binade: the edges at its a try every b of the region there, its own
// among them, and so find at least its error (screened, to a millionth).
// A window cut short on either side of a power, or a power the edges skip,
// misses some.
TEST(Bounds, TheEdgesAtAWorstInputsAReachItsError) {
    int at_edge = 0;
    for (const auto &r : committed_bounds()) {
        if (r.routine != "_ctansf" || r.method != "search" || !r.re || !r.im) continue;
        const float re = std::bit_cast<float>(*r.re), im = std::bit_cast<float>(*r.im);
        if (!subrf_accuracy::ctansf_at_edge(re, im)) continue;
        const auto edge = subrf_accuracy::ctansf_edges_at(r.region, re);
        EXPECT_GE(edge.error, *r.bound_ulps - 1e-6) << r.region;
        EXPECT_EQ(subrf_accuracy::ctansf_region_of(re, std::bit_cast<float>(edge.im)), r.region) << r.region;
        ++at_edge;
    }
    EXPECT_GT(at_edge, 0);
}

// The part of the error that depends on b alone (the roundings of y*y, of
// its powers and of the sum's late terms): each b below, in its band, ranks
// above every one of the 1024 floats of b around it at the search's 64 a,
// and against every 64th a of the region's parity from 2^20 up reaches at
// least the error beside it (measured so when the ranking was written). In
// the even band neither the worst b for 32 a spread over the reduced range
// nor their mean error there had ranked 1.44082129 among the band's first
// 64. A change to the rank that puts one of these b below a neighbour, or
// to the pool that loses the a where they reach their errors, fails here.
struct RankedCase {
    const char *region;
    std::uint32_t im;
    double reaches;
};
const RankedCase RANKED_B[] = {
    {"even multiple, 1.25 < |b| <= 1.5", 0x3FB8'6CD5, 5.8800},  // 1.44082129
    {"odd multiple, 1.25 < |b| <= 1.5", 0x3FB8'6CD5, 5.7245},
    {"odd multiple, 2.25 < |b| <= 2.5", 0x401A'E9CB, 6.9851},  // 2.42053008
};
constexpr int RANK_NEIGHBOURS = 512;  // floats of b each side
constexpr std::uint32_t RANKING_A = 64;
constexpr std::uint32_t RANKED_STRIDE = 64;

TEST(Bounds, TheBOfHighestRankStandOutAndReachTheirErrors) {
    for (const RankedCase &c : RANKED_B) {
        const double rank = subrf_accuracy::ctansf_rank_of_b(c.region, std::bit_cast<float>(c.im), RANKING_A);
        for (int d = -RANK_NEIGHBOURS; d <= RANK_NEIGHBOURS; ++d) {
            if (d == 0) continue;
            const auto b = std::bit_cast<float>(static_cast<std::uint32_t>(static_cast<std::int64_t>(c.im) + d));
            EXPECT_LT(subrf_accuracy::ctansf_rank_of_b(c.region, b, RANKING_A), rank) << c.region << " " << d;
        }
        const auto worst =
            subrf_accuracy::ctansf_against_reduction(c.region, std::bit_cast<float>(c.im), RANKED_STRIDE);
        EXPECT_GE(worst.error, c.reaches - 1e-4) << c.region;
        const float re = std::bit_cast<float>(worst.re);
        EXPECT_EQ(subrf_accuracy::ctansf_region_of(re, std::bit_cast<float>(c.im)), c.region) << c.region;
        EXPECT_NEAR(subrf_accuracy::ctansf_error_at(re, std::bit_cast<float>(c.im)), worst.error, 1e-6) << c.region;
    }
}

// The partial sums' edges at these a: the worst b they return lies in the
// region, and some partial sum of the series there, summed here again in
// long double, lies within 12 ulps below or 2 above a power of two (a
// halving that runs the wrong way, or a walk past the window, fails).
struct PartialSumCase {
    const char *region;
    std::uint32_t re;
};
const PartialSumCase PARTIAL_SUM_EDGES[] = {
    {"even multiple, |b| <= 0.25", 0x3F40'0000},        // 0.75: x = 1.5 above y, the sums overshoot
    {"odd multiple, 1.25 < |b| <= 1.5", 0x4000'0000},   // 2: multiple 1
    {"odd multiple, 2.25 < |b| <= 2.5", 0x4A70'0000},   // 3932160
    {"even multiple, 6.5 < |b| <= 6.75", 0x3EA4'0000},  // 0.3203125
    {"near the pole at pi/2, |a - pi/2| <= 0.07, |b| <= 0.3", 0x3FCB'8500},
};

constexpr long double PI_LONG = 3.14159265358979323846264338327950288L;

bool some_partial_sum_at_a_power(float re, float im) {
    const float twice = std::fabs(re + re);
    const long double x = twice - subrf_accuracy::multiple_of(twice) * PI_LONG;
    const long double X = x * x;
    const long double y = 2.0L * std::fabs(im), Y = y * y;
    long double xp = 1, yp = 1, fact = 1, sum = 0;
    for (int m = 1; m <= 17; ++m) {
        fact *= (2.0L * m - 1) * (2.0L * m);
        xp *= X;
        yp *= Y;
        sum += (m % 2 == 1 ? yp + xp : yp - xp) / fact;
        const long double power = std::ldexp(1.0L, std::ilogb(sum) + 1), below = power / 2;
        // A tenth of an ulp's slack for this sum's own roundings.
        if (sum >= power * (1 - 12.1L * 0x1p-25L) || sum <= below * (1 + 2.1L * 0x1p-23L)) return true;
    }
    return false;
}

TEST(Bounds, ThePartialSumsEdgesTryBWhosePartialSumIsAtAPower) {
    for (const PartialSumCase &c : PARTIAL_SUM_EDGES) {
        const auto edge = subrf_accuracy::ctansf_partial_sum_edges_at(c.region, std::bit_cast<float>(c.re));
        ASSERT_GE(edge.error, 0.0) << c.region;
        const float re = std::bit_cast<float>(c.re), im = std::bit_cast<float>(edge.im);
        EXPECT_EQ(subrf_accuracy::ctansf_region_of(re, im), c.region) << c.region;
        EXPECT_TRUE(some_partial_sum_at_a_power(re, im)) << c.region << " " << std::hex << edge.im;
    }
}

// The full budget's search refines the half's worst point in each region
// again, so that it finds at least as much there; without that, the two
// searches' other parts differ and either may find more (at this test's
// budget, 13 regions' worst fell below the half's).
TEST(Bounds, ASearchGivenAnEarlierOneFindsAtLeastAsMuch) {
    const auto budget = small_budget();
    const auto earlier = subrf_accuracy::search_ctansf(budget.halved(), 4);
    const auto later = subrf_accuracy::search_ctansf(budget, 4, {}, &earlier);
    ASSERT_EQ(earlier.size(), later.size());
    for (std::size_t i = 0; i < later.size(); ++i) {
        if (later[i].every_float) continue;
        EXPECT_GE(later[i].worst_ulps, earlier[i].worst_ulps - 1e-6) << later[i].region;
    }
}

// The search's report depends on its budget alone.
TEST(Bounds, SearchIsTheSameWhateverTheThreadCount) {
    const auto budget = small_budget();
    const auto one = subrf_accuracy::search_ctansf(budget, 1);
    const auto several = subrf_accuracy::search_ctansf(budget, 4);
    ASSERT_EQ(one.size(), several.size());
    for (std::size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(one[i].region, several[i].region);
        EXPECT_EQ(one[i].worst_re, several[i].worst_re) << one[i].region;
        EXPECT_EQ(one[i].worst_im, several[i].worst_im) << one[i].region;
        EXPECT_EQ(one[i].worst_ulps, several[i].worst_ulps) << one[i].region;
        EXPECT_EQ(one[i].evaluations, several[i].evaluations) << one[i].region;
        EXPECT_GT(one[i].evaluations, budget.starts) << one[i].region;
    }
}

// Near the far poles the largest share of the error is the reduction's,
// and each a errs by its own amount: the a whose reduction errs most, with
// their b next to the powers of two, reach errors that as many a drawn as
// the starts draw them do not. A filter that lets the others through, or
// none, falls below.
TEST(Bounds, FarPolesAWhoseReductionErrsMostReachWhatDrawnADoNot) {
    using subrf_accuracy::FarPoleA;
    constexpr std::uint32_t STRIDE = 1024;  // some 840 a of the 860,000
    const auto sought = subrf_accuracy::search_far_poles_alone(FarPoleA::largest_reduction_error, STRIDE, 0);
    const float re = std::bit_cast<float>(sought.worst_re), im = std::bit_cast<float>(sought.worst_im);
    EXPECT_EQ(subrf_accuracy::ctansf_region_of(re, im), sought.region);
    EXPECT_GT(sought.worst_ulps, 3.9);
    for (std::uint64_t seed : {1, 2}) {
        const auto drawn = subrf_accuracy::search_far_poles_alone(FarPoleA::drawn, STRIDE, seed);
        EXPECT_GT(sought.worst_ulps, drawn.worst_ulps + 0.3) << seed;
    }
    // The search holds that part and climbs from its worst points.
    auto budget = small_budget();
    budget.far_pole_stride = STRIDE;
    const auto searched = subrf_accuracy::search_ctansf(budget, 4);
    const auto region = std::find_if(searched.begin(), searched.end(),
                                     [&](const auto &r) { return r.region == sought.region; });
    ASSERT_NE(region, searched.end());
    EXPECT_GE(region->worst_ulps, sought.worst_ulps - 1e-6);
}

}  // namespace
