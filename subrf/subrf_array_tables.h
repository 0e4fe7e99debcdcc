// SPDX-License-Identifier: MIT
// The constants that every instruction set's array kernels share: the
// series' running factorials, the pair's table of 2^(j/8), and the
// tangent's lane permutations. Included by each source that builds
// kernels, before the instruction sets' files.
#pragma once

#include "subrf_internal.h"

#include <bit>
#include <cstdint>

namespace {

// The series' running factorials as the scalar routine forms them, after
// the first and after the second term of each pass (1 to 9): k = k + 1;
// fact = fact * k, twice a term, in float.
struct SeriesFactorials {
    float first[SERIES_MAX_PASSES + 1];
    float second[SERIES_MAX_PASSES + 1];
};

constexpr SeriesFactorials series_factorials() {
    SeriesFactorials f{};
    float k = 0.0f;
    float fact = 1.0f;
    for (int pass = 1; pass <= SERIES_MAX_PASSES; ++pass) {
        k = k + 1.0f;
        fact = fact * k;
        k = k + 1.0f;
        fact = fact * k;
        f.first[pass] = fact;
        if (pass == SERIES_MAX_PASSES) break;
        k = k + 1.0f;
        fact = fact * k;
        k = k + 1.0f;
        fact = fact * k;
        f.second[pass] = fact;
    }
    return f;
}

constexpr SeriesFactorials SERIES_FACTORIALS = series_factorials();
static_assert(std::bit_cast<std::uint32_t>(SERIES_FACTORIALS.first[1]) == 0x4000'0000);   // 2!
static_assert(std::bit_cast<std::uint32_t>(SERIES_FACTORIALS.second[8]) == 0x7A4A'B56A);  // 32!, rounded
static_assert(std::bit_cast<std::uint32_t>(SERIES_FACTORIALS.first[9]) == 0x7F5E'1BC6);   // 34!, rounded

// The lanes' stopping test in float (see series_goes_on_lanes in
// subrf_array_lanes.h): by pass (1 to 8), the float reciprocal of the
// pass's second factorial, 1/(4 pass)!, each a normal float (1/32! is
// about 2^-117.7); the float nearest SERIES_STOP_MIDPOINT (which lies
// halfway between two, this the upper, within 2^-24 of it relatively);
// and the window of uncertainty's ends, 1 + 2^-19 and 1 - 2^-19, exact.
struct SeriesReciprocals {
    float second[SERIES_MAX_PASSES];
};

constexpr SeriesReciprocals series_reciprocals() {
    SeriesReciprocals r{};
    for (int pass = 1; pass < SERIES_MAX_PASSES; ++pass) r.second[pass] = 1.0f / SERIES_FACTORIALS.second[pass];
    return r;
}

constexpr SeriesReciprocals SERIES_RECIPROCALS = series_reciprocals();
static_assert(std::bit_cast<std::uint32_t>(SERIES_RECIPROCALS.second[1]) == 0x3D2A'AAAB);  // 1/4!
static_assert(SERIES_RECIPROCALS.second[SERIES_MAX_PASSES - 1] >= 0x1p-126f);            // 1/32!, normal
[[maybe_unused]] constexpr float SERIES_STOP_FLOAT = 0x1.01B2B4p-25f;                    // 0x3300'D95A
static_assert(std::bit_cast<std::uint32_t>(SERIES_STOP_FLOAT) == 0x3300'D95A);
static_assert(double{SERIES_STOP_FLOAT} - SERIES_STOP_MIDPOINT == 0x1p-49);
[[maybe_unused]] constexpr float SERIES_WINDOW_ABOVE = 0x1.00002p0f;   // 1 + 2^-19, 0x3F80'0010
[[maybe_unused]] constexpr float SERIES_WINDOW_BELOW = 0x1.FFFFCp-1f;  // 1 - 2^-19, 0x3F7F'FFE0
static_assert(std::bit_cast<std::uint32_t>(SERIES_WINDOW_ABOVE) == 0x3F80'0010);
static_assert(std::bit_cast<std::uint32_t>(SERIES_WINDOW_BELOW) == 0x3F7F'FFE0);
// Below this |sum| times SERIES_STOP_FLOAT, a subnormal or zero, the
// float test's relative bounds fail: those lanes take the exact test.
[[maybe_unused]] constexpr float SERIES_STOP_NORMAL_FROM = 0x1p-126f;  // FLT_MIN, 0x0080'0000

// By pass (1 to 9), where X's powers stay normal floats through the pass:
// from 2^ceil(-62/pass) up, X^(2 pass) >= 2^-124 (and a power with X > 1
// is at least 1). Only the lanes' speed depends on these.
[[maybe_unused]] constexpr float SERIES_NORMAL_POWERS_FROM[SERIES_MAX_PASSES + 1] = {
    0.0f, 0x1p-62f, 0x1p-31f, 0x1p-20f, 0x1p-15f, 0x1p-12f, 0x1p-10f, 0x1p-8f, 0x1p-7f, 0x1p-6f,
};

// 2^(j/8) for j = 0..7, each rounded to double (relative error at most
// 2^-53): the table of the pair's lanes (see exp_lanes in
// subrf_array_lanes.h) on AVX2, AVX-512 and NEON, small enough to be held
// in registers.
[[maybe_unused]] alignas(64) constexpr double EXP2_EIGHTHS[8] = {
    1.0,                 // 0x3FF0'0000'0000'0000
    1.0905077326652577,  // 0x3FF1'72B8'3C7D'517B
    1.189207115002721,   // 0x3FF3'06FE'0A31'B715
    1.2968395546510096,  // 0x3FF4'BFDA'D536'2A27
    1.4142135623730951,  // 0x3FF6'A09E'667F'3BCD
    1.5422108254079407,  // 0x3FF8'ACE5'422A'A0DB
    1.681792830507429,   // 0x3FFA'E89F'995A'D3AD
    1.8340080864093424,  // 0x3FFD'5818'DCFB'A487
};
static_assert(std::bit_cast<std::uint64_t>(EXP2_EIGHTHS[1]) == 0x3FF1'72B8'3C7D'517B);
static_assert(std::bit_cast<std::uint64_t>(EXP2_EIGHTHS[4]) == 0x3FF6'A09E'667F'3BCD);
static_assert(std::bit_cast<std::uint64_t>(EXP2_EIGHTHS[7]) == 0x3FFD'5818'DCFB'A487);

// A double's sign and exponent bits: k >> 3, modulo 2^12, lands there.
[[maybe_unused]] constexpr std::uint64_t EXPONENT_FIELD = 0xFFF0'0000'0000'0000;

// The tangent's lanes pack the elements whose series goes on, and unpack
// their sums again, by permutations of up to eight lanes chosen by a mask
// of lanes, bit i for lane i. Byte k of compress[mask] is the lane that
// goes to lane k: the set lanes in order, then lane 0. Byte i of
// expand[mask] is the rank of lane i among the set lanes (0 where clear).
// The first 16 entries, first 4 bytes, serve four lanes.
struct LanePermutations {
    std::uint64_t compress[256];
    std::uint64_t expand[256];
};

constexpr LanePermutations lane_permutations() {
    LanePermutations p{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        unsigned rank = 0;
        for (unsigned lane = 0; lane < 8; ++lane) {
            if ((mask >> lane & 1) == 0) continue;
            p.compress[mask] |= std::uint64_t{lane} << (8 * rank);
            p.expand[mask] |= std::uint64_t{rank} << (8 * lane);
            ++rank;
        }
    }
    return p;
}

[[maybe_unused]] constexpr LanePermutations LANE_PERMUTATIONS = lane_permutations();
static_assert(LANE_PERMUTATIONS.compress[0b1010'0110] == 0x0000'0000'0705'0201);
static_assert(LANE_PERMUTATIONS.expand[0b1010'0110] == 0x0300'0200'0001'0000);

}  // namespace
