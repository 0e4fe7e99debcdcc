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

// e^x = 2^(k/32) e^r with k = x * 32/ln 2 rounded to an integer and
// r = x - k ln2/32, so |r| <= ln2/64 (0.0108304247, with a margin for the
// rounding of k's product). k ln2/32 is taken off in two pieces: the first
// has 40 significant bits, so its product with any |k| < 2^13 is exact, and
// x - k * LN2_OVER_32_HI is exact too (the two are within a factor of two
// of each other, or k is 0).
constexpr double THIRTY_TWO_OVER_LN2 = 46.16624130844683;  // 0x4047'1547'652B'82FE
constexpr double LN2_OVER_32_HI = 0.021660849392503678;    // 0x3F96'2E42'FEFA'4000
constexpr double LN2_OVER_32_LO = -5.387326414254636e-15;  // 0xBCF8'432A'1B0E'2634
static_assert(std::bit_cast<std::uint64_t>(THIRTY_TWO_OVER_LN2) == 0x4047'1547'652B'82FE);
static_assert(std::bit_cast<std::uint64_t>(LN2_OVER_32_HI) == 0x3F96'2E42'FEFA'4000);
static_assert(std::bit_cast<std::uint64_t>(LN2_OVER_32_LO) == 0xBCF8'432A'1B0E'2634);

// Adding and taking off 1.5 * 2^52 rounds a double below 2^51 in
// magnitude to the nearest integer (ties to even), exactly.
constexpr double ROUND_TO_INTEGER = 0x1.8p52;  // 0x4338'0000'0000'0000

// 2^(j/32), j = 0..31, each rounded to double (relative error <= 2^-53).
constexpr double EXP2_J_OVER_32[32] = {
    1.0,                 // 0x3FF0'0000'0000'0000
    1.0218971486541166,  // 0x3FF0'59B0'D315'8574
    1.0442737824274138,  // 0x3FF0'B558'6CF9'890F
    1.0671404006768237,  // 0x3FF1'1301'D012'5B51
    1.0905077326652577,  // 0x3FF1'72B8'3C7D'517B
    1.1143867425958924,  // 0x3FF1'D487'3168'B9AA
    1.1387886347566916,  // 0x3FF2'387A'6E75'6238
    1.1637248587775775,  // 0x3FF2'9E9D'F51F'DEE1
    1.189207115002721,   // 0x3FF3'06FE'0A31'B715
    1.215247359980469,   // 0x3FF3'71A7'373A'A9CB
    1.241857812073484,   // 0x3FF3'DEA6'4C12'3422
    1.2690509571917332,  // 0x3FF4'4E08'6061'892D
    1.2968395546510096,  // 0x3FF4'BFDA'D536'2A27
    1.3252366431597413,  // 0x3FF5'342B'569D'4F82
    1.3542555469368927,  // 0x3FF5'AB07'DD48'5429
    1.383909881963832,   // 0x3FF6'247E'B03A'5585
    1.4142135623730951,  // 0x3FF6'A09E'667F'3BCD
    1.4451808069770467,  // 0x3FF7'1F75'E8EC'5F74
    1.4768261459394993,  // 0x3FF7'A114'73EB'0187
    1.5091644275934228,  // 0x3FF8'2589'994C'CE13
    1.5422108254079407,  // 0x3FF8'ACE5'422A'A0DB
    1.5759808451078865,  // 0x3FF9'3737'B0CD'C5E5
    1.6104903319492543,  // 0x3FF9'C491'82A3'F090
    1.645755478153965,   // 0x3FFA'5503'B23E'255D
    1.681792830507429,   // 0x3FFA'E89F'995A'D3AD
    1.718619298122478,   // 0x3FFB'7F76'F2FB'5E47
    1.7562521603732995,  // 0x3FFC'199B'DD85'529C
    1.7947090750031072,  // 0x3FFC'B720'DCEF'9069
    1.8340080864093424,  // 0x3FFD'5818'DCFB'A487
    1.8741676341103,     // 0x3FFD'FC97'337B'9B5F
    1.9152065613971474,  // 0x3FFE'A4AF'A2A4'90DA
    1.9571441241754002,  // 0x3FFF'5076'5B6E'4540
};
static_assert(std::bit_cast<std::uint64_t>(EXP2_J_OVER_32[16]) == 0x3FF6'A09E'667F'3BCD);
static_assert(std::bit_cast<std::uint64_t>(EXP2_J_OVER_32[31]) == 0x3FFF'5076'5B6E'4540);

// e^r = 1 + r + r^2 (C2 + C3 r + C4 r^2 + C5 r^3) for |r| <= 0.0108304247:
// fitted to (e^r - 1 - r)/r^2 and rounded to double, the polynomial is
// within 2^-51.6 of e^r, relative.
constexpr double EXP_C2 = 0.4999999999976113;     // 0x3FDF'FFFF'FFFF'57E9
constexpr double EXP_C3 = 0.16666666666632543;    // 0x3FC5'5555'5555'254F
constexpr double EXP_C4 = 0.041666829580991785;   // 0x3FA5'555A'CCC1'B912
constexpr double EXP_C5 = 0.008333356606798872;   // 0x3F81'1114'30BC'A26E
static_assert(std::bit_cast<std::uint64_t>(EXP_C2) == 0x3FDF'FFFF'FFFF'57E9);
static_assert(std::bit_cast<std::uint64_t>(EXP_C3) == 0x3FC5'5555'5555'254F);
static_assert(std::bit_cast<std::uint64_t>(EXP_C4) == 0x3FA5'555A'CCC1'B912);
static_assert(std::bit_cast<std::uint64_t>(EXP_C5) == 0x3F81'1114'30BC'A26E);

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

// Relative error of the double results below: at most 2^-50.8 for e^x
// (the polynomial's 2^-51.6, the table's 2^-53 and the last sum's 2^-53;
// r's own rounding adds under 2^-59), 2^-49.9 for cosh x = (E + 1/E)/2 and
// 2^-49.1 for sinh x = (E - 1/E)/2 from |x| > 0.5 on, where the difference
// magnifies E's error by coth 0.5 = 2.16 at most; 2^-52.5 for the sinh
// polynomial. The rounding test allows 2^-47, eight times the largest.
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

#endif
