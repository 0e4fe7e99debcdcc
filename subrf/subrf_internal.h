// SPDX-License-Identifier: MIT
// What the library's sources share: the guards that keep their float
// arithmetic IEEE single and double, and the constants of the reduction and
// the series, which the scalar routines and the array paths both use.
#ifndef SUBRF_INTERNAL_H
#define SUBRF_INTERNAL_H

#include <bit>
#include <cfloat>
#include <cstdint>
#include <limits>

// Bits are only the same everywhere if every float operation is rounded
// to float, every double one to double, and nothing is fused or
// reassociated.
// m68k's FPU (68881, 68882, 68040, 68060) keeps the extended exponent
// range in its registers even where FLT_EVAL_METHOD reports 0 (-m68040):
// 1e30f * 1e30f / 1e30f gives 1e30 there, +inf in IEEE single, so results
// that overflow come out finite. No option makes it round to single range,
// so every m68k FPU, ColdFire's included, is refused.
#if defined(__m68k__) && (defined(__HAVE_68881__) || defined(__mcffpu__))
#error "subrf: the m68k FPU keeps an extended exponent range, so float results are not IEEE single and would differ"
#endif
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "subrf: excess precision (FLT_EVAL_METHOD != 0); on 32-bit x86 build with -msse2 -mfpmath=sse"
#endif
#if defined(__FAST_MATH__) || defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error "subrf: -ffast-math changes results; build without it"
#endif
#if defined(__clang__)
// Clang honours the standard pragma; GCC needs -ffp-contract=off, which
// the build sets.
#pragma STDC FP_CONTRACT OFF
#endif

static_assert(std::numeric_limits<float>::is_iec559 &&
                  std::numeric_limits<float>::digits == 24,
              "subrf needs IEEE 754 binary32 float");
static_assert(std::numeric_limits<double>::is_iec559 &&
                  std::numeric_limits<double>::digits == 53,
              "subrf needs IEEE 754 binary64 double");

namespace {

// pi rounded to single, 3.1415927410125732421875: the divisor of the
// quotient.
constexpr float PI_SINGLE = 0x1.921FB6p+1f;
static_assert(std::bit_cast<std::uint32_t>(PI_SINGLE) == 0x4049'0FDB);

// pi in three pieces. The first two have 8 and 11 significant bits, so
// their products with a multiple of at most 24 bits are exact in double;
// together with the third they exceed pi by about 5.3e-24.
constexpr double PI_PIECE1 = 3.140625;  // 201/64, single 0x4049'0000
constexpr double PI_PIECE2 = 9.67502593994140625e-4;  // 2029/2^21, single 0x3A7D'A000
constexpr double PI_PIECE3 = 0x1.4442D18469899p-23;  // 1.5099579909783765e-7
static_assert(std::bit_cast<std::uint32_t>(static_cast<float>(PI_PIECE1)) == 0x4049'0000);
static_assert(std::bit_cast<std::uint32_t>(static_cast<float>(PI_PIECE2)) == 0x3A7D'A000);
static_assert(std::bit_cast<std::uint64_t>(PI_PIECE3) == 0x3E84'442D'1846'9899);

// The series stops once the second term of a pass, taken without the
// cancellation between its two powers, is at most this fraction of the sum:
// once u / sum, rounded to float, is at most 3.0e-8.
constexpr double SERIES_TOLERANCE = 3.0e-8;
static_assert(std::bit_cast<std::uint64_t>(SERIES_TOLERANCE) == 0x3E60'1B2B'29A4'692B);

// The test is made without the division. 3.0e-8 lies between the floats
// 2.99999989e-08 (0x3300'D959) and 3.00000025e-08 (0x3300'D95A), so the
// rounded quotient exceeds it exactly when the exact |u / sum| reaches their
// midpoint; a quotient on the midpoint itself would round to the even
// 0x3300'D95A and count as exceeding. The midpoint has 25 significant bits
// and a float 24, so |sum| times it is exact in double (no overflow or
// underflow there either), and the test |u| > midpoint * |sum| decides the
// same as the quotient. The midpoint is never reached exactly: its
// significand is odd and 25 bits long, so its product with a nonzero sum
// needs at least 25 bits, which no float u has; and where sum is 0, u / sum
// is a NaN (u = 0, ends the loop, as 0 > 0 does) or infinite (u != 0,
// continues, as |u| > 0 does). An infinite sum gives 0 or NaN quotients and
// ends the loop, as |u| > inf fails; an infinite u with a finite sum
// continues both ways; a NaN ends it both ways.
constexpr double SERIES_STOP_MIDPOINT = 0x1.01B2B3p-25;  // 3.0000000706e-08, 0x3E60'1B2B'3000'0000
static_assert(std::bit_cast<std::uint64_t>(SERIES_STOP_MIDPOINT) == 0x3E60'1B2B'3000'0000);
static_assert(SERIES_STOP_MIDPOINT == (double{0x1.01B2B2p-25f} + double{0x1.01B2B4p-25f}) / 2);
static_assert(double{0x1.01B2B2p-25f} < SERIES_TOLERANCE && SERIES_TOLERANCE < double{0x1.01B2B4p-25f});

// Passes of the series never exceed this. The ninth is half a pass: its
// first term takes the running factorial to 34!, 2.95232823e+38
// (0x7F5E'1BC6), the last even factorial below FLT_MAX, and the sum is
// returned there.
constexpr int SERIES_MAX_PASSES = 9;

}  // namespace

#endif
