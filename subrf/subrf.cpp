// SPDX-License-Identifier: MIT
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

#include "subrf_internal.h"

namespace {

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

// e^x in double for EXP_UNDERFLOW_BOUND <= x <= EXP_OVERFLOW_BOUND, within
// 2^-50.8 relative.
double exp_in_double(float x) {
    const double xd = static_cast<double>(x);
    // k sits in the low bits of the shifted sum, in two's complement.
    const double shifted = xd * THIRTY_TWO_OVER_LN2 + ROUND_TO_INTEGER;
    const auto k_bits = std::bit_cast<std::uint64_t>(shifted);
    const double kd = shifted - ROUND_TO_INTEGER;  // |k| <= 6925
    const double r = (xd - kd * LN2_OVER_32_HI) - kd * LN2_OVER_32_LO;
    // 2^(k >> 5) * 2^((k & 31)/32): the power of two goes into the exponent
    // field of the table's entry, exactly; the bits shifted out, and the
    // carry out of the top, are the sum's own.
    const double scale = std::bit_cast<double>(
        std::bit_cast<std::uint64_t>(EXP2_J_OVER_32[k_bits & 31]) + ((k_bits >> 5) << 52));
    // e^r - 1, in two halves that do not wait for each other.
    const double r2 = r * r;
    const double p = r + r2 * ((EXP_C2 + r * EXP_C3) + r2 * (EXP_C4 + r * EXP_C5));
    return scale + scale * p;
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

}  // namespace

float _expf(float x) {
    if (!(x <= EXP_OVERFLOW_BOUND)) return x * 0x1p127f;  // +inf (overflowing), or NaN
    if (!(x >= EXP_UNDERFLOW_BOUND)) return 0.0f;
    float result;
    if (rounds_alike(exp_in_double(x), result)) [[likely]] return result;
    return round_to_float(exp_accurately(x));
}

float _half_expf(float x) {
    if (!(x <= EXP_OVERFLOW_BOUND)) return x * 0x1p127f;
    if (!(x >= EXP_UNDERFLOW_BOUND)) return 0.0f;
    float result;
    if (rounds_alike(0.5 * exp_in_double(x), result)) [[likely]] return result;
    const DoubleDouble e = exp_accurately(x);
    return round_to_float({0.5 * e.hi, 0.5 * e.lo});
}

float _coshf(float x) {
    const float a = std::fabs(x);
    if (!(a <= EXP_OVERFLOW_BOUND)) return a * 0x1p127f;  // +inf, or NaN
    const double e = exp_in_double(a);
    float result;
    if (rounds_alike(0.5 * (e + 1.0 / e), result)) [[likely]] return result;
    return round_to_float(cosh_accurately(x));
}

float _sinhf(float x) {
    const float a = std::fabs(x);
    double y;
    if (a <= SINH_POLYNOMIAL_LIMIT) {
        const double s = static_cast<double>(x);
        const double s2 = s * s;
        y = s + s * s2 * (SINH_S0 + s2 * (SINH_S1 + s2 * (SINH_S2 + s2 * (SINH_S3 + s2 * SINH_S4))));
    } else {
        if (!(a <= EXP_OVERFLOW_BOUND)) return x * 0x1p127f;  // +-inf, or NaN
        const double e = exp_in_double(a);
        y = std::copysign(0.5 * (e - 1.0 / e), static_cast<double>(x));
    }
    float result;
    if (rounds_alike(y, result)) [[likely]] return result;
    return round_to_float(sinh_accurately(x));
}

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
