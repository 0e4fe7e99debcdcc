// SPDX-License-Identifier: MIT
#include "lane_crossing.h"

#include "bits.h"
#include "cases.h"

#include <algorithm>
#include <cstdint>

namespace subrf_conformance {

namespace {

// Special values: zeros, infinities, quiet and signalling NaNs, the
// extremes, where the reduction saturates; each with both signs below.
constexpr std::uint32_t SPECIAL_BITS[] = {
    0x0000'0000,  // 0
    0x7F80'0000,  // inf
    0x7FC0'0000,  // quiet NaN
    0x7F80'0001,  // signalling NaN
    0x7F7F'FFFF,  // FLT_MAX
    0x0000'0001,  // the least subnormal
    0x0080'0000,  // FLT_MIN
    0x007F'FFFF,  // the largest subnormal
    0x3F80'0000,  // 1
    0x50C9'0FDB,  // 2^31 pi
    0x5015'02F9,  // 1e10
};

// Landmarks, each with its two neighbours and both signs below.
constexpr std::uint32_t LANDMARK_BITS[] = {
    0x3F00'0000,  // 0.5, the small branch's limit
    0x3B80'0000,  // 1/256, where the reduction's multiple leaves 0
    0x3400'0000,  // 2^-23, where cosh x leaves 1
    0x42B1'7217,  // the largest x of a finite e^x
    0x42B2'D4FC,  // the largest x of a finite cosh x
    0x42B3'0000,  // 89.5, where e^x / 2 overflows whatever the arithmetic
    0x42AE'AC50,  // 87.3365479: below its negation e^x is subnormal
    0x42CF'F1AA,  // 103.972: below its negation e^x rounds to 0
    0x4316'0000,  // 150: below its negation e^x is 0 whatever the arithmetic
    0x40D9'799A,  // 6.79609394, the top of _ctansf's finite range
    0x4B80'0000,  // 2^24, where the reduction stops being exact
};

// What the hardest cases sit beside: values decided in the lanes on
// either branch, and a NaN, which the lanes leave.
constexpr std::uint32_t DECIDED_BITS[] = {
    0x3F80'0000,  // 1
    0xBE80'0000,  // -0.25
    0x4120'0000,  // 10
    0xC040'0000,  // -3
    0x7FC0'0000,  // NaN
};

}  // namespace

std::vector<float> lane_pool() {
    std::vector<std::uint32_t> bits(std::begin(SPECIAL_BITS), std::end(SPECIAL_BITS));
    for (std::uint32_t b : LANDMARK_BITS) bits.insert(bits.end(), {b - 1, b, b + 1});
    const std::size_t positive = bits.size();
    for (std::size_t i = 0; i < positive; ++i) bits.push_back(bits[i] ^ 0x8000'0000);
    std::sort(bits.begin(), bits.end());
    bits.erase(std::unique(bits.begin(), bits.end()), bits.end());
    std::vector<float> pool;
    for (std::uint32_t b : bits) pool.push_back(float_of(b));
    return pool;
}

std::vector<std::complex<float>> complex_lane_pool() {
    constexpr std::uint32_t PART_BITS[] = {
        0x0000'0000,  // 0
        0x7F80'0000,  // inf
        0x7FC0'0000,  // NaN
        0x3F80'0000,  // 1
        0x3F49'0FDB,  // pi/4, where 2a nears a pole
        0x3A83'126F,  // 0.001: the series stops after one pass
        0x40D9'799A,  // 6.79609394, the top of the finite range: every pass
        0x40D9'799B,  // the next float, where the powers overflow
    };
    std::vector<std::complex<float>> pool;
    for (std::uint32_t re : PART_BITS)
        for (std::uint32_t im : PART_BITS) pool.emplace_back(float_of(re), float_of(im));
    return pool;
}

std::vector<float> cchshf_lane_inputs(int lanes) {
    const std::vector<float> pool = lane_pool();
    std::vector<float> x = in_every_lane<float>(pool, pool, lanes);
    std::vector<float> decided;
    for (std::uint32_t b : DECIDED_BITS) decided.push_back(float_of(b));
    std::vector<float> hardest;
    for (const HardestCase &c : hardest_cases()) hardest.push_back(float_of(c.x));
    const std::vector<float> beside = in_every_lane<float>(decided, hardest, lanes);
    x.insert(x.end(), beside.begin(), beside.end());
    return x;
}

}  // namespace subrf_conformance
