// SPDX-License-Identifier: MIT
// The series' stopping test, made without a division, against the rounded
// quotient it replaces: u / sum in float compared with 3.0e-8. They must
// agree for every pair of floats, at the boundary and in the special cases
// alike, or _ctansf's bits change.
#include "array_paths.h"
#include "own_functions.h"
#include "test_support.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using subrf_test::describe;
using subrf_test::float_of;

bool quotient_continues(float u, float sum) {
    const float d = u / sum;
    return std::fabs(static_cast<double>(d)) > 3.0e-8;
}

// u and sum as bits, and whether the loop goes on. The quotient decides
// each: 0/0 and inf/inf are NaN (stop), x/0 is infinite (go on), x/inf is
// 0 (stop), a NaN stops.
struct StopCase {
    std::uint32_t u;
    std::uint32_t sum;
    bool continues;
};
constexpr StopCase SPECIAL_CASES[] = {
    {0x0000'0000, 0x0000'0000, false},  // z = 0: 0 / 0
    {0x0000'0000, 0x8000'0000, false},  // 0 / -0
    {0x0000'0001, 0x0000'0000, true},   // least subnormal / 0
    {0x3F80'0000, 0x0000'0000, true},   // 1 / 0
    {0x0000'0000, 0x3F80'0000, false},  // 0 / 1
    {0x3F80'0000, 0x7F80'0000, false},  // 1 / inf
    {0x7F7F'FFFF, 0x7F80'0000, false},  // FLT_MAX / inf
    {0x7F80'0000, 0x7F80'0000, false},  // inf / inf
    {0x7F80'0000, 0xFF80'0000, false},  // inf / -inf
    {0x7F80'0000, 0x3F80'0000, true},   // inf / 1
    {0x7F80'0000, 0x0000'0000, true},   // inf / 0
    {0x7FC0'0000, 0x3F80'0000, false},  // NaN / 1
    {0x3F80'0000, 0x7FC0'0000, false},  // 1 / NaN
    {0x7FC0'0000, 0x7FC0'0000, false},
    {0x7F7F'FFFF, 0x0000'0001, true},   // the quotient overflows
    {0x0000'0001, 0x7F7F'FFFF, false},  // the quotient underflows
    {0x3300'D95A, 0x3F80'0000, true},   // 3.00000025e-08 / 1: the float above 3.0e-8
    {0x3300'D959, 0x3F80'0000, false},  // 2.99999989e-08 / 1: the float below
    {0xB300'D95A, 0x3F80'0000, true},   // signs play no part
    {0x3300'D95A, 0xBF80'0000, true},
    {0x3300'D959, 0xBF80'0000, false},
};

TEST(SeriesStop, SpecialCasesDecideAsTheQuotient) {
    for (const StopCase &c : SPECIAL_CASES) {
        const float u = float_of(c.u);
        const float sum = float_of(c.sum);
        EXPECT_EQ(subrf_internal::series_continues(u, sum), c.continues)
            << "u " << describe(c.u) << ", sum " << describe(c.sum);
        EXPECT_EQ(quotient_continues(u, sum), c.continues)
            << "the table disagrees with the quotient at u " << describe(c.u) << ", sum "
            << describe(c.sum);
    }
}

// At the boundary: for sums over the whole float range, subnormal ones
// included, every u within a few ulps of 3.0e-8 times the sum, where the
// two tests could first part.
TEST(SeriesStop, AgreesWithTheQuotientAroundTheBoundary) {
    constexpr int NEIGHBOURS = 4;
    std::mt19937 source(16);
    std::uniform_int_distribution<std::uint32_t> finite_bits(1, 0x7F7F'FFFF);
    for (int i = 0; i < 300'000; ++i) {
        const float sum = float_of(finite_bits(source) | (i & 1 ? 0x8000'0000u : 0u));
        float u = static_cast<float>(3.0e-8 * static_cast<double>(sum));
        for (int step = 0; step < NEIGHBOURS; ++step) u = std::nextafter(u, 0.0f);
        const float outwards = std::copysign(std::numeric_limits<float>::infinity(), sum);
        for (int step = 0; step <= 2 * NEIGHBOURS; ++step, u = std::nextafter(u, outwards)) {
            ASSERT_EQ(subrf_internal::series_continues(u, sum), quotient_continues(u, sum))
                << "u " << describe(subrf_conformance::bits_of(u)) << ", sum "
                << describe(subrf_conformance::bits_of(sum));
        }
    }
}

// The array paths decide the same test in float where they can, from w =
// yp + xp against the sum, with a window around the threshold inside
// which (and for NaNs, sums whose product with the threshold is below the
// normal floats, and infinity against infinity) a vector takes the exact
// test. Their decision must be the scalar routine's for every pair: at the
// window's ends and the threshold, where the float test's roundings
// differ most from the quotient's, and in the special cases.
constexpr std::uint32_t STOP_TEST_SUMS[] = {
    0x3F80'0000, 0xBF80'0000,  // 1, -1
    0x3F3F'FFFF, 0x4049'0FDB,  // just below 0.75, pi
    0x6EFF'FFFF, 0x7F7F'FFFF,  // 3.95e28, FLT_MAX
    0x0CFE'5028, 0x0CFE'5029,  // about 2^-101: the last sum whose product with the
    0x0CFE'5027, 0x0CFE'502A,  //   threshold is subnormal, the first normal, and around
    0x0880'0000, 0x0380'0000,  // 2^-110, 2^-120: products with few bits
    0x0080'0000, 0x0000'0001,  // FLT_MIN, the least subnormal
    0x007F'FFFF, 0x0000'0000,  // the largest subnormal, 0
    0x8000'0000, 0x7F80'0000,  // -0, inf
    0xFF80'0000, 0x7FC0'0000,  // -inf, NaN
};

// (4 pass)! as the routine's running float product forms it.
float second_factorial(int pass) {
    float fact = 1.0f;
    for (float k = 1.0f; k <= static_cast<float>(4 * pass); k = k + 1.0f) fact = fact * k;
    return fact;
}

// w at and around the points where the float test's product lands on its
// window's ends, and where the quotient lands on the threshold; then the
// special values.
std::vector<float> stop_test_ws(int pass, float sum) {
    constexpr int NEIGHBOURS = 3;
    const float factorial = second_factorial(pass);
    const float reciprocal = 1.0f / factorial;
    const float b = std::fabs(sum) * 0x1.01B2B4p-25f;
    std::vector<float> centres = {
        b * 0x1.00002p0f / reciprocal,  // a at the window's upper end
        b * 0x1.FFFFCp-1f / reciprocal,  // a at its lower end
        static_cast<float>(0x1.01B2B3p-25 * std::fabs(static_cast<double>(sum))) * factorial,  // u at the threshold
    };
    std::vector<float> ws;
    for (float centre : centres) {
        if (!std::isfinite(centre)) continue;
        float w = centre;
        for (int step = 0; step < NEIGHBOURS; ++step) w = std::nextafter(w, 0.0f);
        for (int step = 0; step <= 2 * NEIGHBOURS; ++step, w = std::nextafter(w, INFINITY)) ws.push_back(w);
    }
    for (std::uint32_t special : {0x0000'0000u, 0x0000'0001u, 0x3F80'0000u, 0x7F7F'FFFFu, 0x7F80'0000u, 0x7FC0'0000u})
        ws.push_back(float_of(special));
    return ws;
}

TEST(SeriesStop, EveryPathsLanesDecideAsTheRoutine) {
    // Each case alone among lanes that stop at once (w = 0 against a sum
    // of 1), so that its vector takes the float test wherever the case
    // allows it, at every position of a 16-element block and, at the odd
    // positions, as the last element of a shorter call.
    constexpr std::size_t BLOCK = 16;
    for (const subrf_conformance::ArrayPath &path : subrf_conformance::array_paths()) {
        if (!path.runs) continue;
        for (int pass = 1; pass < 9; ++pass) {
            for (std::uint32_t sum_bits : STOP_TEST_SUMS) {
                const float sum = float_of(sum_bits);
                for (float w : stop_test_ws(pass, sum)) {
                    const float u = w / second_factorial(pass);
                    const bool want = subrf_internal::series_continues(u, sum);
                    for (std::size_t at = 0; at < BLOCK; ++at) {
                        std::array<float, BLOCK> ws{};
                        std::array<float, BLOCK> sums{};
                        sums.fill(1.0f);
                        ws[at] = w;
                        sums[at] = sum;
                        std::array<unsigned char, BLOCK> goes_on{};
                        goes_on.fill(2);
                        const std::size_t n = at % 2 == 1 ? at + 1 : BLOCK;
                        ASSERT_TRUE(subrf_internal::series_goes_on_on_path(path.index, pass, n, ws.data(),
                                                                            sums.data(), goes_on.data()));
                        for (std::size_t i = 0; i < n; ++i) {
                            ASSERT_EQ(goes_on[i], i == at ? want : false)
                                << path.name << ", pass " << pass << ", element " << i << " of " << n << ": w "
                                << describe(subrf_conformance::bits_of(w)) << ", sum " << describe(sum_bits);
                        }
                    }
                }
            }
        }
    }
}

// And over random pairs near the threshold, many to a call, so that
// vectors mix lanes the float test decides with lanes it leaves to the
// exact one.
TEST(SeriesStop, EveryPathsLanesDecideAsTheRoutineNearTheThreshold) {
    constexpr std::size_t COUNT = 1 << 14;
    std::mt19937 source(39);
    std::uniform_int_distribution<std::uint32_t> finite_bits(0, 0x7F7F'FFFF);
    std::uniform_real_distribution<double> closeness(-0x1p-17, 0x1p-17);
    for (int pass = 1; pass < 9; ++pass) {
        const float factorial = second_factorial(pass);
        std::vector<float> ws(COUNT);
        std::vector<float> sums(COUNT);
        std::vector<unsigned char> want(COUNT);
        for (std::size_t i = 0; i < COUNT; ++i) {
            sums[i] = float_of(finite_bits(source) | (i & 1 ? 0x8000'0000u : 0u));
            const double threshold = 0x1.01B2B3p-25 * std::fabs(static_cast<double>(sums[i])) * factorial;
            ws[i] = static_cast<float>(threshold * (1.0 + closeness(source)));
            want[i] = subrf_internal::series_continues(ws[i] / factorial, sums[i]);
        }
        for (const subrf_conformance::ArrayPath &path : subrf_conformance::array_paths()) {
            if (!path.runs) continue;
            std::vector<unsigned char> goes_on(COUNT, 2);
            ASSERT_TRUE(subrf_internal::series_goes_on_on_path(path.index, pass, COUNT, ws.data(), sums.data(),
                                                                goes_on.data()));
            for (std::size_t i = 0; i < COUNT; ++i) {
                ASSERT_EQ(goes_on[i], want[i]) << path.name << ", pass " << pass << ": w "
                                               << describe(subrf_conformance::bits_of(ws[i])) << ", sum "
                                               << describe(subrf_conformance::bits_of(sums[i]));
            }
        }
    }
}

TEST(SeriesStop, PathsRefuseAPassOutOfRange) {
    const float w = 1.0f;
    const float sum = 1.0f;
    unsigned char goes_on = 2;
    for (int pass : {0, 9, -1}) {
        EXPECT_FALSE(subrf_internal::series_goes_on_on_path(0, pass, 1, &w, &sum, &goes_on)) << pass;
    }
    EXPECT_EQ(goes_on, 2);
}

}  // namespace
