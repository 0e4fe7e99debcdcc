// subrf: reduction modulo pi, the series for cosh y - cos x, and the
// cosh/sinh pair. Every step below is one IEEE 754 operation rounded to
// nearest in the precision its type names; the guards make sure the
// compiler keeps it that way.

#include "subrf.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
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
// cancellation between its two powers, is at most this fraction of the sum.
constexpr double SERIES_TOLERANCE = 3.0e-8;
static_assert(std::bit_cast<std::uint64_t>(SERIES_TOLERANCE) == 0x3E60'1B2B'29A4'692B);

// Passes of the series never exceed this. The ninth is half a pass: its
// first term takes the running factorial to 34!, 2.95232823e+38
// (0x7F5E'1BC6), the last even factorial below FLT_MAX, and the sum is
// returned there.
constexpr int SERIES_MAX_PASSES = 9;

// The exponential branch of the cosh/sinh pair starts above this.
constexpr float CCHSH_SMALL_LIMIT = 0.5f;  // 0x3F00'0000

// The largest x whose exponential is below FLT_MAX: e^x is 123 ulps short
// of FLT_MAX there, and at the next float, 88.7228394, it is 5 ulps beyond
// it, so every faithful expf is finite up to here and overflows from there.
constexpr float CCHSH_LAST_FINITE_EXP = 88.7228317f;  // 0x42B1'7217
static_assert(std::bit_cast<std::uint32_t>(CCHSH_LAST_FINITE_EXP) == 0x42B1'7217);

// Truncation toward zero that saturates: NaN and everything below -2^31
// give INT32_MIN, everything from 2^31 up gives INT32_MAX, on every
// platform. A plain cast is undefined out of range, and x86 gives
// INT32_MIN for +1e10.
std::int32_t truncate_saturating(float q) {
    constexpr float TWO_POW_31 = 0x1p31f;  // 2147483648, 0x4F00'0000
    if (q >= TWO_POW_31) return std::numeric_limits<std::int32_t>::max();
    if (q >= -TWO_POW_31) return static_cast<std::int32_t>(q);
    return std::numeric_limits<std::int32_t>::min();  // below range, or NaN
}

// cosh x = sinh x = e^x / 2, to far better than float precision, where
// expf(x) has overflowed for a finite x (x > 88.72): e^-x is some 2^-256
// of e^x there. The double exponential holds e^x up to x = 709 and halving it is
// exact, so the one rounding that matters is the last, to float: within
// half an ulp plus the double's own error. From x = 89.4159927 (0x42B2'D4FD),
// the first float whose cosh reaches 2^128, that rounding gives +inf; the
// float before it has cosh below FLT_MAX.
float half_exp_beyond_float_overflow(float x) {
    return static_cast<float>(0.5 * std::exp(static_cast<double>(x)));
}

}  // namespace

extern "C" float _redupif(float x) {
    float q = x / PI_SINGLE;

    // Adding one half of the quotient's sign before truncating rounds
    // halves away from zero: q + 0.5 for q >= 0, q - 0.5 below. The one
    // input where the sign and that test disagree is -0, which gets -0.5
    // instead of +0.5; both truncate to 0, so the multiple is the same. NaN
    // stays NaN either way. Without a branch, mixed signs cost nothing.
    q = q + std::copysign(0.5f, q);

    const std::int32_t n = truncate_saturating(q);

    // Exact while |n| <= 2^24; the saturated 2147483647 rounds to 2^31.
    const float m = static_cast<float>(n);

    // In double, in this order. The first two products are exact; the
    // third is rounded by itself before it is subtracted.
    const double md = static_cast<double>(m);
    double r = static_cast<double>(x) - md * PI_PIECE1;
    r = r - md * PI_PIECE2;
    r = r - md * PI_PIECE3;
    return static_cast<float>(r);
}

namespace {

float ctansf_of_parts(float a, float b) {
    float x = std::fabs(a + a);
    const float y = std::fabs(b + b);
    x = _redupif(x);  // within about +-pi/2, and may be negative

    const float X = x * x;
    const float Y = y * y;
    float xp = 1.0f;
    float yp = 1.0f;
    float fact = 1.0f;
    float k = 0.0f;
    float sum = 0.0f;

    // Each pass adds (y^(4m-2) + x^(4m-2)) / (4m-2)! and then
    // (y^(4m) - x^(4m)) / (4m)!. Powers and factorial are running float
    // products, so the order of every operation is part of the result.
    for (int pass = 1;; ++pass) {
        k = k + 1.0f;
        fact = fact * k;
        k = k + 1.0f;
        fact = fact * k;
        xp = xp * X;
        yp = yp * Y;
        sum = sum + (yp + xp) / fact;

        // The next factorial, 35 * 34!, overflows to +inf. Where the powers
        // overflow with it (5.88 <= |b| < 8) the second term would be
        // inf/inf, a NaN added to a finite sum; everywhere else it is +-0.
        // What stopping here leaves out is worth at most about 12 ulps of
        // the sum, near the top of the finite range (|b| = 6.796).
        if (pass == SERIES_MAX_PASSES) break;

        k = k + 1.0f;
        fact = fact * k;
        k = k + 1.0f;
        fact = fact * k;
        xp = xp * X;
        yp = yp * Y;
        const float t = (yp - xp) / fact;
        sum = sum + t;

        // The test uses the second term without the cancellation between
        // its powers: t itself vanishes where y equals |x|, and is tiny
        // beside that line while the terms are not, so a test on t would
        // end the sum a pass or more early. |t| <= u, so this never stops
        // before a test on t would. A NaN quotient (0/0 at z = 0, inf/inf once the sum is
        // infinite, a NaN input) fails the comparison and ends the loop.
        const float u = (yp + xp) / fact;
        const float d = u / sum;
        if (!(std::fabs(static_cast<double>(d)) > SERIES_TOLERANCE)) break;
    }
    return sum;
}

}  // namespace

#ifdef SUBRF_CTANSF_IN_WORDS
// The symbol _ctansf with GCC's convention on 32-bit PowerPC: the parts'
// bits in r3 and r4 (see the header).
extern "C" float subrf_ctansf_parts_in_words(std::uint32_t re_bits, std::uint32_t im_bits) {
    return ctansf_of_parts(std::bit_cast<float>(re_bits), std::bit_cast<float>(im_bits));
}
#else
extern "C" float _ctansf(subrf_complex_float z) {
    float parts[2];
    std::memcpy(parts, &z, sizeof parts);
    return ctansf_of_parts(parts[0], parts[1]);
}
#endif

extern "C" void _cchshf(float x, float *cosh_x, float *sinh_x) {
    if (std::fabs(x) <= CCHSH_SMALL_LIMIT) {
        *cosh_x = std::cosh(x);
        *sinh_x = std::sinh(x);
        return;
    }

    // Above CCHSH_LAST_FINITE_EXP expf(x) overflows for every finite x, although cosh x and
    // sinh x do not yet. Testing x before the call keeps the common path to
    // one comparison and a branch not taken, and frees x from surviving the
    // call. +inf and NaN pass through to the formula, which gives their
    // results.
    if (!(x <= CCHSH_LAST_FINITE_EXP)) [[unlikely]] {
        if (x < std::numeric_limits<float>::infinity()) {
            const float half_e = half_exp_beyond_float_overflow(x);
            *sinh_x = half_e;
            *cosh_x = half_e;
            return;
        }
    }

    float e = std::exp(x);
    const float h = 0.5f / e;
    e = e * 0.5f;
    *sinh_x = e - h;
    *cosh_x = e + h;
}
