// SPDX-License-Identifier: MIT
// The series' stopping test, made without a division, against the rounded
// quotient it replaces: u / sum in float compared with 3.0e-8. They must
// agree for every pair of floats, at the boundary and in the special cases
// alike, or _ctansf's bits change.
#include "own_functions.h"
#include "test_support.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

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

}  // namespace
