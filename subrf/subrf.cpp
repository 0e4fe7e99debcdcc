// SPDX-License-Identifier: MIT
// subrf: reduction modulo pi, the series for cosh y - cos x, and the
// cosh/sinh pair. Every step below is one IEEE 754 operation rounded to
// nearest in the precision its type names; the guards make sure the
// compiler keeps it that way.

// The guards on the float arithmetic first, before anything is compiled.
#include "subrf_internal.h"

#include "subrf.h"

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

namespace {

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
    // Where the float would be normal (see ROUNDING_LOW_BITS).
    if (((bits >> 52) & 0x7FF) >= FLOAT_NORMAL_EXPONENT) {
        return ((bits - (ROUNDING_MIDPOINT - ROUNDING_MARGIN)) & ROUNDING_LOW_BITS) > 2 * ROUNDING_MARGIN;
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
bool exp_path_built(ExpPath) { return true; }
bool exp_path_available(ExpPath path) { return path == ExpPath::separate || cpu_has_fma(); }
ExpPath exp_path_taken() { return fused_path_taken() ? ExpPath::fused : ExpPath::separate; }
bool take_exp_path(ExpPath path) {
    if (!exp_path_available(path)) return false;
    chosen_path.store(static_cast<unsigned char>(path), std::memory_order_relaxed);
    return true;
}
#else
bool exp_path_built(ExpPath path) { return path == ExpPath::separate; }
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
