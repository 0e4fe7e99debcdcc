// SPDX-License-Identifier: MIT
// The array entry points on every path this build has, each held to the
// scalar routine element by element: special values crossed with each
// other, the known cases, seeded random inputs by class, every length
// from 0 to 40 at every offset of a vector's alignment, and in place. A
// path this CPU does not run is skipped, by name.
#include "array_paths.h"
#include "cpu_features.h"
#include "cases.h"
#include "lane_crossing.h"
#include "vector_variants.h"
#include "test_support.h"

#include <subrf.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace subrf_conformance {
// A path, or a variant, by its name in the test's messages.
void PrintTo(const ArrayPath &path, std::ostream *out) { *out << path.name; }
void PrintTo(const VectorVariant &variant, std::ostream *out) { *out << variant.name; }
}  // namespace subrf_conformance

namespace {

using subrf_conformance::array_paths;
using subrf_conformance::ArrayPath;
using subrf_conformance::UsingArrayPath;
using subrf_test::bits_of;
using subrf_test::describe;
using subrf_test::float_of;
using subrf_test::SameResult;

// The special values as bits: zeros, infinities, NaNs of both signs quiet
// and signalling, the extremes of the range, where the reduction stops
// being exact and saturates, and the top of _ctansf's finite range.
constexpr std::uint32_t SPECIAL_BITS[] = {
    0x0000'0000, 0x8000'0000,  // +-0
    0x7F80'0000, 0xFF80'0000,  // +-inf
    0x7FC0'0000, 0xFFC0'0000,  // quiet NaNs
    0x7F80'0001, 0xFFA0'0000,  // signalling NaNs
    0x7F7F'FFFF, 0xFF7F'FFFF,  // +-FLT_MAX
    0x0000'0001, 0x8000'0001,  // +-the least subnormal
    0x4B80'0000, 0xCB80'0000,  // +-2^24
    0x50C9'0FDB, 0xD0C9'0FDB,  // +-2^31 pi
    0x40D9'799A, 0x40D9'799B,  // 6.79609394 and 6.79609442
    0x5015'02F9, 0xD015'02F9,  // +-1e10
    0x3F80'0000, 0x3F00'0000,  // 1 and 0.5
};

std::vector<float> special_values() {
    std::vector<float> v;
    for (std::uint32_t b : SPECIAL_BITS) v.push_back(float_of(b));
    return v;
}

// Each output element against the scalar routine at the same input.
// An array function of the routine: the entry point, or a vector variant
// a vector at a time.
using RedupifArray = std::function<void(std::span<const float>, std::span<float>)>;
using CchshfArray = std::function<void(std::span<const float>, std::span<float>, std::span<float>)>;

const RedupifArray REDUPIF_ENTRY_POINT = [](std::span<const float> x, std::span<float> r) {
    subrf_redupif_array(x.size(), x.data(), r.data());
};
const CchshfArray CCHSHF_ENTRY_POINT = [](std::span<const float> x, std::span<float> c, std::span<float> s) {
    subrf_cchshf_array(x.size(), x.data(), c.data(), s.data());
};

::testing::AssertionResult redupif_matches(std::span<const float> x, const RedupifArray &array = REDUPIF_ENTRY_POINT) {
    std::vector<float> got(x.size());
    array(x, got);
    for (std::size_t i = 0; i < x.size(); ++i) {
        auto same = SameResult(bits_of(got[i]), bits_of(_redupif(x[i])));
        if (!same) return same << " at element " << i << ", x " << describe(bits_of(x[i]));
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ctansf_matches(std::span<const std::complex<float>> z) {
    std::vector<float> got(z.size());
    subrf_ctansf_array(z.size(), reinterpret_cast<const float *>(z.data()), got.data());
    for (std::size_t i = 0; i < z.size(); ++i) {
        auto same = SameResult(bits_of(got[i]), bits_of(_ctansf(z[i])));
        if (!same)
            return same << " at element " << i << ", z " << describe(bits_of(z[i].real())) << " + i*"
                        << describe(bits_of(z[i].imag()));
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult cchshf_matches(std::span<const float> x, const CchshfArray &array = CCHSHF_ENTRY_POINT) {
    std::vector<float> got_cosh(x.size());
    std::vector<float> got_sinh(x.size());
    array(x, got_cosh, got_sinh);
    for (std::size_t i = 0; i < x.size(); ++i) {
        float c;
        float s;
        _cchshf(x[i], &c, &s);
        auto same_cosh = SameResult(bits_of(got_cosh[i]), bits_of(c));
        if (!same_cosh) return same_cosh << " (cosh) at element " << i << ", x " << describe(bits_of(x[i]));
        auto same_sinh = SameResult(bits_of(got_sinh[i]), bits_of(s));
        if (!same_sinh) return same_sinh << " (sinh) at element " << i << ", x " << describe(bits_of(x[i]));
    }
    return ::testing::AssertionSuccess();
}

// The pair's hardest cases through the array, against the cases' own bits
// (the correctly rounded values), not the scalar routine's.
void expect_hardest_cases(const CchshfArray &array = CCHSHF_ENTRY_POINT) {
    std::vector<float> x;
    for (const auto &c : subrf_conformance::hardest_cases()) x.push_back(float_of(c.x));
    std::vector<float> got_cosh(x.size());
    std::vector<float> got_sinh(x.size());
    array(x, got_cosh, got_sinh);
    std::size_t i = 0;
    for (const auto &c : subrf_conformance::hardest_cases()) {
        const subrf_conformance::CchshfPair want = subrf_conformance::cchshf_at_hardest(c);
        EXPECT_TRUE(SameResult(bits_of(got_cosh[i]), want.cosh)) << "cosh " << describe(c.x);
        EXPECT_TRUE(SameResult(bits_of(got_sinh[i]), want.sinh)) << "sinh " << describe(c.x);
        ++i;
    }
}

// An array path with the exponential's path the process takes meanwhile:
// the pair's AVX2 and AVX-512 lanes have a form on fused multiply-adds,
// taken with the fused exponential (NEON's, always), and every path's
// lanes hand the lanes they leave to the scalar routine on it. A path's own name runs on
// the separate exponential (where a static build can choose it), its name
// with "_fused" on the fused one where the CPU has FMA.
struct PathOnExponential {
    ArrayPath path;
    bool fused;
};

void PrintTo(const PathOnExponential &p, std::ostream *out) { *out << p.path.name << (p.fused ? "_fused" : ""); }

std::vector<PathOnExponential> paths_on_each_exponential() {
    std::vector<PathOnExponential> paths;
    for (const ArrayPath &p : array_paths()) paths.push_back({p, false});
    if (subrf_conformance::fused_exponential_built())
        for (const ArrayPath &p : array_paths())
            if (p.name != "scalar") paths.push_back({p, true});
    return paths;
}

class ArrayPathTest : public ::testing::TestWithParam<PathOnExponential> {
protected:
    void SetUp() override {
        const ArrayPath &path = GetParam().path;
        if (!path.runs) GTEST_SKIP() << "array path " << path.name << ": this CPU does not run it";
        exponential_.emplace(GetParam().fused);
        if (GetParam().fused && !exponential_->taken()) GTEST_SKIP() << "the fused exponential: this CPU has no FMA";
        using_path_.emplace(path.index);
    }
    void TearDown() override {
        using_path_.reset();
        exponential_.reset();
    }

private:
    std::optional<subrf_conformance::UsingExponentialPath> exponential_;
    std::optional<UsingArrayPath> using_path_;
};

TEST_P(ArrayPathTest, SpecialValuesCrossedWithEachOther) {
    const std::vector<float> s = special_values();
    EXPECT_TRUE(redupif_matches(s));
    EXPECT_TRUE(cchshf_matches(s));
    std::vector<std::complex<float>> z;
    for (float a : s)
        for (float b : s) z.emplace_back(a, b);
    EXPECT_TRUE(ctansf_matches(z));
}

// The known cases through the arrays, against their stated bits as well
// as the scalar routine's (the complex ones with each sign of each part).
TEST_P(ArrayPathTest, KnownCases) {
    std::vector<float> x;
    std::vector<float> want;
    for (const auto &c : subrf_conformance::redupif_cases()) {
        x.push_back(float_of(c.x));
        want.push_back(float_of(c.want));
    }
    EXPECT_TRUE(redupif_matches(x));
    std::vector<float> got(x.size());
    subrf_redupif_array(x.size(), x.data(), got.data());
    for (std::size_t i = 0; i < x.size(); ++i)
        EXPECT_TRUE(SameResult(bits_of(got[i]), bits_of(want[i]))) << "redupif " << describe(bits_of(x[i]));

    std::vector<std::complex<float>> z;
    want.clear();
    for (const auto &c : subrf_conformance::ctansf_cases()) {
        for (std::uint32_t signs = 0; signs < 4; ++signs) {
            z.emplace_back(float_of(c.re ^ ((signs & 1u) << 31)), float_of(c.im ^ ((signs & 2u) << 30)));
            want.push_back(float_of(c.want));
        }
    }
    EXPECT_TRUE(ctansf_matches(z));
    got.resize(z.size());
    subrf_ctansf_array(z, got);
    for (std::size_t i = 0; i < z.size(); ++i)
        EXPECT_TRUE(SameResult(bits_of(got[i]), bits_of(want[i])))
            << "ctansf " << describe(bits_of(z[i].real())) << " + i*" << describe(bits_of(z[i].imag()));

    x.clear();
    for (const auto &c : subrf_conformance::cchshf_cases()) x.push_back(float_of(c.x));
    EXPECT_TRUE(cchshf_matches(x));
}

// Where the own exponential's rounding is hardest: the lanes' polynomial
// and rounding test decide these, or send them to the scalar routine, and
// a fault in either moves some of them. Against the scalar routine and the
// cases' own bits.
TEST_P(ArrayPathTest, HardestToRoundCases) {
    if (subrf_conformance::cchshf_follows_platform()) GTEST_SKIP() << "the pair follows the platform's functions";
    std::vector<float> x;
    for (const auto &c : subrf_conformance::hardest_cases()) x.push_back(float_of(c.x));
    EXPECT_TRUE(cchshf_matches(x));
    expect_hardest_cases();
}

// Each value of the pools in every lane position beside every other: a
// lane that takes another lane's decision (a comparison, the rounding
// test, the series' stop) gives another value's verdict to some of them.
TEST_P(ArrayPathTest, PoolsInEveryLanePosition) {
    using subrf_conformance::in_every_lane;
    const int path = GetParam().path.index;
    const std::vector<float> pool = subrf_conformance::lane_pool();
    EXPECT_TRUE(redupif_matches(in_every_lane<float>(pool, pool, subrf_internal_array_path_lanes(path, "redupif"))));
    const std::vector<std::complex<float>> z_pool = subrf_conformance::complex_lane_pool();
    EXPECT_TRUE(ctansf_matches(
        in_every_lane<std::complex<float>>(z_pool, z_pool, subrf_internal_array_path_lanes(path, "ctansf"))));
    EXPECT_TRUE(cchshf_matches(subrf_conformance::cchshf_lane_inputs(subrf_internal_array_path_lanes(path, "cchshf"))));
}

// Seeded random inputs, a million a class for each routine natively; the
// build sets fewer where the tests run under an emulator, whose paths are
// the scalar loop and NEON, and where the million took most of the run.
#ifndef SUBRF_ARRAY_RANDOM_PER_CLASS
#define SUBRF_ARRAY_RANDOM_PER_CLASS 1'000'000
#endif
constexpr int RANDOM_PER_CLASS = SUBRF_ARRAY_RANDOM_PER_CLASS;

// Each class's seeded random inputs, per_class of them.
struct RandomClass {
    const char *what;
    std::vector<float> x;
};

struct DrawnClass {
    const char *what;
    std::function<float()> draw;
};

std::vector<RandomClass> draw_classes(std::span<const DrawnClass> classes, std::size_t per_class) {
    std::vector<RandomClass> drawn;
    for (const DrawnClass &c : classes) {
        drawn.push_back({c.what, std::vector<float>(per_class)});
        for (float &v : drawn.back().x) v = c.draw();
    }
    return drawn;
}

std::vector<RandomClass> random_redupif_classes(std::size_t per_class) {
    std::mt19937 source(2201);
    std::uniform_int_distribution<std::uint32_t> any_bits;
    std::uniform_real_distribution<float> moderate(-100.0f, 100.0f);
    std::uniform_real_distribution<float> wide(-0x1p26f, 0x1p26f);
    std::uniform_int_distribution<int> multiple(-1000, 1000);
    std::uniform_int_distribution<int> ulps(-4, 4);
    const DrawnClass classes[] = {
        {"any bits", [&] { return float_of(any_bits(source)); }},
        {"|x| <= 100", [&] { return moderate(source); }},
        {"|x| <= 2^26", [&] { return wide(source); }},
        // A few ulps from odd multiples of pi/2, where the quotient is
        // near one half and its rounding in float decides the multiple.
        {"beside (k + 1/2) pi",
         [&] {
             const float at = static_cast<float>((multiple(source) + 0.5) * 3.14159265358979323846);
             return float_of(bits_of(at) + static_cast<std::uint32_t>(ulps(source)));
         }},
    };
    return draw_classes(classes, per_class);
}

std::vector<RandomClass> random_cchshf_classes(std::size_t per_class) {
    std::mt19937 source(2203);
    std::uniform_int_distribution<std::uint32_t> any_bits;
    std::uniform_real_distribution<float> small(-0.5f, 0.5f);
    std::uniform_real_distribution<float> range(-90.0f, 90.0f);
    const DrawnClass classes[] = {
        {"any bits", [&] { return float_of(any_bits(source)); }},
        {"|x| <= 0.5", [&] { return small(source); }},
        {"|x| <= 90", [&] { return range(source); }},
    };
    return draw_classes(classes, per_class);
}

TEST_P(ArrayPathTest, RandomRedupifByClass) {
    for (const RandomClass &c : random_redupif_classes(RANDOM_PER_CLASS)) EXPECT_TRUE(redupif_matches(c.x)) << c.what;
}

TEST_P(ArrayPathTest, RandomCtansfByClass) {
    std::mt19937 source(2202);
    std::uniform_int_distribution<std::uint32_t> any_bits;
    std::uniform_real_distribution<float> two(-2.0f, 2.0f);
    std::uniform_real_distribution<float> eight(-8.0f, 8.0f);
    std::uniform_real_distribution<float> near_pole(-0.07f, 0.07f);
    std::uniform_real_distribution<float> small_b(-0.3f, 0.3f);
    std::uniform_real_distribution<float> reach(-0x1p23f, 0x1p23f);
    std::uniform_int_distribution<int> ulps(-2, 2);
    const float half_pi = 1.57079637f;
    const struct {
        const char *what;
        std::function<std::complex<float>()> draw;
    } classes[] = {
        {"any bits", [&] { return std::complex<float>(float_of(any_bits(source)), float_of(any_bits(source))); }},
        {"|a|, |b| <= 2", [&] { return std::complex<float>(two(source), two(source)); }},
        {"|a|, |b| <= 8", [&] { return std::complex<float>(eight(source), eight(source)); }},
        {"near the poles", [&] { return std::complex<float>(half_pi + near_pole(source), small_b(source)); }},
        // On and beside |2b| = |reduced 2a|, where the second term of a
        // pass cancels.
        {"on the line |2b| = |x|",
         [&] {
             const float a = reach(source);
             const float b = std::fabs(_redupif(std::fabs(a + a))) * 0.5f;
             return std::complex<float>(a, float_of(bits_of(b) + static_cast<std::uint32_t>(ulps(source))));
         }},
    };
    std::vector<std::complex<float>> z(RANDOM_PER_CLASS);
    for (const auto &c : classes) {
        for (auto &v : z) v = c.draw();
        EXPECT_TRUE(ctansf_matches(z)) << c.what;
    }
}

TEST_P(ArrayPathTest, RandomCchshfByClass) {
    for (const RandomClass &c : random_cchshf_classes(RANDOM_PER_CLASS / 4)) EXPECT_TRUE(cchshf_matches(c.x)) << c.what;
}

// Every length up to 40, or to two vectors and one more where the path
// takes more lanes (every tail of every width), from every offset of a
// 64-byte line: no alignment is needed, and nothing outside the output is
// written.
TEST_P(ArrayPathTest, EveryLengthAtEveryOffset) {
    constexpr float GUARD = 12345.0f;
    std::mt19937 source(2204);
    std::uniform_real_distribution<float> values(-4.0f, 4.0f);
    const auto lanes = static_cast<std::size_t>(subrf_internal_array_path_lanes(GetParam().path.index, "ctansf"));
    const std::size_t longest = std::max<std::size_t>(40, 2 * lanes + 1);
    for (std::size_t n = 0; n <= longest; ++n) {
        for (std::size_t offset = 0; offset < 16; ++offset) {
            std::vector<float> in(2 * n + offset + 16);
            for (float &v : in) v = values(source);
            std::vector<float> out(n + offset + 16, GUARD);
            std::vector<float> out2(n + offset + 16, GUARD);
            const float *x = in.data() + offset;
            float *r = out.data() + offset;
            subrf_redupif_array(n, x, r);
            for (std::size_t i = 0; i < n; ++i)
                ASSERT_TRUE(SameResult(bits_of(r[i]), bits_of(_redupif(x[i])))) << "n " << n << ", offset " << offset;
            subrf_ctansf_array(n, x, r);
            for (std::size_t i = 0; i < n; ++i)
                ASSERT_TRUE(SameResult(bits_of(r[i]), bits_of(_ctansf(std::complex<float>(x[2 * i], x[2 * i + 1])))))
                    << "n " << n << ", offset " << offset;
            subrf_cchshf_array(n, x, r, out2.data() + offset);
            for (std::size_t i = 0; i < n; ++i) {
                float c;
                float s;
                _cchshf(x[i], &c, &s);
                ASSERT_TRUE(SameResult(bits_of(r[i]), bits_of(c))) << "n " << n << ", offset " << offset;
                ASSERT_TRUE(SameResult(bits_of(out2[offset + i]), bits_of(s))) << "n " << n << ", offset " << offset;
            }
            for (std::size_t i = 0; i < offset; ++i) ASSERT_EQ(out[i], GUARD) << "written before the output";
            for (std::size_t i = offset + n; i < out.size(); ++i) ASSERT_EQ(out[i], GUARD) << "written past the output";
            for (std::size_t i = offset + n; i < out2.size(); ++i) ASSERT_EQ(out2[i], GUARD) << "written past the output";
        }
    }
}

// An output that is its input: each element as the scalar routine gives it
// from the input as it was.
TEST_P(ArrayPathTest, InPlace) {
    std::mt19937 source(2205);
    std::uniform_real_distribution<float> values(-6.0f, 6.0f);
    for (std::size_t n : {1u, 3u, 16u, 37u, 100u}) {
        std::vector<float> original(2 * n);
        for (float &v : original) v = values(source);

        std::vector<float> data = original;
        subrf_redupif_array(n, data.data(), data.data());
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_TRUE(SameResult(bits_of(data[i]), bits_of(_redupif(original[i])))) << "redupif, n " << n;

        data = original;
        subrf_ctansf_array(n, data.data(), data.data());
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_TRUE(SameResult(bits_of(data[i]),
                                   bits_of(_ctansf(std::complex<float>(original[2 * i], original[2 * i + 1])))))
                << "ctansf, n " << n;

        for (bool cosh_in_place : {true, false}) {
            data = original;
            std::vector<float> other(n);
            float *cosh_x = cosh_in_place ? data.data() : other.data();
            float *sinh_x = cosh_in_place ? other.data() : data.data();
            subrf_cchshf_array(n, data.data(), cosh_x, sinh_x);
            for (std::size_t i = 0; i < n; ++i) {
                float c;
                float s;
                _cchshf(original[i], &c, &s);
                ASSERT_TRUE(SameResult(bits_of(cosh_x[i]), bits_of(c))) << "cchshf, n " << n;
                ASSERT_TRUE(SameResult(bits_of(sinh_x[i]), bits_of(s))) << "cchshf, n " << n;
            }
        }
    }
}

// _ctansf's lanes stop at different passes, and a block that is done
// gives way to the next one while others still sum: 0 takes one pass and
// 6.75i all nine, so a slow element in any lane of any block holds its
// block back while the blocks after it finish. One slow element among
// fast ones and one fast among slow ones, at every position of every
// length up to three of the widest blocks and more, so that every tail
// follows blocks that finish out of order; and in place.
TEST_P(ArrayPathTest, LanesThatStopAtDifferentPasses) {
    const std::complex<float> one_pass{0.0f, 0.0f};
    const std::complex<float> nine_passes{0.0f, 6.75f};
    ASSERT_TRUE(SameResult(bits_of(_ctansf(one_pass)), 0x0000'0000));
    for (std::size_t n = 1; n <= 53; ++n) {
        for (std::size_t odd_one = 0; odd_one < n; ++odd_one) {
            for (bool slow_among_fast : {true, false}) {
                std::vector<std::complex<float>> z(n, slow_among_fast ? one_pass : nine_passes);
                z[odd_one] = slow_among_fast ? nine_passes : one_pass;
                ASSERT_TRUE(ctansf_matches(z)) << "n " << n << ", odd one at " << odd_one;
                std::vector<std::complex<float>> data = z;
                subrf_ctansf_array(n, reinterpret_cast<float *>(data.data()), reinterpret_cast<float *>(data.data()));
                const float *r = reinterpret_cast<const float *>(data.data());
                for (std::size_t i = 0; i < n; ++i)
                    ASSERT_TRUE(SameResult(bits_of(r[i]), bits_of(_ctansf(z[i]))))
                        << "in place, n " << n << ", odd one at " << odd_one << ", element " << i;
            }
        }
    }
}

// Every count of passes from one to nine, in random lanes: each lane
// takes its own, whatever its neighbours take.
TEST_P(ArrayPathTest, LanesOfEveryPassCountMixed) {
    const std::complex<float> pool[] = {{0.0f, 0.0f},  {0.0f, 1e-3f}, {0.0f, 0.05f}, {0.3f, 0.2f},  {0.0f, 1.0f},
                                        {1.2f, 2.0f}, {0.0f, 3.0f},  {40.0f, 4.5f}, {0.0f, 6.75f}, {2.5f, 6.0f}};
    std::mt19937 source(2206);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pool) - 1);
    for (std::size_t n = 1; n <= 300; n += 1 + n / 16) {
        for (int draw = 0; draw < 20; ++draw) {
            std::vector<std::complex<float>> z(n);
            for (auto &v : z) v = pool[pick(source)];
            ASSERT_TRUE(ctansf_matches(z)) << "n " << n;
        }
    }
}

std::string path_name(const ::testing::TestParamInfo<PathOnExponential> &info) {
    return info.param.path.name + (info.param.fused ? "_fused" : "");
}

INSTANTIATE_TEST_SUITE_P(Paths, ArrayPathTest, ::testing::ValuesIn(paths_on_each_exponential()), path_name);

// Without the hook, the entry points take the widest path the CPU runs.
TEST(ArrayPaths, TheWidestRunnablePathIsChosen) {
    const auto paths = array_paths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front().name, "scalar");
    // SVE at NEON's own width, 128 bits, gives way to NEON.
    int widest = 0;
    for (const ArrayPath &p : paths)
        if (p.runs && p.name != "sve128") widest = p.index;
    EXPECT_EQ(subrf_conformance::chosen_array_path().index, widest);
    EXPECT_EQ(subrf_internal_use_array_path(static_cast<int>(paths.size())), -1) << "no such path";
}

// On x86-64 each vector path runs exactly where CPUID and XCR0, read here,
// report its instructions and state; on a CPU between the emulated ones
// (AVX without AVX2, say, with BMI1) a wrong bit takes a path it cannot
// run, or leaves one out.
TEST(ArrayPaths, EachPathRunsWhereTheCpuReportsIt) {
    const subrf_test::CpuFeatures cpu = subrf_test::cpu_features();
    if (!cpu.x86_64) GTEST_SKIP() << "not x86-64";
    for (const ArrayPath &p : array_paths()) {
        const bool want = p.name == "avx2" ? cpu.avx2 : p.name == "avx512" ? cpu.avx512f : true;
        EXPECT_EQ(p.runs, want) << p.name;
    }
}

// On RISC-V each vector path runs exactly on a hart whose VLEN, read here
// from the auxiliary vector and vlenb, is the one it was built for
// ("rvv256": VLEN 256), and no other; on a hart without the vector
// extension none runs. A build of one length taken on a hart of another
// would give wrong lanes, or fault.
TEST(ArrayPaths, EachVectorLengthRunsOnItsOwnHart) {
    const subrf_test::CpuFeatures cpu = subrf_test::cpu_features();
    if (!cpu.riscv64) GTEST_SKIP() << "not RISC-V";
    for (const ArrayPath &p : array_paths()) {
        if (p.name == "scalar") continue;
        ASSERT_EQ(p.name.substr(0, 3), "rvv") << p.name;
        const bool want = cpu.riscv_vector_bits != 0 && p.name == "rvv" + std::to_string(cpu.riscv_vector_bits);
        EXPECT_EQ(p.runs, want) << p.name << " on a hart of VLEN " << cpu.riscv_vector_bits;
        EXPECT_EQ(subrf_internal_array_path_lanes(p.index, "redupif"), std::stoi(p.name.substr(3)) / 32) << p.name;
    }
}

// On AArch64 an SVE path runs exactly at the vector length it was built
// for, as the kernel reports it (HWCAP_SVE, PR_SVE_GET_VL): at a length
// with no build (384 bits, say) none runs, and NEON is chosen; at 128
// bits, NEON's own width, sve128 runs but NEON is chosen.
TEST(ArrayPaths, EachSvePathRunsAtItsOwnLength) {
    const subrf_test::CpuFeatures cpu = subrf_test::cpu_features();
    if (!cpu.aarch64) GTEST_SKIP() << "not AArch64";
    bool sve_built = false;
    bool sve_runs = false;
    for (const ArrayPath &p : array_paths()) {
        if (!p.name.starts_with("sve")) {
            EXPECT_TRUE(p.runs) << p.name;
            continue;
        }
        sve_built = true;
        const bool want = cpu.sve_bits != 0 && p.name == "sve" + std::to_string(cpu.sve_bits);
        EXPECT_EQ(p.runs, want) << p.name << " at " << cpu.sve_bits << " bits";
        EXPECT_EQ(subrf_internal_array_path_lanes(p.index, "redupif") * 32, std::stoi(p.name.substr(3))) << p.name;
        sve_runs = sve_runs || p.runs;
    }
    if (!sve_built) GTEST_SKIP() << "this build has no SVE paths";
    const std::string chosen = subrf_conformance::chosen_array_path().name;
    if (!sve_runs || cpu.sve_bits == 128) {
        EXPECT_EQ(chosen, "neon") << cpu.sve_bits << " bits";
    } else {
        EXPECT_EQ(chosen, "sve" + std::to_string(cpu.sve_bits));
    }
}

// Each x86-64 vector variant runs where CPUID and XCR0, read here, report
// its instruction set, by the letter of its name: b SSE2, c AVX, d AVX2,
// e AVX-512. A variant left out where the CPU has it passes unchecked.
TEST(ArrayPaths, EachVariantRunsWhereTheCpuReportsIt) {
    const subrf_test::CpuFeatures cpu = subrf_test::cpu_features();
    if (!cpu.x86_64) GTEST_SKIP() << "not x86-64";
    const std::vector<subrf_conformance::VectorVariant> variants = subrf_conformance::vector_variants();
    if (variants.empty()) GTEST_SKIP() << "this build exports no vector variants";
    for (const subrf_conformance::VectorVariant &v : variants) {
        const char letter = std::string_view(v.name).substr(4, 1)[0];  // _ZGV<letter>...
        const bool want = letter == 'b' ? true : letter == 'c' ? cpu.avx : letter == 'd' ? cpu.avx2 : cpu.avx512f;
        EXPECT_EQ(v.runs, want) << v.name;
    }
}

// A CPU that reports FMA runs the pair's fused lanes with the fused
// exponential: a wrong CPUID bit would leave them out and still pass.
TEST(ArrayPaths, FusedFormRunsWhereTheCpuReportsFma) {
    if (!subrf_conformance::fused_exponential_built()) GTEST_SKIP() << "no fused exponential reachable in this build";
    const subrf_conformance::UsingExponentialPath fused(true);
    EXPECT_EQ(fused.taken(), subrf_test::cpu_features().fma);
}

// A thread that sets a shorter SVE vector length for itself (prctl's
// PR_SVE_SET_VL) after the path was chosen takes NEON, with the scalar
// bits: the build of the process's length would load and store by its own
// length's lanes there, and give other floats.
TEST(ArrayPaths, AThreadOfAnotherSveLengthTakesTheScalarBits) {
    const subrf_test::CpuFeatures cpu = subrf_test::cpu_features();
    if (cpu.sve_bits <= subrf_test::SVE_SHORTEST_BITS) GTEST_SKIP() << "no SVE longer than 128 bits";
    const subrf_conformance::ArrayPath chosen = subrf_conformance::chosen_array_path();
    if (chosen.name != "sve" + std::to_string(cpu.sve_bits)) GTEST_SKIP() << "no SVE build of " << cpu.sve_bits << " bits";
    std::vector<float> x(1000);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(i) * 0.37f - 150.0f;
    std::vector<float> r(x.size());
    std::vector<float> c(x.size());
    std::vector<float> s(x.size());
    unsigned thread_bits = 0;
    std::thread shorter([&] {
        thread_bits = subrf_test::set_sve_bits(subrf_test::SVE_SHORTEST_BITS);
        subrf_redupif_array(x.size(), x.data(), r.data());
        subrf_cchshf_array(x.size(), x.data(), c.data(), s.data());
    });
    shorter.join();
    ASSERT_EQ(thread_bits, subrf_test::SVE_SHORTEST_BITS) << "the thread's length was not set";
    for (std::size_t i = 0; i < x.size(); ++i) {
        ASSERT_TRUE(SameResult(bits_of(r[i]), bits_of(_redupif(x[i])))) << "x " << x[i];
        float cosh_x;
        float sinh_x;
        _cchshf(x[i], &cosh_x, &sinh_x);
        ASSERT_TRUE(SameResult(bits_of(c[i]), bits_of(cosh_x))) << "x " << x[i];
        ASSERT_TRUE(SameResult(bits_of(s[i]), bits_of(sinh_x))) << "x " << x[i];
    }
}

// The spans take the smallest of their sizes, and never write beyond it.
TEST(ArraySpans, TakeTheSmallestSize) {
    const std::vector<float> x = {1.0f, 3.0f, 4.0f};
    std::vector<float> r(2, 7.0f);
    subrf_redupif_array(x, r);
    EXPECT_TRUE(SameResult(bits_of(r[0]), 0x3F80'0000));
    EXPECT_TRUE(SameResult(bits_of(r[1]), 0xBE10'FDAA));
    const std::vector<std::complex<float>> z = {{1.5f, 0.1f}, {0.5f, 0.0f}};
    std::vector<float> t(3, 7.0f);
    subrf_ctansf_array(z, t);
    EXPECT_TRUE(SameResult(bits_of(t[0]), 0x3CF6'5E4C));
    EXPECT_TRUE(SameResult(bits_of(t[1]), 0x3EEB'5D7F));
    EXPECT_EQ(t[2], 7.0f);
    std::vector<float> c(3, 7.0f);
    std::vector<float> s(1, 7.0f);
    subrf_cchshf_array(x, c, s);
    float want_cosh;
    float want_sinh;
    _cchshf(x[0], &want_cosh, &want_sinh);
    EXPECT_TRUE(SameResult(bits_of(c[0]), bits_of(want_cosh)));
    EXPECT_TRUE(SameResult(bits_of(s[0]), bits_of(want_sinh)));
    EXPECT_EQ(c[1], 7.0f);
}

// The vector variants, each called directly a vector at a time, held to the
// scalar routine on the same pools as the paths: the special values, the
// known cases against their own bits, the hardest to round, and the random
// classes. A variant whose instruction set this CPU lacks is skipped, by
// name; CI runs them again under emulated CPUs that have fewer.
using subrf_conformance::VectorVariant;

class VectorVariantTest : public ::testing::TestWithParam<VectorVariant> {
protected:
    void SetUp() override {
        if (!GetParam().runs) GTEST_SKIP() << GetParam().name << ": this CPU does not run it";
    }
    bool is_redupif() const { return std::string_view(GetParam().routine) == "redupif"; }
    RedupifArray redupif() const {
        const VectorVariant v = GetParam();
        return [v](std::span<const float> x, std::span<float> r) { subrf_conformance::redupif_through(v, x, r); };
    }
    CchshfArray cchshf() const {
        const VectorVariant v = GetParam();
        return [v](std::span<const float> x, std::span<float> c, std::span<float> s) {
            subrf_conformance::cchshf_through(v, x, c, s);
        };
    }
};

TEST_P(VectorVariantTest, SpecialAndKnownCases) {
    std::vector<float> x = special_values();
    if (is_redupif()) {
        EXPECT_TRUE(redupif_matches(x, redupif()));
        x.clear();
        for (const auto &c : subrf_conformance::redupif_cases()) x.push_back(float_of(c.x));
        std::vector<float> got(x.size());
        redupif()(x, got);
        std::size_t i = 0;
        for (const auto &c : subrf_conformance::redupif_cases())
            EXPECT_TRUE(SameResult(bits_of(got[i++]), c.want)) << "redupif " << describe(c.x);
        return;
    }
    EXPECT_TRUE(cchshf_matches(x, cchshf()));
    x.clear();
    for (const auto &c : subrf_conformance::cchshf_cases()) x.push_back(float_of(c.x));
    EXPECT_TRUE(cchshf_matches(x, cchshf()));
    if (subrf_conformance::cchshf_follows_platform()) return;
    expect_hardest_cases(cchshf());
}

// As the paths: each pool value in every lane of the variant's vector.
TEST_P(VectorVariantTest, PoolsInEveryLanePosition) {
    if (is_redupif()) {
        const std::vector<float> pool = subrf_conformance::lane_pool();
        EXPECT_TRUE(redupif_matches(subrf_conformance::in_every_lane<float>(pool, pool, GetParam().lanes), redupif()));
    } else {
        EXPECT_TRUE(cchshf_matches(subrf_conformance::cchshf_lane_inputs(GetParam().lanes), cchshf()));
    }
}

TEST_P(VectorVariantTest, RandomByClass) {
    if (is_redupif()) {
        for (const RandomClass &c : random_redupif_classes(RANDOM_PER_CLASS / 4))
            EXPECT_TRUE(redupif_matches(c.x, redupif())) << c.what;
    } else {
        for (const RandomClass &c : random_cchshf_classes(RANDOM_PER_CLASS / 4))
            EXPECT_TRUE(cchshf_matches(c.x, cchshf())) << c.what;
    }
}

std::string variant_name(const ::testing::TestParamInfo<VectorVariant> &info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Variants, VectorVariantTest, ::testing::ValuesIn(subrf_conformance::vector_variants()),
                         variant_name);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(VectorVariantTest);

}  // namespace
