// SPDX-License-Identifier: MIT
// subrf: reduction modulo pi, the series for cosh y - cos x, and the
// cosh/sinh pair. Every step below is one IEEE 754 operation rounded to
// nearest in the precision its type names; the guards make sure the
// compiler keeps it that way.

// std::bit_cast, and the constant checks built on it, are C++20's; the
// header alone asks only C99 or C++17 of its callers.
#if __cplusplus < 202002L
#error "subrf: subrf.cpp is C++20; build it with -std=c++20 or later"
#endif

#include "subrf.h"
#include "exp_tables.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// On x86-64 the exponential has a second path, with fused multiply-adds,
// taken where CPUID reports them. Elsewhere every operation is separate.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define SUBRF_FUSED_PATH 1
#include <atomic>
#include <cpuid.h>
#else
#define SUBRF_FUSED_PATH 0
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

}  // namespace

// The exponential and hyperbolic functions _cchshf is built on. By default
// they are the library's own and correctly rounded, so that _cchshf gives
// the same bits on every platform; with SUBRF_HOST_LIBM they are the
// platform's. External linkage, hidden from the shared library's exports,
// so that the tests can sweep them.
namespace subrf_internal {

#if SUBRF_HOST_LIBM

float _expf(float x) { return std::exp(x); }
float _coshf(float x) { return std::cosh(x); }
float _sinhf(float x) { return std::sinh(x); }
// 0.5 e^x from the double exponential, rounded once to float: e^-x is some
// 2^-256 of e^x where this is used, so it is cosh x and sinh x both.
float _half_expf(float x) { return static_cast<float>(0.5 * std::exp(static_cast<double>(x))); }

#else

namespace {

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

// The two paths differ only in how they evaluate scale * e^r for
// |r| <= 1/256, with scale within 2^-51.4 of e^(k/128). Every function
// below is written once, over the path, and built once for each.
struct SeparateOperations {
    // (scale + scale r) + (scale r^2)(C2 + C3 r + C4 r^2). The two halves do
    // not wait for each other, and the short one waits for the table.
    static double scaled_exp(double scale, double r) {
        const double r2 = r * r;
        const double w = (EXP_C2 + EXP_C3 * r) + EXP_C4 * r2;
        return (scale + scale * r) + (scale * r2) * w;
    }
};

#if SUBRF_FUSED_PATH
struct FusedMultiplyAdds {
    // scale + scale (r + r^2 w), with r + r^2 w made from r alone while the
    // table is read. Its roundings come to 1.01 * 2^-53 of the result: the
    // last one, and that of r + r^2 w, below 2^-61 of it as
    // |r + r^2 w| < 2^-7.99 (those of w and r^2 weigh less still), where
    // the bound above allows 2.02 * 2^-53; so it holds here too. Every fma
    // is an explicit call, inside functions built for the instruction;
    // nothing else is fused. The builtin, not std::fma: unoptimised, GCC
    // would call std::fma out of line, built without the instruction, and
    // reach the C library's fma, which some platforms get wrong.
    [[gnu::target("fma")]] static double scaled_exp(double scale, double r) {
        const double r2 = r * r;
        const double w = __builtin_fma(EXP_C4, r2, __builtin_fma(EXP_C3, r, EXP_C2));
        return __builtin_fma(scale, __builtin_fma(r2, w, r), scale);
    }
};

// Whether the CPU has FMA and the system saves the vector registers'
// state it needs (CPUID leaf 1, then XCR0's SSE and AVX bits).
bool cpu_has_fma() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
    constexpr unsigned FMA = 1u << 12, OSXSAVE = 1u << 27, AVX = 1u << 28;
    if ((ecx & (FMA | OSXSAVE | AVX)) != (FMA | OSXSAVE | AVX)) return false;
    unsigned xcr0_low = 0, xcr0_high = 0;
    __asm__("xgetbv" : "=a"(xcr0_low), "=d"(xcr0_high) : "c"(0u));
    constexpr unsigned SSE_AND_AVX_STATE = 0x6;
    return (xcr0_low & SSE_AND_AVX_STATE) == SSE_AND_AVX_STATE;
}

// The path of every call in the process: chosen by the first call from
// CPUID, then the same in every thread (or as the tests choose it, see
// take_exp_path). Both paths give the same bits; this is speed only.
constexpr unsigned char PATH_NOT_CHOSEN = 0xFF;
std::atomic<unsigned char> chosen_path{PATH_NOT_CHOSEN};

ExpPath path_of_cpu() { return cpu_has_fma() ? ExpPath::fused : ExpPath::separate; }

// The first call's choice, out of the way of every later call. Threads
// that race here all find the same path; one that the tests chose first is
// kept.
[[gnu::noinline, gnu::cold]] unsigned char choose_path() {
    unsigned char expected = PATH_NOT_CHOSEN;
    chosen_path.compare_exchange_strong(expected, static_cast<unsigned char>(path_of_cpu()),
                                        std::memory_order_relaxed);
    return chosen_path.load(std::memory_order_relaxed);
}

bool fused_path_taken() {
    unsigned char path = chosen_path.load(std::memory_order_relaxed);
    if (path == PATH_NOT_CHOSEN) [[unlikely]] path = choose_path();
    return path == static_cast<unsigned char>(ExpPath::fused);
}
#endif

// e^x in double for EXP_UNDERFLOW_BOUND <= x <= EXP_OVERFLOW_BOUND. This
// and the functions over the path below are always inlined, so that each
// path's entry point is built whole for its instructions.
template <class Path>
[[gnu::always_inline]] inline double exp_in_double(float x) {
    const ExpReduction e = exp_reduce_single(x);
    return Path::scaled_exp(exp_of_multiple(e.k), e.r);
}

// e^a and e^-a in double for 0 <= a <= EXP_OVERFLOW_BOUND, from one
// reduction: -a = -k/128 - r, and the tables reach -k too.
struct ExpPair {
    double plus;
    double minus;
};

template <class Path>
[[gnu::always_inline]] inline ExpPair exp_pair_in_double(float a) {
    const ExpReduction e = exp_reduce_single(a);
    return {Path::scaled_exp(exp_of_multiple(e.k), e.r), Path::scaled_exp(exp_of_multiple(-e.k), -e.r)};
}

// A double-double: hi + lo, |lo| at most half an ulp of hi. Only the rare
// inputs whose double result lies within FAST_PATH_ERROR of a rounding
// boundary come here; these are accurate to about 2^-100.
struct DoubleDouble {
    double hi;
    double lo;
};

DoubleDouble two_sum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

DoubleDouble fast_two_sum(double a, double b) {  // |a| >= |b|
    const double s = a + b;
    return {s, b - (s - a)};
}

// Dekker's exact product, without a fused multiply-add: each factor split
// into two halves of 26 bits, whose products are exact.
DoubleDouble two_product(double a, double b) {
    constexpr double SPLITTER = 134217729.0;  // 2^27 + 1, 0x41A0'0000'0200'0000
    const double ca = SPLITTER * a;
    const double a_hi = ca - (ca - a);
    const double a_lo = a - a_hi;
    const double cb = SPLITTER * b;
    const double b_hi = cb - (cb - b);
    const double b_lo = b - b_hi;
    const double p = a * b;
    return {p, ((a_hi * b_hi - p) + a_hi * b_lo + a_lo * b_hi) + a_lo * b_lo};
}

DoubleDouble add(DoubleDouble a, DoubleDouble b) {
    const DoubleDouble s = two_sum(a.hi, b.hi);
    const DoubleDouble t = two_sum(a.lo, b.lo);
    const DoubleDouble u = fast_two_sum(s.hi, s.lo + t.hi);
    return fast_two_sum(u.hi, u.lo + t.lo);
}

DoubleDouble multiply(DoubleDouble a, DoubleDouble b) {
    const DoubleDouble p = two_product(a.hi, b.hi);
    return fast_two_sum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

DoubleDouble divide(DoubleDouble a, DoubleDouble b) {
    const double q1 = a.hi / b.hi;
    DoubleDouble r = add(a, multiply({-q1, 0.0}, b));
    const double q2 = r.hi / b.hi;
    r = add(r, multiply({-q2, 0.0}, b));
    const double q3 = r.hi / b.hi;
    return add(fast_two_sum(q1, q2), {q3, 0.0});
}

// Adding and taking off 1.5 * 2^52 rounds a double below 2^51 in
// magnitude to the nearest integer (ties to even), exactly.
constexpr double ROUND_TO_INTEGER = 0x1.8p52;  // 0x4338'0000'0000'0000

// ln 2 in three pieces: 40 and 40 significant bits, then the rest rounded
// to double; together within 2^-133 of ln 2.
constexpr double INV_LN2 = 1.4426950408889634;            // 0x3FF7'1547'652B'82FE
constexpr double LN2_PIECE1 = 0.6931471805601177;         // 0x3FE6'2E42'FEFA'4000
constexpr double LN2_PIECE2 = -1.7239444525610826e-13;    // 0xBD48'432A'1B0E'2000
constexpr double LN2_PIECE3 = -4.00865610552017e-26;      // 0xBAA8'CFF8'1A12'A17E
static_assert(std::bit_cast<std::uint64_t>(INV_LN2) == 0x3FF7'1547'652B'82FE);
static_assert(std::bit_cast<std::uint64_t>(LN2_PIECE1) == 0x3FE6'2E42'FEFA'4000);
static_assert(std::bit_cast<std::uint64_t>(LN2_PIECE2) == 0xBD48'432A'1B0E'2000);
static_assert(std::bit_cast<std::uint64_t>(LN2_PIECE3) == 0xBAA8'CFF8'1A12'A17E);

// Terms of the series the accurate path sums: enough for |r| <= 0.35
// (r^28/28! < 2^-115) and for sinh of |s| < 1 (s^29/29! < 2^-102).
constexpr int SERIES_TERMS = 28;

// e^x as a double-double, for EXP_UNDERFLOW_BOUND <= x <= EXP_OVERFLOW_BOUND:
// x = k ln2 + r with |r| <= 0.35, e^r by its Taylor series.
DoubleDouble exp_accurately(float x) {
    const double xd = static_cast<double>(x);
    const double kd = (xd * INV_LN2 + ROUND_TO_INTEGER) - ROUND_TO_INTEGER;  // |k| <= 217
    // k * LN2_PIECE1 and k * LN2_PIECE2 are exact, and so is the first
    // difference; the third piece's product is below 2^-72.
    const DoubleDouble r =
        add(two_sum(xd - kd * LN2_PIECE1, -kd * LN2_PIECE2), {-kd * LN2_PIECE3, 0.0});
    DoubleDouble sum{1.0, 0.0};
    DoubleDouble term{1.0, 0.0};
    for (int n = 1; n <= SERIES_TERMS; ++n) {
        term = divide(multiply(term, r), {static_cast<double>(n), 0.0});
        sum = add(sum, term);
    }
    const double two_k = std::bit_cast<double>(
        static_cast<std::uint64_t>(static_cast<std::int64_t>(kd) + 1023) << 52);
    return {sum.hi * two_k, sum.lo * two_k};  // exact: no part leaves the normal range
}

DoubleDouble sinh_accurately(float x) {
    const double xd = static_cast<double>(x);
    if (std::fabs(xd) < 1.0) {
        // s + s^3/3! + s^5/5! + ...: no cancellation.
        const DoubleDouble s2 = two_product(xd, xd);
        DoubleDouble sum{xd, 0.0};
        DoubleDouble term{xd, 0.0};
        for (int n = 1; 2 * n + 1 <= SERIES_TERMS + 1; ++n) {
            term = divide(multiply(term, s2), {static_cast<double>((2 * n) * (2 * n + 1)), 0.0});
            sum = add(sum, term);
        }
        return sum;
    }
    const DoubleDouble e = exp_accurately(std::fabs(x));
    const DoubleDouble inverse = divide({1.0, 0.0}, e);
    const DoubleDouble difference = add(e, {-inverse.hi, -inverse.lo});
    const double half = std::copysign(0.5, xd);
    return {half * difference.hi, half * difference.lo};
}

DoubleDouble cosh_accurately(float x) {
    const DoubleDouble e = exp_accurately(std::fabs(x));
    const DoubleDouble sum = add(e, divide({1.0, 0.0}, e));
    return {0.5 * sum.hi, 0.5 * sum.lo};
}

// The float nearest hi + lo: hi rounded to odd in its last bit wherever lo
// is not zero, then to float. Rounding to odd keeps the exact value's side
// of every float midpoint, since a double has more than two bits beyond a
// float's (subnormal floats included), so the one rounding to float is the
// correct one.
float round_to_float(DoubleDouble v) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(v.hi);
    if (v.lo != 0.0 && (bits & 1) == 0) {
        bits = ((v.lo > 0.0) == (v.hi > 0.0)) ? bits + 1 : bits - 1;
    }
    return static_cast<float>(std::bit_cast<double>(bits));
}

// Whether every value within FAST_PATH_ERROR of y rounds to the same float;
// if so, that float is stored.
bool rounds_alike(double y, float &result) {
    result = static_cast<float>(y);
    const auto bits = std::bit_cast<std::uint64_t>(y);
    // Where the float would be normal, the 29 bits of y's significand below
    // a float's decide, and the only boundary among them is the midpoint
    // 2^28. FAST_PATH_ERROR is at most 64 ulps of y, whatever its binade.
    constexpr std::uint64_t LOW_BITS = (std::uint64_t{1} << 29) - 1;
    constexpr std::uint64_t MIDPOINT = std::uint64_t{1} << 28;
    constexpr std::uint64_t MARGIN = 64;
    constexpr std::uint64_t FLOAT_NORMAL_EXPONENT = 1023 - 126;  // 2^-126
    if (((bits >> 52) & 0x7FF) >= FLOAT_NORMAL_EXPONENT) {
        return ((bits - (MIDPOINT - MARGIN)) & LOW_BITS) > 2 * MARGIN;
    }
    // A subnormal float or zero: round both ends of the interval.
    const double margin = y * FAST_PATH_ERROR;
    return static_cast<float>(y - margin) == static_cast<float>(y + margin);
}

template <class Path>
[[gnu::always_inline]] inline float expf_on(float x) {
    if (!(x <= EXP_OVERFLOW_BOUND)) return x * 0x1p127f;  // +inf (overflowing), or NaN
    if (!(x >= EXP_UNDERFLOW_BOUND)) return 0.0f;
    float result;
    if (rounds_alike(exp_in_double<Path>(x), result)) [[likely]] return result;
    return round_to_float(exp_accurately(x));
}

template <class Path>
[[gnu::always_inline]] inline float half_expf_on(float x) {
    if (!(x <= EXP_OVERFLOW_BOUND)) return x * 0x1p127f;
    if (!(x >= EXP_UNDERFLOW_BOUND)) return 0.0f;
    float result;
    if (rounds_alike(0.5 * exp_in_double<Path>(x), result)) [[likely]] return result;
    const DoubleDouble e = exp_accurately(x);
    return round_to_float({0.5 * e.hi, 0.5 * e.lo});
}

template <class Path>
[[gnu::always_inline]] inline float coshf_on(float x) {
    const float a = std::fabs(x);
    if (!(a <= EXP_OVERFLOW_BOUND)) return a * 0x1p127f;  // +inf, or NaN
    const ExpPair e = exp_pair_in_double<Path>(a);
    float result;
    if (rounds_alike(0.5 * (e.plus + e.minus), result)) [[likely]] return result;
    return round_to_float(cosh_accurately(x));
}

template <class Path>
[[gnu::always_inline]] inline float sinhf_on(float x) {
    const float a = std::fabs(x);
    double y;
    if (a <= SINH_POLYNOMIAL_LIMIT) {
        const double s = static_cast<double>(x);
        const double s2 = s * s;
        y = s + s * s2 * (SINH_S0 + s2 * (SINH_S1 + s2 * (SINH_S2 + s2 * (SINH_S3 + s2 * SINH_S4))));
    } else {
        if (!(a <= EXP_OVERFLOW_BOUND)) return x * 0x1p127f;  // +-inf, or NaN
        const ExpPair e = exp_pair_in_double<Path>(a);
        y = std::copysign(0.5 * (e.plus - e.minus), static_cast<double>(x));
    }
    float result;
    if (rounds_alike(y, result)) [[likely]] return result;
    return round_to_float(sinh_accurately(x));
}

#if SUBRF_FUSED_PATH
// Each entry point whole, built for FMA.
[[gnu::target("fma")]] float expf_fused(float x) { return expf_on<FusedMultiplyAdds>(x); }
[[gnu::target("fma")]] float half_expf_fused(float x) { return half_expf_on<FusedMultiplyAdds>(x); }
[[gnu::target("fma")]] float coshf_fused(float x) { return coshf_on<FusedMultiplyAdds>(x); }
[[gnu::target("fma")]] float sinhf_fused(float x) { return sinhf_on<FusedMultiplyAdds>(x); }
#endif

}  // namespace

float _expf(float x) {
#if SUBRF_FUSED_PATH
    if (fused_path_taken()) return expf_fused(x);
#endif
    return expf_on<SeparateOperations>(x);
}

float _half_expf(float x) {
#if SUBRF_FUSED_PATH
    if (fused_path_taken()) return half_expf_fused(x);
#endif
    return half_expf_on<SeparateOperations>(x);
}

float _coshf(float x) {
#if SUBRF_FUSED_PATH
    if (fused_path_taken()) return coshf_fused(x);
#endif
    return coshf_on<SeparateOperations>(x);
}

float _sinhf(float x) {
#if SUBRF_FUSED_PATH
    if (fused_path_taken()) return sinhf_fused(x);
#endif
    return sinhf_on<SeparateOperations>(x);
}

#endif

// The paths, for the tests and the check to run each.
#if SUBRF_FUSED_PATH && !SUBRF_HOST_LIBM
bool exp_path_available(ExpPath path) { return path == ExpPath::separate || cpu_has_fma(); }
ExpPath exp_path_taken() { return fused_path_taken() ? ExpPath::fused : ExpPath::separate; }
bool take_exp_path(ExpPath path) {
    if (!exp_path_available(path)) return false;
    chosen_path.store(static_cast<unsigned char>(path), std::memory_order_relaxed);
    return true;
}
#else
bool exp_path_available(ExpPath path) { return path == ExpPath::separate; }
ExpPath exp_path_taken() { return ExpPath::separate; }
bool take_exp_path(ExpPath path) { return exp_path_available(path); }
#endif

}  // namespace subrf_internal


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

namespace subrf_internal {

// u / sum > 3.0e-8 in float, without the division (see
// SERIES_STOP_MIDPOINT). External and hidden, like the functions above, so
// that a test can hold it to the quotient; the loop below inlines it.
bool series_continues(float u, float sum) {
    const double u_magnitude = std::fabs(static_cast<double>(u));
    const double sum_magnitude = std::fabs(static_cast<double>(sum));
    return u_magnitude > SERIES_STOP_MIDPOINT * sum_magnitude;
}

}  // namespace subrf_internal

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
        // What stopping here leaves out, y^36/36! and on, is worth 6.2 ulps
        // of the sum at the top of the finite range (|b| = 6.79609394);
        // with the roundings, the worst error found there is 14.3 ulps.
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
        // before a test on t would. It decides as u / sum > 3.0e-8 in float
        // would (see SERIES_STOP_MIDPOINT): z = 0 (0 against 0), an infinite
        // sum and a NaN end the loop.
        const float u = (yp + xp) / fact;
        if (!subrf_internal::series_continues(u, sum)) break;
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
    using subrf_internal::_coshf;
    using subrf_internal::_expf;
    using subrf_internal::_half_expf;
    using subrf_internal::_sinhf;

    if (std::fabs(x) <= CCHSH_SMALL_LIMIT) {
        *cosh_x = _coshf(x);
        *sinh_x = _sinhf(x);
        return;
    }

    // Above CCHSH_LAST_FINITE_EXP expf(x) overflows for every finite x,
    // although cosh x and sinh x do not yet; there both are e^x / 2, to far
    // better than float precision (e^-x is some 2^-256 of e^x). Testing x
    // before the call keeps the common path to one comparison and a branch
    // not taken, and frees x from surviving the call. +inf and NaN pass
    // through to the formula, which gives their results.
    if (!(x <= CCHSH_LAST_FINITE_EXP)) [[unlikely]] {
        if (x < std::numeric_limits<float>::infinity()) {
            const float half_e = _half_expf(x);
            *sinh_x = half_e;
            *cosh_x = half_e;
            return;
        }
    }

    float e = _expf(x);
    const float h = 0.5f / e;
    e = e * 0.5f;
    *sinh_x = e - h;
    *cosh_x = e + h;
}
