// SPDX-License-Identifier: MIT
// What the library's sources share: the guards that keep their float
// arithmetic IEEE single and double, the exponential's reduction and tables
// (exp_tables.h), and the constants of the reduction, the series and the
// pair, which the scalar routines and the array paths both use.
#ifndef SUBRF_INTERNAL_H
#define SUBRF_INTERNAL_H

// std::bit_cast, and the constant checks built on it, are C++20's; the
// header alone asks only C99 or C++17 of its callers.
#if __cplusplus < 202002L
#error "subrf: the library's sources are C++20; build them with -std=c++20 or later"
#endif

#include <bit>
#include <cfloat>
#include <cstdint>
#include <limits>

#include "exp_tables.h"

// The library defines the vector variants itself (at the end of subrf_array.cpp);
// its header's simd declarations would have a compiler under -fopenmp-simd
// make clones of the scalar routines beside them, under the same names.
#ifndef SUBRF_NO_VECTOR_VARIANTS
#define SUBRF_NO_VECTOR_VARIANTS 1
#endif

// 1 where the build takes the platform's expf, coshf and sinhf for the
// pair (CMake's SUBRF_HOST_LIBM); a copy built without the option is 0.
#ifndef SUBRF_HOST_LIBM
#define SUBRF_HOST_LIBM 0
#endif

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

// The cosh/sinh pair, and the fast path of the library's own exponential
// and hyperbolic functions, which its array lanes take too.

// The exponential branch of the cosh/sinh pair starts above this.
constexpr float CCHSH_SMALL_LIMIT = 0.5f;  // 0x3F00'0000

// The largest x whose exponential is below FLT_MAX: e^x is 123 ulps short
// of FLT_MAX there, and at the next float, 88.7228394, it is 5 ulps beyond
// it, so every faithful expf is finite up to here and overflows from there.
constexpr float CCHSH_LAST_FINITE_EXP = 88.7228317f;  // 0x42B1'7217
static_assert(std::bit_cast<std::uint32_t>(CCHSH_LAST_FINITE_EXP) == 0x42B1'7217);

// sinh s = s + s^3 (S0 + S1 s^2 + S2 s^4 + S3 s^6 + S4 s^8) for |s| <= 0.5:
// fitted to (sinh s - s)/s^3 over s^2 in [0, 0.25], within 2^-53.5 of
// sinh s, relative.
constexpr double SINH_S0 = 0.16666666666666696;     // 0x3FC5'5555'5555'5560
constexpr double SINH_S1 = 0.008333333333271891;    // 0x3F81'1111'1110'86B6
constexpr double SINH_S2 = 0.00019841270037858157;  // 0x3F2A'01A0'1E54'51B9
constexpr double SINH_S3 = 2.7557099105878018e-06;  // 0x3EC7'1DD7'8B73'B71B
constexpr double SINH_S4 = 2.5152671816138696e-08;  // 0x3E5B'01E9'EDAC'9456
static_assert(std::bit_cast<std::uint64_t>(SINH_S0) == 0x3FC5'5555'5555'5560);
static_assert(std::bit_cast<std::uint64_t>(SINH_S1) == 0x3F81'1111'1110'86B6);
static_assert(std::bit_cast<std::uint64_t>(SINH_S2) == 0x3F2A'01A0'1E54'51B9);
static_assert(std::bit_cast<std::uint64_t>(SINH_S3) == 0x3EC7'1DD7'8B73'B71B);
static_assert(std::bit_cast<std::uint64_t>(SINH_S4) == 0x3E5B'01E9'EDAC'9456);
constexpr float SINH_POLYNOMIAL_LIMIT = 0.5f;  // 0x3F00'0000

// Beyond these the results are +-inf or 0 whatever the arithmetic: e^89.5
// and cosh 89.5 exceed FLT_MAX, e^-150 is below half the least subnormal.
// Inside them every intermediate value is a normal double.
constexpr float EXP_OVERFLOW_BOUND = 89.5f;     // 0x42B3'0000
constexpr float EXP_UNDERFLOW_BOUND = -150.0f;  // 0xC316'0000

// Relative error of the double results below, on either path: at most
// 2^-48.53 for e^x (the polynomial's 2^-48.90, the tables' 2^-51.4, and
// 2.02 * 2^-53 for the roundings of the polynomial, of the sum and of
// scale * r), 2^-48.47 for cosh x = (e^x + e^-x)/2 and 2^-47.39 for
// sinh x = (e^x - e^-x)/2 from |x| > 0.5 on, where the difference magnifies
// the exponentials' errors by coth 0.5 = 2.16 at most; 2^-52.5 for the sinh
// polynomial. The rounding test allows 2^-47.
constexpr double FAST_PATH_ERROR = 0x1p-47;

// The fast path's rounding test, where the float would be normal: the 29
// bits of y's significand below a float's decide, and the only boundary
// among them is the midpoint 2^28. FAST_PATH_ERROR is at most 64 ulps of
// y, whatever its binade.
constexpr std::uint64_t ROUNDING_LOW_BITS = (std::uint64_t{1} << 29) - 1;
constexpr std::uint64_t ROUNDING_MIDPOINT = std::uint64_t{1} << 28;
constexpr std::uint64_t ROUNDING_MARGIN = 64;
constexpr std::uint64_t FLOAT_NORMAL_EXPONENT = 1023 - 126;  // 2^-126

}  // namespace

// The path the library's own exponential takes in this process (see
// subrf.cpp); the pair's array lanes follow it, and name the form they
// take (subrf_array.cpp), for the check.
namespace subrf_internal {
ExpPath exp_path_taken();
const char *pair_lanes_taken();
bool series_continues(float u, float sum);
bool series_goes_on_on_path(int path, int pass, std::size_t n, const float *w, const float *sum,
                            unsigned char *goes_on);
}

#endif
