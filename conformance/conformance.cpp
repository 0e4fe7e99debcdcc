// SPDX-License-Identifier: MIT
#include "array_paths.h"
#include "bits.h"
#include "cases.h"
#include "check.h"
#include "float_landmarks.h"
#include "hardest_cases.h"
#include "lane_crossing.h"
#include "sweep.h"
#include "vector_variants.h"
#if SUBRF_CHECK_EACH_PATH
#include "own_functions.h"
#endif

#if defined(__linux__)
#include <sched.h>
#endif

#include <subrf.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace subrf_conformance {

std::uint32_t bits_of(float f) { return std::bit_cast<std::uint32_t>(f); }
float float_of(std::uint32_t bits) { return std::bit_cast<float>(bits); }

std::string bits_text(std::uint32_t bits) {
    char text[48];
    // Nine significant digits tell any two floats apart, and the bits settle signed zeros and
    // NaNs. 1.0f is shown as "1 [0x3F800000]".
    std::snprintf(text, sizeof text, "%.9g [0x%08X]", static_cast<double>(float_of(bits)), bits);
    return text;
}

std::optional<unsigned long> parse_whole_number(const char *text, unsigned long min, unsigned long max) {
    // strtoul would skip leading spaces and accept a sign, turning "-1" into a huge value. The
    // first character must therefore be a digit, which also refuses an empty text.
    if (text[0] < '0' || text[0] > '9') return std::nullopt;
    char *end = nullptr;
    // strtoul sets errno on overflow but does not clear it on success, so an older error would
    // otherwise be taken for one of this call.
    errno = 0;
    const unsigned long value = std::strtoul(text, &end, 10);
    // "12x" leaves end at the x and is refused as a whole; a number too large for unsigned long
    // shows in errno.
    if (*end != '\0' || errno != 0 || value < min || value > max) return std::nullopt;
    return value;
}

bool same_result(std::uint32_t got, std::uint32_t want) {
    // When a number is wanted and a NaN comes, the bits differ, so the plain comparison below
    // already refuses it.
    if (is_nan_bits(want)) return is_nan_bits(got);
    return got == want;
}

std::uint32_t ulps_apart(std::uint32_t a, std::uint32_t b) {
    // Sign-magnitude to a line on which neighbouring floats differ by 1.
    auto ordinal = [](std::uint32_t u) -> std::int64_t {
        // Both zeros map to 0 and negative floats lie below them. 1.0f and the next float,
        // 0x3F80'0000 and 0x3F80'0001, are 1 apart, and so are FLT_MAX and +inf. The 64-bit type
        // leaves room for the difference of two 31-bit magnitudes.
        const std::int64_t magnitude = u & 0x7FFF'FFFF;
        return (u & 0x8000'0000) ? -magnitude : magnitude;
    };
    const std::int64_t d = ordinal(a) - ordinal(b);
    // The largest distance, between the two ends of the line, is 2 * 0x7FFF'FFFF = 0xFFFF'FFFE and
    // still fits.
    return static_cast<std::uint32_t>(d < 0 ? -d : d);
}

namespace {

constexpr std::uint32_t PLUS_INF = 0x7F80'0000;
constexpr std::uint32_t MINUS_INF = 0xFF80'0000;

// Every expected value here was worked out from the routines' definitions
// and agrees with the published examples: decimal values to nine digits
// identify these floats uniquely. The correctly rounded expf, coshf and
// sinhf values come from MPFR and are verified by the tests.
constexpr RedupifCase REDUPIF_CASES[] = {
    {0x0000'0000, 0x0000'0000, "+0 gives +0"},
    {0x8000'0000, 0x8000'0000, "-0 gives -0"},
    {0x3F80'0000, 0x3F80'0000, "1 is already reduced"},
    {0x4040'0000, 0xBE10'FDAA, "3 gives 3 - pi = -0.141592652"},
    {0xC040'0000, 0x3E10'FDAA, "-3 gives 0.141592652"},
    {0x4080'0000, 0x3F5B'C095, "4 gives 0.858407319"},
    {0x42C8'0000, 0xBF07'ED51, "100 gives -0.530964911, multiple 32"},
    {0x4049'0FDB, 0x33BB'BD2E, "pi as float gives its excess 8.74227766e-08"},
    {0x3FC9'0FDB, 0xBFC9'0FDA, "quotient exactly 1/2 rounds away from zero"},
    {0x3FC9'0FDA, 0xBFC9'0FDB, "quotient 0.49999997 rounds up in float"},
    {0x5015'02F9, 0x4F41'EC2F, "1e10: multiple saturates at 2147483647"},
    {0xD015'02F9, 0xCF41'EC2F, "-1e10: multiple saturates at -2147483648"},
    {QUIET_NAN, QUIET_NAN, "NaN gives NaN"},
    {PLUS_INF, PLUS_INF, "+inf gives +inf"},
    {MINUS_INF, MINUS_INF, "-inf gives -inf"},
    // Fusing r - m*PI_PIECE3 into one rounding moves exactly 24 results,
    // all one ulp up in magnitude: 3282879.5 * 2^k for k = 0 to 11 and
    // their negatives, the 24 floats where the rounded third product
    // carries the remainder across a float midpoint. The first two
    // products are exact, so fusing them moves nothing. Any stride needs
    // these, and each binade's cases are the same in relation to its
    // midpoint, so the least, the largest and two between stand for all.
    {0x4A48'5EFE, 0x34A8'090C, "3282879.5: third product rounded before it is subtracted"},
    {0x4AC8'5EFE, 0x3528'090C, "6565759: third product rounded before it is subtracted"},
    {0x4F48'5EFE, 0x39A8'090C, "3.36166861e+09: third product rounded before it is subtracted"},
    {0xCFC8'5EFE, 0xBA28'090C, "-6.72333722e+09: third product rounded before it is subtracted"},
    // The third piece one ulp low changes only the 0x..485EFE family above
    // (6565759 gives 0x3528'090D), one ulp high only the 0x..4C58A1 one:
    // over all floats these are the only results either error moves, so a
    // check at any stride needs them.
    {0x4C4C'58A1, 0xB6B5'D83D, "53568132: PI_PIECE3 one ulp high gives 0xB6B5D83E"},
    {0xCC4C'58A1, 0x36B5'D83D, "-53568132: PI_PIECE3 one ulp high gives 0x36B5D83E"},
};

// Both parts have a clear sign bit in these rows. The checks flip the signs themselves and make
// four inputs of each row, which must all give the same bits.
constexpr CtansfCase CTANSF_CASES[] = {
    {0x0000'0000, 0x0000'0000, 0x0000'0000, "0 gives +0 after one pass (0/0 ends it)"},
    {0x3F00'0000, 0x0000'0000, 0x3EEB'5D7F, "0.5 gives 1 - cos 1 in three passes"},
    {0x0000'0000, 0x3F80'0000, 0x4030'C7D2, "i gives cosh 2 - 1 in four passes"},
    {0x3FC0'0000, 0x3DCC'CCCD, 0x3CF6'5E4C, "1.5+0.1i: odd multiple, cos 3 + cosh 0.2"},
    {0x3F49'0FDB, 0x0000'0000, 0x3F7F'FFFE, "pi/4 as float: 2a reduces to -1.57079625"},
    {0x4040'0000, 0x4040'0000, 0x4348'C168, "3+3i gives 200.755493 in seven passes"},
    {0x0000'0000, 0x40A0'0000, 0x462C'10EF, "5i: nine passes, the last one half a pass"},
    {0x0000'0000, 0x4234'0000, PLUS_INF, "45i: the powers of y overflow"},
    {0x0000'0000, 0x461C'4000, PLUS_INF, "10000i: the powers overflow in the first pass"},
    {QUIET_NAN, 0x0000'0000, QUIET_NAN, "NaN real part gives NaN"},
    {0x0000'0000, QUIET_NAN, QUIET_NAN, "NaN imaginary part gives NaN"},
    {0x0000'0000, PLUS_INF, PLUS_INF, "infinite imaginary part gives +inf"},
    {PLUS_INF, 0x0000'0000, QUIET_NAN, "infinite real part gives NaN"},
    // On and beside the line where |2b| equals the reduced |2a|: the second
    // term of each pass nearly or wholly cancels there, so a stopping test
    // on it would end the sum after a pass or two. Both sides of the even
    // multiples 0 and 2 and of the odd multiples 1 and 3.
    {0x3ECC'CCCD, 0x3ECC'CCCD, 0x3F24'06C5, "0.4+0.4i: on the line, even multiple 0"},
    {0x3ECC'CCCD, 0x3ECC'CCCE, 0x3F24'06C6, "0.4+0.400000036i: beside the line"},
    {0x3ECC'CCCD, 0x3ECC'CCCC, 0x3F24'06C4, "0.4+0.399999976i: beside the line"},
    {0x3DCC'CCCD, 0x3DCC'CCCD, 0x3D23'D73B, "0.1+0.1i: on the line"},
    {0x3F34'0AC8, 0x3F34'0AC8, 0x3FFF'FFC7, "0.703289509(1+i): on the line, |2a| near pi/2"},
    {0x3F34'0AC8, 0x3F34'0AC9, 0x3FFF'FFC8, "0.703289509+0.703289568i: beside the line"},
    {0x3FA9'0FDA, 0x3E80'0000, 0x3E80'05B3, "1.32079625+0.25i: below the pole at pi/2"},
    {0x3FA9'0FDB, 0x3E7F'FFFF, 0x3E80'05AE, "1.32079637+0.249999985i: below the pole"},
    {0x3FD5'DCA8, 0x3DCC'CCCD, 0x3D23'D742, "1.67079639+0.1i: above the pole at pi/2"},
    {0x3FE9'0FDB, 0x3E80'0000, 0x3E80'05B1, "1.82079637+0.25i: above the pole"},
    {0x3FE9'0FDB, 0x3E80'0001, 0x3E80'05B2, "1.82079637+0.25000003i: above the pole"},
    {0x4035'DCA7, 0x3E99'999A, 0x3EB8'62ED, "2.84159255+0.3i: below pi, even multiple 2"},
    {0x405C'430E, 0x3E99'999B, 0x3EB8'62EC, "3.44159269+0.300000042i: above pi, on the line"},
    {0x405C'430E, 0x3E99'9999, 0x3EB8'62E9, "3.44159269+0.299999982i: above pi"},
    {0x4075'DCA7, 0x3F33'3332, 0x3FFD'8F24, "3.84159255+0.699999928i: above pi, far side"},
    {0x4090'657E, 0x3E4C'CCCC, 0x3E23'D9FA, "4.51238918+0.199999988i: below the pole at 3pi/2"},
    {0x409D'324A, 0x3E4C'CCCD, 0x3E23'D9FD, "4.9123888+0.2i: above the pole at 3pi/2"},
    // The band 5.88 <= |b| < 8, where the powers overflow in the ninth
    // pass: finite until they overflow earlier, then +inf, never NaN.
    {0x0000'0000, 0x40B9'999A, 0x4755'13EF, "5.8i: below the band"},
    {0x0000'0000, 0x40BC'2042, 0x4779'84DE, "5.87893772i: the last float below the band"},
    {0x0000'0000, 0x40BC'2043, 0x4779'84E8, "5.8789382i: the first float of the band"},
    {0x3F33'3333, 0x40BC'2043, 0x4779'85BC, "0.7+5.8789382i: the first float of the band"},
    {0x0000'0000, 0x40C0'0000, 0x479E'F032, "6i gives cosh 12 - 1"},
    {0x3FC0'0000, 0x40C0'0000, 0x479E'F033, "1.5+6i: odd multiple, cos 3 + cosh 12"},
    {0x0000'0000, 0x40D0'0000, 0x4858'056A, "6.5i"},
    {0x0000'0000, 0x40D9'799A, 0x48C3'46E7, "6.79609394i: the last finite result"},
    {0x3F33'3333, 0x40D9'799A, 0x48C3'4702, "0.7+6.79609394i: finite"},
    {0x0000'0000, 0x40D9'799B, PLUS_INF, "6.79609442i: the powers overflow, +inf"},
    {0x3F33'3333, 0x40E0'0000, PLUS_INF, "0.7+7i: +inf"},
    {0x0000'0000, 0x40FF'FFFF, PLUS_INF, "7.99999952i: the top of the band, +inf"},
    // Beyond |2a| = 2^24 the reduction is coarse, the reduced x leaves
    // +-pi/2, and its powers can make the sum negative, -inf or NaN for
    // finite input: the bits are kept as the reduction defines them.
    {0x4C49'8172, 0x0000'0000, 0xB54A'C051, "52823496: beyond 2^24, the first negative result"},
    {0x4CC9'0FE2, 0x0000'0000, MINUS_INF, "105414416: beyond 2^24, the first -inf"},
    {0x4D80'0000, 0x0000'0000, QUIET_NAN, "2^28: beyond 2^24, the powers of x overflow to NaN"},
    {0x5015'02F9, 0x40D9'799B, MINUS_INF, "1e10+6.79609442i: beyond 2^24 not +inf, but -inf"},
    // Here fusing a power's product into the sum (the last two) or the
    // difference (the first two) of the powers changes the last bit: every
    // product is rounded by itself.
    {0x4012'E48F, 0x4006'4380, 0x4204'595D, "2.29520011+2.09786987i: powers rounded before they are added"},
    {0x3DC4'7A18, 0x3FB9'46B2, 0x4101'6534, "0.0959360003+1.44746995i: powers rounded before they are added"},
    {0x400D'6020, 0x403B'A344, 0x432F'B846, "2.208992+2.93183994i: powers rounded before they are added"},
    {0x3FFD'2957, 0x4036'70B8, 0x4314'EFE9, "1.97782409+2.85062981i: powers rounded before they are added"},
    // 2a is 6565759, whose reduction a fused third product moves one ulp
    // (0x3528'090D), and with it this result (0x2A5C'97C3): this holds the
    // copy of the reduction a compiler inlines here, fused or not apart
    // from _redupif's own.
    {0x4A48'5EFE, 0x0000'0000, 0x2A5C'97C0, "3282879.5: 2a reduced with the third product rounded"},
};

using enum CchshfBranch;
// For x = 1 the row follows from e = 2.71828175: e/2 is about 1.35914 and 0.5/e about 0.18394,
// whose sum and difference are 1.54308 and 1.17520. In the rows of the overflow window both
// platform fields are 0 and are not compared.
constexpr CchshfCase CCHSHF_CASES[] = {
    {0x0000'0000, 0x3F80'0000, 0x0000'0000, small, 0x3F80'0000, 0x0000'0000,
     "+0: coshf and sinhf"},
    {0x8000'0000, 0x3F80'0000, 0x8000'0000, small, 0x3F80'0000, 0x8000'0000,
     "-0: coshf and sinhf"},
    {0x3F00'0000, 0x3F90'560C, 0x3F05'6680, small, 0x3F90'560C, 0x3F05'6680,
     "0.5 still takes coshf and sinhf"},
    {0x3F00'0001, 0x3F90'560C, 0x3F05'6682, exponential, 0x3FD3'094D, 0,
     "0.50000006 takes the exponential"},
    {0x3F80'0000, 0x3FC5'83AA, 0x3F96'6CFE, exponential, 0x402D'F854, 0,
     "1 gives 1.54308057 and 1.17520118"},
    {0xC000'0000, 0x4070'C7D1, 0xC068'1E7B, exponential, 0x3E0A'9555, 0,
     "-2 gives 3.76219583 and -3.62686038"},
    {0xC2B1'999A, 0x7F0A'44A1, 0xFF0A'44A1, exponential, 0x001D'9FA5, 0,
     "-88.8: subnormal exponential, finite results"},
    {0xC2C8'0000, PLUS_INF, MINUS_INF, exponential, 0x0000'001B, 0,
     "-100 gives +inf and -inf"},
    {PLUS_INF, PLUS_INF, PLUS_INF, exponential, PLUS_INF, 0, "+inf gives +inf and +inf"},
    {MINUS_INF, PLUS_INF, MINUS_INF, exponential, 0x0000'0000, 0,
     "-inf gives +inf and -inf"},
    {QUIET_NAN, QUIET_NAN, QUIET_NAN, exponential, QUIET_NAN, 0, "NaN gives NaN"},
    {0x42B1'7217, 0x7EFF'FF84, 0x7EFF'FF84, exponential, 0x7F7F'FF84, 0,
     "88.7228317: the last x whose expf is finite"},
    {0x42B1'7218, 0x7F00'0002, 0x7F00'0002, overflow_window, 0, 0,
     "88.7228394: expf overflows, cosh does not"},
    {0x42B1'999A, 0x7F0A'449F, 0x7F0A'449F, overflow_window, 0, 0, "88.8 stays finite"},
    {0x42B2'0000, 0x7F28'E166, 0x7F28'E166, overflow_window, 0, 0,
     "89 gives 2.24480639e+38"},
    {0x42B2'D4FC, 0x7F7F'FFEC, 0x7F7F'FFEC, overflow_window, 0, 0,
     "89.4159851: the last x whose cosh is finite"},
    {0x42B2'D4FD, PLUS_INF, PLUS_INF, overflow_window, 0, 0,
     "89.4159927: cosh reaches 2^128"},
};

}  // namespace

// This and the next two accessors view the constant arrays above, which last as long as the
// program, so a caller may keep the span.
std::span<const RedupifCase> redupif_cases() { return REDUPIF_CASES; }
std::span<const CtansfCase> ctansf_cases() { return CTANSF_CASES; }
std::span<const CchshfCase> cchshf_cases() { return CCHSHF_CASES; }
std::span<const HardestCase> hardest_cases() { return HARDEST_CASES; }

CchshfPair cchshf_at_hardest(const HardestCase &c) {
    const float x = float_of(c.x);
    // Up to the limit, cosh and sinh are functions of their own, and the correctly rounded values
    // are the expected results as they stand.
    if (std::fabs(x) <= subrf_landmarks::CCHSH_SMALL_LIMIT) return {c.cosh, c.sinh};
    // Between the last finite exponential and infinity, e^-x is about 1e-39 beside an e^x of about
    // 1e38. It cannot show in a float, and e^x/2 serves as both cosh and sinh. A NaN fails this
    // test and the one above and takes the rule below, as +inf does.
    if (x > subrf_landmarks::LAST_FINITE_EXP && x < INFINITY) return {c.half_exp, c.half_exp};
    return cchshf_exponential_rule(float_of(c.exp));
}

CchshfPair cchshf_rule_from_platform(const CchshfCase &c) {
    const float x = float_of(c.x);
    // The float overloads of std::cosh and std::sinh are meant here, as x is a float. The case's
    // branch field decides, not x. Cases of the overflow window are to be settled before this
    // call, because exp gives +inf there.
    if (c.branch == small) return {bits_of(std::cosh(x)), bits_of(std::sinh(x))};
    return cchshf_exponential_rule(std::exp(x));
}

CchshfPair cchshf_exponential_rule(float e) {
    // Traced for x = -2: e is about 0.135335, h about 3.694528 and e/2 about 0.067668, which gives
    // 3.762196 and -3.626860. The ends work without a special case: e = 0 makes h infinite and
    // gives +inf and -inf, and e = +inf makes h 0 and gives +inf twice.
    const float h = 0.5f / e;
    // h is taken from the whole e, before the halving, which can lose the last bit of a subnormal
    // e. Such an e belongs to a large negative x, where h makes up nearly the whole result.
    const float half_e = e * 0.5f;
    return {bits_of(half_e + h), bits_of(half_e - h)};
}

bool platform_is_correctly_rounded_at(const CchshfCase &c) {
    const float x = float_of(c.x);
    switch (c.branch) {
    case small:
        // Both functions have to match: one that is off is enough to hold the case to the
        // platform's own pair.
        return same_result(bits_of(std::cosh(x)), c.platform_a) &&
               same_result(bits_of(std::sinh(x)), c.platform_b);
    case exponential:
        // The exponential decides alone here, because cosh and sinh follow from it by arithmetic
        // that IEEE rounding fixes.
        return same_result(bits_of(std::exp(x)), c.platform_a);
    case overflow_window:
        return true;  // the window does not follow the platform's expf
    }
    return false;
}

namespace {

bool class_kept(float x, float r) {
    if (std::isnan(x)) return std::isnan(r);
    // The equality also holds the sign, so +inf must not come back as -inf.
    if (std::isinf(x)) return r == x;
    return std::isfinite(r);
}

// A float has fewer fraction bits the larger it is, so a quotient in float says less about the
// nearest multiple of pi as x grows. The bound on the result is therefore tested only below 65536.
constexpr float RANGE_INPUT_LIMIT = 0x1p16f;
// pi * (1/2 + 2^-8), a little over the bound, rounded up to float.
constexpr float RANGE_RESULT_LIMIT = 1.5830681f;

// One thread's share of the _redupif sweep. It needs no lock, because each thread has a Tally of
// its own, and the shares are added up when the threads are done.
struct Tally {
    SweepResult result;
    // Takes an input with a clear sign bit and tests it together with its negative, so that 2^31
    // visits cover the 2^32 floats.
    void visit(std::uint32_t xb) {
        const float x = float_of(xb);
        const float r = _redupif(x);
        const float neg_r = _redupif(-x);
        const std::uint32_t rb = bits_of(r);
        const std::uint32_t neg_rb = bits_of(neg_r);
        // The terms use the input's bits as counted, not bits read back from x, so a signalling
        // NaN keeps its own pattern even where passing it as a float makes it quiet. The sum wraps
        // and does not depend on the order of the visits.
        result.digest += digest_term(xb, rb) + digest_term(xb ^ 0x8000'0000, neg_rb);
        result.inputs += 2;
        bool ok = true;
        // Oddness is tested on bits, so +0 and -0 must give zeros of opposite sign. NaN is left
        // out, since the sign of a NaN result carries no meaning.
        if (!std::isnan(x) && neg_rb != (rb ^ 0x8000'0000)) {
            ++result.odd_failures;
            ok = false;
        }
        if (!class_kept(x, r) || !class_kept(-x, neg_r)) {
            ++result.class_failures;
            ok = false;
        }
        // The result for -x needs no test of its own, since a difference in magnitude already
        // counts as an odd failure. A NaN makes both comparisons false and passes through.
        if (std::fabs(x) < RANGE_INPUT_LIMIT && std::fabs(r) > RANGE_RESULT_LIMIT) {
            ++result.range_failures;
            ok = false;
        }
        // 0 means that none is recorded so far. The counts above decide whether the sweep passes;
        // this is a hint of where to look.
        if (!ok && result.first_failure == 0) result.first_failure = xb;
    }
};

}  // namespace

std::uint64_t sweep_positions(std::uint32_t stride) {
    // Positions cover the 2^31 patterns with a clear sign bit, rounded up so that the last partial
    // step counts. Stride 997 gives 2153946 positions, the last at 2153945 * 997 = 2147483165,
    // still below 2^31. The stride must not be 0.
    constexpr std::uint64_t HALF = std::uint64_t{1} << 31;
    return (HALF + stride - 1) / stride;
}

// The cores this process may run on: under taskset or a container's CPU
// set, fewer than the machine has.
unsigned available_cores() {
#if defined(__linux__)
    cpu_set_t set;
    // Process id 0 means the caller. The call fails on a machine with more CPUs than cpu_set_t has
    // room for, and the count below is used instead.
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    // This may be 0 where the count is unknown, which sweep_threads raises to 1.
    return std::thread::hardware_concurrency();
}

unsigned sweep_threads(unsigned requested) {
    // A count other than 0 comes back unchanged. A caller can thus settle the count first, size
    // its arrays by it and pass it on, and for_each_block will use the same number.
    return requested != 0 ? requested : std::max(1u, available_cores());
}

void for_each_block(std::uint64_t positions, unsigned threads, const BlockVisitor &visit_block,
                    const Progress &progress, const std::function<void()> &thread_done,
                    std::uint64_t block) {
    // visit_block runs on several threads at once, but a thread number belongs to one thread for
    // the whole call. A visitor may therefore write to the slot of its number without a lock.
    threads = sweep_threads(threads);
    // 32-bit counters: 32-bit PowerPC has no lock-free 64-bit atomics.
    const auto blocks = static_cast<std::uint32_t>((positions + block - 1) / block);
    // One counter hands blocks out and the other counts those finished, so progress does not
    // include blocks still being worked on.
    std::atomic<std::uint32_t> next_block{0};
    std::atomic<std::uint32_t> blocks_done{0};

    auto work = [&](unsigned thread) {
        for (;;) {
            // The increment claims a block for one thread, and a faster thread simply claims more.
            // b is 64 bits wide so that the product with the block size below does not wrap at 32
            // bits.
            const std::uint64_t b = next_block.fetch_add(1);
            if (b >= blocks) break;
            // The last block is cut to what is left: 10 positions in blocks of 4 are visited as 0
            // to 4, 4 to 8 and 8 to 10.
            visit_block(thread, b * block, std::min(positions, (b + 1) * block));
            blocks_done.fetch_add(1);
        }
        // Called on the worker thread itself, once its last block is done, so it can act on state
        // that belongs to that thread.
        if (thread_done) thread_done();
    };
    std::vector<std::thread> pool;
    // The numbers start at 1 because the calling thread works as number 0. With one thread the
    // pool stays empty.
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work, t);
    if (progress) {
        // The calling thread reports while the others work, then joins in.
        std::thread reporter([&] {
            // The reporter is a thread beside the workers and takes no blocks. It looks about
            // every 100 ms and ends when the last block is counted, so the join below may wait
            // that long.
            while (blocks_done.load() < blocks) {
                progress(static_cast<double>(blocks_done.load()) / static_cast<double>(blocks));
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
        work(0);
        reporter.join();
        // Called after the join, so two calls of progress do not overlap and 1.0 is the last value
        // shown.
        progress(1.0);
    } else {
        work(0);
    }
    // The workers use this function's locals by reference, so they must end before it returns. The
    // join also makes what they wrote to their slots visible to the caller.
    for (auto &t : pool) t.join();
}

SweepResult sweep_redupif(std::uint32_t stride, unsigned threads,
                          const Progress &progress) {
    if (stride == 0) stride = 1;
    // Settled here because the tallies need one slot per thread.
    threads = sweep_threads(threads);

    // The sum that forms the digest does not depend on which thread takes
    // which block.
    std::vector<Tally> tallies(threads);
    for_each_block(
        sweep_positions(stride), threads,
        [&](unsigned thread, std::uint64_t begin, std::uint64_t end) {
            // The product is formed in 64 bits and stays below 2^31 for each position, so the
            // conversion to 32 bits loses nothing and the sign bit is clear, as visit needs.
            for (std::uint64_t p = begin; p < end; ++p)
                tallies[thread].visit(static_cast<std::uint32_t>(p * stride));
        },
        progress);

    SweepResult total;
    for (const Tally &t : tallies) {
        const SweepResult &r = t.result;
        total.digest += r.digest;
        total.inputs += r.inputs;
        total.odd_failures += r.odd_failures;
        total.class_failures += r.class_failures;
        total.range_failures += r.range_failures;
        // This takes the failure of the lowest-numbered thread that has one. As blocks go to
        // whichever thread is free, it need not be the smallest failing input.
        if (total.first_failure == 0) total.first_failure = r.first_failure;
    }
    return total;
}

// From the native x86-64 build, and confirmed by the MPFR emulation of
// every rounding step (reference/reference_digest.cpp), which shares nothing
// with the library but the digest's formula. Stride 61 is a porter's quick
// check; the emulated targets in CI use 997.
std::optional<std::uint64_t> expected_redupif_digest(std::uint32_t stride) {
    // Digests are known for three strides only. Any other gives an empty value, which equals no
    // digest, so a sweep at that stride cannot pass.
    switch (stride) {
    case 1: return 0xCDCB'FA32'0940'99CB;
    case 61: return 0x9F40'E893'E5AB'7DC5;
    case 997: return 0x6A24'ADAD'C346'33BF;
    default: return std::nullopt;
    }
}

namespace {

// Functions of a block of floats: one result for each, or a pair, as
// _cchshf's.
using ResultArray = std::function<void(std::span<const float> x, std::span<float> result)>;
using PairArray = std::function<void(std::span<const float> x, std::span<float> cosh_x, std::span<float> sinh_x)>;

// A block of the sweep's inputs, x and x | 0x8000'0000 at each position,
// through an array entry point: its share of the digest. The outputs go
// to the thread's own arrays, of x's size.
struct ArrayOutputs {
    // The routine with one result uses this array and leaves the second alone. Both must hold at
    // least as many elements as the input block.
    std::vector<float> first;
    std::vector<float> second;
};
using ArrayBlockDigest = std::function<std::uint64_t(std::span<const float> x, ArrayOutputs &out)>;

ArrayBlockDigest result_digest(ResultArray redupif) {
    return [redupif](std::span<const float> x, ArrayOutputs &out) {
        const std::span<float> r(out.first.data(), x.size());
        redupif(x, r);
        return digest_of_block(x, r);
    };
}

ArrayBlockDigest pair_digest(PairArray cchshf) {
    return [cchshf](std::span<const float> x, ArrayOutputs &out) {
        const std::span<float> cosh_x(out.first.data(), x.size());
        const std::span<float> sinh_x(out.second.data(), x.size());
        cchshf(x, cosh_x, sinh_x);
        // ~x is no input's own bits, so the two results count apart.
        return digest_of_block(x, cosh_x) + digest_of_block(x, sinh_x, ~std::uint32_t{0});
    };
}

std::uint64_t sweep_array_digest(std::uint32_t stride, unsigned threads, const ArrayBlockDigest &block_digest,
                                 const Progress &progress) {
    threads = sweep_threads(threads);
    // Each block in pieces that stay in the core's own caches.
    constexpr std::uint64_t PIECE = 4096;
    std::vector<std::uint64_t> sums(threads, 0);
    std::vector<std::vector<float>> inputs(threads, std::vector<float>(2 * PIECE));
    std::vector<ArrayOutputs> outputs(threads, {std::vector<float>(2 * PIECE), std::vector<float>(2 * PIECE)});
    for_each_block(
        sweep_positions(stride), threads,
        [&](unsigned thread, std::uint64_t begin, std::uint64_t end) {
            float *x = inputs[thread].data();
            for (std::uint64_t piece = begin; piece < end; piece += PIECE) {
                const std::uint64_t piece_end = std::min(end, piece + PIECE);
                for (std::uint64_t p = piece; p < piece_end; ++p) {
                    const auto xb = static_cast<std::uint32_t>(p * stride);
                    x[2 * (p - piece)] = float_of(xb);
                    x[2 * (p - piece) + 1] = float_of(xb | 0x8000'0000);
                }
                sums[thread] += block_digest({x, static_cast<std::size_t>(2 * (piece_end - piece))}, outputs[thread]);
            }
        },
        progress);
    std::uint64_t total = 0;
    for (std::uint64_t s : sums) total += s;
    return total;
}

}  // namespace

std::uint64_t sweep_function_digest(std::uint32_t stride, unsigned threads, float (*f)(float),
                                    const Progress &progress) {
    if (stride == 0) stride = 1;
    const ResultArray each = [f](std::span<const float> x, std::span<float> r) {
        for (std::size_t i = 0; i < x.size(); ++i) r[i] = f(x[i]);
    };
    return sweep_array_digest(stride, threads, result_digest(each), progress);
}

// The macro is used as a value here, so the build must define it as a number even where the
// platform's functions are not wanted.
bool cchshf_follows_platform() { return SUBRF_HOST_LIBM != 0; }

// The correctly rounded results, from the MPFR comparison of every float
// (reference/own_functions_exhaustive.cpp), which computed this digest
// from MPFR's values.
std::optional<std::uint64_t> expected_cchshf_digest(std::uint32_t stride) {
    // These belong to correctly rounded functions, whatever path computes them. A build on the
    // platform's functions has no fixed digest, and its sweep is marked as skipped.
    switch (stride) {
    case 1: return 0xAA05'8E63'46B0'D295;
    case 61: return 0xCE99'E890'07C1'C911;
    case 997: return 0x2229'CF70'59C1'03F6;
    default: return std::nullopt;
    }
}

Progress progress_bar(std::FILE *out, const char *label) {
    // An empty Progress counts as false in for_each_block, so no reporter thread starts.
    if (out == nullptr) return {};
    // The label is kept as a pointer, so its text must live until the sweep is over.
    return [out, label](double done) {
        const int width = 40;
        // At done = 0.25 this is 10: ten marks, thirty blanks and 25%. The marks are cut from a
        // fixed string, so width must not exceed its length.
        const int filled = static_cast<int>(done * width);
        std::fprintf(out, "\r  %s [%.*s%*s] %3d%%", label, filled, "########################################",
                     width - filled, "", static_cast<int>(done * 100.0));
        // The line ends without a newline, so a buffered stream would hold it back.
        std::fflush(out);
    };
}

void clear_progress_bar(std::FILE *out) {
    // The bar's line takes 50 columns besides its label, so 72 blanks cover labels of up to 22
    // characters. The second return leaves the cursor at the start for the next line.
    if (out != nullptr) std::fprintf(out, "\r%72s\r", "");
}

namespace {

// What the case's results should be. By default every case has its one
// answer. With SUBRF_HOST_LIBM the results follow the platform's expf,
// coshf and sinhf: where one of them is not correctly rounded at a case,
// that is a property of the platform, and the case is held to the branch
// rule applied to the platform's own value (noted); in the overflow window
// to 1 ulp.
bool cchshf_matches(const CchshfCase &c, CchshfPair got, std::string &note) {
    if (!cchshf_follows_platform()) {
        return same_result(got.cosh, c.want_cosh) && same_result(got.sinh, c.want_sinh);
    }
    if (c.branch == overflow_window) {
        const bool finite_wanted = c.want_cosh != PLUS_INF;
        // The test against PLUS_INF as an unsigned number refuses infinity, NaN and anything with
        // the sign bit set in one step. It is needed because ulps_apart counts +inf as the
        // neighbour of FLT_MAX and expects no NaN. Where +inf is wanted, nothing else will do.
        auto near = [&](std::uint32_t g) {
            return finite_wanted ? g < PLUS_INF && ulps_apart(g, c.want_cosh) <= 1 : g == PLUS_INF;
        };
        return near(got.cosh) && near(got.sinh);
    }
    CchshfPair want{c.want_cosh, c.want_sinh};
    // Where the platform rounds correctly at this input, the table's results stand and no note is
    // made. The note says which rule was applied, so a passing case can carry one as well.
    if (!platform_is_correctly_rounded_at(c)) {
        want = cchshf_rule_from_platform(c);
        const float x = float_of(c.x);
        char text[200];
        if (c.branch == small) {
            std::snprintf(text, sizeof text,
                          "coshf/sinhf(%.9g) give 0x%08X/0x%08X, correctly rounded 0x%08X/0x%08X; "
                          "held to the rule on the platform's value",
                          static_cast<double>(x), bits_of(std::cosh(x)), bits_of(std::sinh(x)),
                          c.platform_a, c.platform_b);
        } else {
            std::snprintf(text, sizeof text,
                          "expf(%.9g) gives 0x%08X, correctly rounded 0x%08X; held to the rule on "
                          "the platform's value",
                          static_cast<double>(x), bits_of(std::exp(x)), c.platform_a);
        }
        note = text;
    }
    return same_result(got.cosh, want.cosh) && same_result(got.sinh, want.sinh);
}

SweepFinding sweep_redupif_finding(const CheckOptions &options) {
    const SweepResult r = sweep_redupif(options.stride, options.threads, progress_bar(options.progress, "redupif"));
    clear_progress_bar(options.progress);
    // The fields after the expected digest keep their defaults: no failures, not skipped, not
    // passed.
    SweepFinding f{"redupif", options.stride, r.inputs, r.digest, expected_redupif_digest(options.stride)};
    f.odd_failures = r.odd_failures;
    f.class_failures = r.class_failures;
    f.range_failures = r.range_failures;
    f.first_failure = r.first_failure;
    // An empty expected digest equals no value, so an unknown stride fails even if the properties
    // hold. The properties tell what kind of error there is, which a digest cannot.
    f.pass = f.expected_digest == r.digest && r.odd_failures + r.class_failures + r.range_failures == 0;
    return f;
}

SweepFinding sweep_cchshf_finding(const CheckOptions &options) {
    SweepFinding f{"cchshf", options.stride, 2 * sweep_positions(options.stride), 0,
                   expected_cchshf_digest(options.stride)};
    if (cchshf_follows_platform()) {
        f.skipped = true;  // its results follow the platform
        f.pass = true;
        return f;
    }
    const PairArray each = [](std::span<const float> x, std::span<float> c, std::span<float> s) {
        for (std::size_t i = 0; i < x.size(); ++i) _cchshf(x[i], &c[i], &s[i]);
    };
    f.digest = sweep_array_digest(options.stride == 0 ? 1 : options.stride, options.threads,
                                  pair_digest(each), progress_bar(options.progress, "cchshf "));
    clear_progress_bar(options.progress);
    f.pass = f.expected_digest == f.digest;
    return f;
}

CchshfPair cchshf_bits(std::uint32_t x) {
    float cosh_x = 0.0f;
    float sinh_x = 0.0f;
    _cchshf(float_of(x), &cosh_x, &sinh_x);
    return {bits_of(cosh_x), bits_of(sinh_x)};
}

// The exponential's paths by name. In a static build the check reaches the
// library's hidden choice of path and runs _cchshf on each one the CPU
// has, then restores the process's own; a shared library keeps its choice
// to itself, and the check runs the path it takes.
#if SUBRF_CHECK_EACH_PATH
struct NamedPath {
    subrf_internal::ExpPath path;
    const char *name;
};
// Findings and reports keep these names as bare pointers, so they have to be text that lasts as
// long as the program, such as literals.
constexpr NamedPath EXP_PATHS[] = {{subrf_internal::ExpPath::separate, "separate operations"},
                                   {subrf_internal::ExpPath::fused, "fused multiply-adds"}};

template <typename Visit>
void on_each_path(Visit visit) {
    // Remembered before the first switch. The sweeps run inside visit and join their threads
    // before it returns, so no sweep is under way when the path changes.
    const subrf_internal::ExpPath own = subrf_internal::exp_path_taken();
    for (const NamedPath &p : EXP_PATHS) {
        // A path this CPU or build lacks is refused and passed over; paths_lacking names it for
        // the report.
        if (!subrf_internal::take_exp_path(p.path)) continue;
        visit(p.name);
    }
    subrf_internal::take_exp_path(own);
}

// The pair's lanes the entry point takes now, which a sweep through it ran.
const char *pair_lanes_name() { return subrf_internal::pair_lanes_taken(); }

std::vector<const char *> paths_lacking(bool built_only = false) {
    std::vector<const char *> names;
    for (const NamedPath &p : EXP_PATHS) {
        if (built_only && !subrf_internal::exp_path_built(p.path)) continue;
        if (!subrf_internal::exp_path_available(p.path)) names.push_back(p.name);
    }
    return names;
}
#else
template <typename Visit>
void on_each_path(Visit visit) {
    visit("the shared library's own choice");
}

const char *pair_lanes_name() { return nullptr; }

std::vector<const char *> paths_lacking(bool = false) { return {}; }
#endif

}  // namespace

std::vector<CaseFinding> check_cases() {
    std::vector<CaseFinding> findings;
    for (const RedupifCase &c : redupif_cases()) {
        const std::uint32_t got = bits_of(_redupif(float_of(c.x)));
        findings.push_back({"redupif", {c.x, 0}, 1, {c.want, 0}, {got, 0}, 1, same_result(got, c.want), c.what, {}});
    }
    for (const CtansfCase &c : ctansf_cases()) {
        // The result ignores the signs of both parts.
        for (std::uint32_t signs : {0u, 1u, 2u, 3u}) {
            // Bit 0 of signs moves to bit 31 for the real part, and bit 1 moves up by 30 to the
            // same place for the imaginary part. signs = 3 flips both, and 0 leaves the row as it
            // is.
            const std::uint32_t re = c.re ^ ((signs & 1u) << 31);
            const std::uint32_t im = c.im ^ ((signs & 2u) << 30);
            const std::uint32_t got = bits_of(_ctansf(std::complex<float>(float_of(re), float_of(im))));
            findings.push_back({"ctansf", {re, im}, 2, {c.want, 0}, {got, 0}, 1, same_result(got, c.want), c.what, {}});
        }
    }
    // The cases of _cchshf are added once for each path, so with two paths they count twice in the
    // totals.
    on_each_path([&findings](const char *path) {
        for (const CchshfCase &c : cchshf_cases()) {
            const CchshfPair got = cchshf_bits(c.x);
            // Built as a failure first, because cchshf_matches returns the verdict and also fills
            // in the finding's own note.
            CaseFinding f{"cchshf", {c.x, 0}, 1, {c.want_cosh, c.want_sinh}, {got.cosh, got.sinh}, 2, false, c.what, {}, path};
            f.pass = cchshf_matches(c, got, f.platform_note);
            findings.push_back(std::move(f));
        }
        // These hold the library's own functions where rounding is hardest;
        // the platform's, with SUBRF_HOST_LIBM, are not held to them.
        if (cchshf_follows_platform()) return;
        // The expected pair comes from the correctly rounded values of the row, put through the
        // branch that _cchshf takes at that input.
        for (const HardestCase &c : hardest_cases()) {
            const CchshfPair got = cchshf_bits(c.x);
            const CchshfPair want = cchshf_at_hardest(c);
            findings.push_back({"cchshf", {c.x, 0}, 1, {want.cosh, want.sinh}, {got.cosh, got.sinh}, 2,
                                same_result(got.cosh, want.cosh) && same_result(got.sinh, want.sinh),
                                "hardest to round for the library's own functions", {}, path});
        }
    });
    return findings;
}

namespace {

// The array functions under check: the entry points on the path in use,
// or a vector variant a vector at a time, which has no _ctansf and only
// one of the others.
struct ArrayFunctions {
    ResultArray redupif;  // empty where not checked
    PairArray cchshf;
    bool ctansf = false;  // the entry point's
};

ArrayFunctions entry_points() {
    return {[](std::span<const float> x, std::span<float> r) { subrf_redupif_array(x.size(), x.data(), r.data()); },
            [](std::span<const float> x, std::span<float> c, std::span<float> s) {
                subrf_cchshf_array(x.size(), x.data(), c.data(), s.data());
            },
            true};
}

ArrayFunctions through_variant(const VectorVariant &v) {
    ArrayFunctions f;
    if (v.redupif != nullptr)
        f.redupif = [v](std::span<const float> x, std::span<float> r) { redupif_through(v, x, r); };
    if (v.cchshf != nullptr)
        f.cchshf = [v](std::span<const float> x, std::span<float> c, std::span<float> s) { cchshf_through(v, x, c, s); };
    return f;
}

// The known cases through the array functions, as findings.
void redupif_array_cases(const ResultArray &redupif, std::vector<CaseFinding> &findings) {
    std::vector<float> x;
    for (const RedupifCase &c : redupif_cases()) x.push_back(float_of(c.x));
    std::vector<float> r(x.size());
    redupif(x, r);
    std::size_t i = 0;
    for (const RedupifCase &c : redupif_cases()) {
        const std::uint32_t got = bits_of(r[i++]);
        findings.push_back({"redupif", {c.x, 0}, 1, {c.want, 0}, {got, 0}, 1, same_result(got, c.want), c.what, {}});
    }
}

void ctansf_array_cases(std::vector<CaseFinding> &findings) {
    std::vector<float> parts;
    for (const CtansfCase &c : ctansf_cases()) {
        for (std::uint32_t signs : {0u, 1u, 2u, 3u}) {
            parts.push_back(float_of(c.re ^ ((signs & 1u) << 31)));
            parts.push_back(float_of(c.im ^ ((signs & 2u) << 30)));
        }
    }
    std::vector<float> r(parts.size() / 2);
    subrf_ctansf_array(r.size(), parts.data(), r.data());
    std::size_t i = 0;
    for (const CtansfCase &c : ctansf_cases()) {
        for (int sign = 0; sign < 4; ++sign, ++i) {
            const std::uint32_t got = bits_of(r[i]);
            findings.push_back({"ctansf", {bits_of(parts[2 * i]), bits_of(parts[2 * i + 1])}, 2, {c.want, 0},
                                {got, 0}, 1, same_result(got, c.want), c.what, {}});
        }
    }
}

void cchshf_array_cases(const PairArray &cchshf, std::vector<CaseFinding> &findings) {
    std::vector<float> x;
    for (const CchshfCase &c : cchshf_cases()) x.push_back(float_of(c.x));
    std::vector<float> cosh_x(x.size());
    std::vector<float> sinh_x(x.size());
    cchshf(x, cosh_x, sinh_x);
    std::size_t i = 0;
    for (const CchshfCase &c : cchshf_cases()) {
        const CchshfPair got{bits_of(cosh_x[i]), bits_of(sinh_x[i])};
        ++i;
        CaseFinding f{"cchshf", {c.x, 0}, 1, {c.want_cosh, c.want_sinh}, {got.cosh, got.sinh}, 2, false, c.what, {}};
        f.pass = cchshf_matches(c, got, f.platform_note);
        findings.push_back(std::move(f));
    }

    // Where the own exponential's rounding is hardest, which the lanes'
    // polynomial and rounding test decide or hand to the scalar routine.
    if (cchshf_follows_platform()) return;
    x.clear();
    for (const HardestCase &c : hardest_cases()) x.push_back(float_of(c.x));
    cosh_x.resize(x.size());
    sinh_x.resize(x.size());
    cchshf(x, cosh_x, sinh_x);
    i = 0;
    for (const HardestCase &c : hardest_cases()) {
        const CchshfPair want = cchshf_at_hardest(c);
        const CchshfPair got{bits_of(cosh_x[i]), bits_of(sinh_x[i])};
        ++i;
        findings.push_back({"cchshf", {c.x, 0}, 1, {want.cosh, want.sinh}, {got.cosh, got.sinh}, 2,
                            same_result(got.cosh, want.cosh) && same_result(got.sinh, want.sinh),
                            "hardest to round for the library's own functions", {}});
    }
}

std::vector<CaseFinding> array_case_findings(const ArrayFunctions &arrays) {
    std::vector<CaseFinding> findings;
    if (arrays.redupif) redupif_array_cases(arrays.redupif, findings);
    if (arrays.ctansf) ctansf_array_cases(findings);
    if (arrays.cchshf) cchshf_array_cases(arrays.cchshf, findings);
    return findings;
}

// The pools in every lane position of the array functions under check (a
// path's entry points or a variant), each element held to the scalar
// routine at the same input: counted, and the first few that differ kept
// as findings.
constexpr std::size_t CROSSING_MISMATCHES_SHOWN = 8;
constexpr const char *CROSSING_WHAT = "beside another value, in one lane position";

void count_crossing(ArrayPathFinding &finding, CaseFinding &&f) {
    ++finding.crossings;
    if (f.pass) {
        ++finding.crossings_matched;
    } else if (finding.mismatches.size() < CROSSING_MISMATCHES_SHOWN) {
        finding.mismatches.push_back(std::move(f));
    }
}

// The lanes of a routine's array function under check: the path's, or
// the variant's.
using LanesOf = std::function<int(const char *routine)>;

void check_lane_crossings(ArrayPathFinding &finding, const ArrayFunctions &arrays, const LanesOf &lanes) {
    if (arrays.redupif) {
        const std::vector<float> pool = lane_pool();
        const std::vector<float> x = in_every_lane<float>(pool, pool, lanes("redupif"));
        std::vector<float> r(x.size());
        arrays.redupif(x, r);
        for (std::size_t i = 0; i < x.size(); ++i) {
            const std::uint32_t want = bits_of(_redupif(x[i]));
            const std::uint32_t got = bits_of(r[i]);
            count_crossing(finding, {"redupif", {bits_of(x[i]), 0}, 1, {want, 0}, {got, 0}, 1, same_result(got, want), CROSSING_WHAT, {}});
        }
    }

    if (arrays.ctansf) {
        const std::vector<std::complex<float>> z_pool = complex_lane_pool();
        const std::vector<std::complex<float>> z = in_every_lane<std::complex<float>>(z_pool, z_pool, lanes("ctansf"));
        std::vector<float> r(z.size());
        subrf_ctansf_array(z.size(), reinterpret_cast<const float *>(z.data()), r.data());
        for (std::size_t i = 0; i < z.size(); ++i) {
            const std::uint32_t want = bits_of(_ctansf(z[i]));
            const std::uint32_t got = bits_of(r[i]);
            count_crossing(finding, {"ctansf", {bits_of(z[i].real()), bits_of(z[i].imag())}, 2, {want, 0}, {got, 0}, 1,
                                     same_result(got, want), CROSSING_WHAT, {}});
        }
    }

    if (arrays.cchshf) {
        const std::vector<float> c_x = cchshf_lane_inputs(lanes("cchshf"));
        std::vector<float> cosh_x(c_x.size());
        std::vector<float> sinh_x(c_x.size());
        arrays.cchshf(c_x, cosh_x, sinh_x);
        for (std::size_t i = 0; i < c_x.size(); ++i) {
            const CchshfPair want = cchshf_bits(bits_of(c_x[i]));
            const CchshfPair got{bits_of(cosh_x[i]), bits_of(sinh_x[i])};
            count_crossing(finding, {"cchshf", {bits_of(c_x[i]), 0}, 1, {want.cosh, want.sinh}, {got.cosh, got.sinh}, 2,
                                     same_result(got.cosh, want.cosh) && same_result(got.sinh, want.sinh), CROSSING_WHAT, {}});
        }
    }
}

// The known cases, the pools in every lane position and the sweeps
// through the array functions, into the finding; a routine of one lane is
// the scalar routine's loop, whose results its own sweep has digested,
// and is not swept again. exp_path names the exponential's path the
// pair's cases and sweep ran on, where they run on each.
void check_array_functions(ArrayPathFinding &finding, const ArrayFunctions &arrays, const LanesOf &lanes,
                           const CheckOptions &options, const char *exp_path = nullptr) {
    for (CaseFinding &f : array_case_findings(arrays)) {
        if (std::string_view(f.routine) == "cchshf") f.path = exp_path;
        ++finding.cases;
        if (f.pass) {
            ++finding.cases_matched;
        } else {
            finding.mismatches.push_back(std::move(f));
        }
    }
    check_lane_crossings(finding, arrays, lanes);
    const std::uint32_t stride = options.array_stride != 0 ? options.array_stride
                                 : options.stride == 0      ? 1
                                                            : options.stride;
    const struct {
        const char *routine;
        ArrayBlockDigest digest;
        std::optional<std::uint64_t> expected;
        bool follows_platform;
    } sweeps[] = {
        {"redupif", arrays.redupif ? result_digest(arrays.redupif) : nullptr, expected_redupif_digest(stride),
         false},
        {"cchshf", arrays.cchshf ? pair_digest(arrays.cchshf) : nullptr, expected_cchshf_digest(stride),
         cchshf_follows_platform()},
    };
    for (const auto &sweep : sweeps) {
        if (!sweep.digest) continue;
        if (lanes(sweep.routine) == 1) {
            finding.scalar_loops.push_back(sweep.routine);
            continue;
        }
        SweepFinding f{sweep.routine, stride, 2 * sweep_positions(stride), 0, sweep.expected};
        if (std::string_view(sweep.routine) == "cchshf") f.path = exp_path;
        if (sweep.follows_platform) {
            f.skipped = true;
            f.pass = true;
        } else {
            const std::string what = finding.path + " " + sweep.routine;
            f.digest = sweep_array_digest(stride, options.threads, sweep.digest, progress_bar(options.progress, what.c_str()));
            clear_progress_bar(options.progress);
            f.pass = f.expected_digest == f.digest;
        }
        finding.sweeps.push_back(f);
    }
    finding.pass = finding.mismatches.empty() && finding.crossings_matched == finding.crossings;
    for (const SweepFinding &f : finding.sweeps) finding.pass = finding.pass && f.pass;
}

ArrayPathFinding check_array_path(const ArrayPath &path, int chosen, const CheckOptions &options) {
    ArrayPathFinding finding;
    finding.path = path.name;
    finding.runs = path.runs;
    finding.chosen = path.index == chosen;
    for (const char *routine : {"redupif", "ctansf", "cchshf"})
        finding.lanes = std::max(finding.lanes, subrf_internal_array_path_lanes(path.index, routine));
    if (!path.runs) {
        finding.pass = true;  // nothing to hold to this CPU
        return finding;
    }
    const UsingArrayPath using_path(path.index);
    const LanesOf lanes = [&path](const char *routine) { return subrf_internal_array_path_lanes(path.index, routine); };
    const ArrayFunctions all = entry_points();
    if (lanes("cchshf") == 1) {
        check_array_functions(finding, all, lanes, options);
        return finding;
    }
    // The pair's lanes follow the exponential's path (AVX2 and AVX-512
    // have a form on fused multiply-adds), and the lanes they hand on take
    // the scalar routine on it: so its cases, pools and sweep run on each
    // path of the exponential this CPU has, the others' once.
    check_array_functions(finding, {all.redupif, nullptr, all.ctansf}, lanes, options);
    on_each_path([&](const char *exp_path) {
        check_array_functions(finding, {nullptr, all.cchshf, false}, lanes, options, exp_path);
        for (SweepFinding &f : finding.sweeps)
            if (f.path == exp_path && f.lanes == nullptr) f.lanes = pair_lanes_name();
    });
    return finding;
}

// A vector variant, a vector at a time, as the array paths: its routine's
// known cases and sweep.
ArrayPathFinding check_vector_variant(const VectorVariant &variant, const CheckOptions &options) {
    ArrayPathFinding finding;
    finding.path = variant.name;
    finding.vector_variant = true;
    finding.runs = variant.runs;
    finding.lanes = variant.lanes;
    if (!variant.runs) {
        finding.pass = true;
        return finding;
    }
    check_array_functions(finding, through_variant(variant), [&variant](const char *) { return variant.lanes; }, options);
    return finding;
}

bool digest_sums_agree(const CheckReport &report) {
    for (const DigestSumFinding &f : report.digest_sums)
        if (!f.pass) return false;
    return true;
}

void settle_verdict(CheckReport &report) {
    report.pass = digest_sums_agree(report);
    for (const CaseFinding &f : report.cases) report.pass = report.pass && f.pass;
    for (const SweepFinding &f : report.sweeps) report.pass = report.pass && f.pass;
    for (const ArrayPathFinding &f : report.array_paths) report.pass = report.pass && f.pass;
    for (const ArrayPathFinding &f : report.vector_variants) report.pass = report.pass && f.pass;
}

}  // namespace

std::vector<ArrayPathFinding> check_array_paths(const CheckOptions &options) {
    // Asked once, before the loop puts other paths in use, and compared with each path's index to
    // mark the CPU's own choice.
    const int chosen = chosen_array_path().index;
    std::vector<ArrayPathFinding> findings;
    for (const ArrayPath &path : array_paths()) findings.push_back(check_array_path(path, chosen, options));
    return findings;
}

std::vector<ArrayPathFinding> check_vector_variants(const CheckOptions &options) {
    std::vector<ArrayPathFinding> findings;
    for (const VectorVariant &v : vector_variants()) findings.push_back(check_vector_variant(v, options));
    return findings;
}


CheckReport run_check_cases() {
    CheckReport report;
    report.follows_platform = cchshf_follows_platform();
    report.cases = check_cases();
    on_each_path([&](const char *path) { report.paths_checked.push_back(path); });
    report.paths_skipped = paths_lacking();
    report.paths_not_run = paths_lacking(true);
    settle_verdict(report);
    return report;
}

void run_check_sweeps(CheckReport &report, const CheckOptions &options) {
    report.digest_sums = check_digest_sums();
    if (!digest_sums_agree(report)) {
        settle_verdict(report);
        return;
    }
    report.sweeps.push_back(sweep_redupif_finding(options));
    on_each_path([&](const char *path) {
        report.sweeps.push_back(sweep_cchshf_finding(options));
        report.sweeps.back().path = path;
    });
    // Each array path: the known cases and the sweeps through it.
    report.array_paths = check_array_paths(options);
    report.vector_variants = check_vector_variants(options);
    settle_verdict(report);
}

CheckReport run_check(const CheckOptions &options) {
    // The report from the cases is extended in place, and the verdict is settled again over both
    // parts.
    CheckReport report = run_check_cases();
    run_check_sweeps(report, options);
    return report;
}

namespace {

void print_value(std::FILE *out, std::uint32_t bits) { std::fputs(bits_text(bits).c_str(), out); }

void print_mismatch(std::FILE *out, const CaseFinding &f) {
    std::fprintf(out, "  MISMATCH %s(", f.routine);
    for (int i = 0; i < f.inputs; ++i) {
        if (i != 0) std::fprintf(out, ", ");
        print_value(out, f.input[i]);
    }
    // Two results mean cosh and sinh. That form also names the exponential's path when the finding
    // has one, since a result can be wrong on one path and right on another.
    if (f.results == 2) {
        std::fprintf(out, "): cosh ");
        print_value(out, f.actual[0]);
        std::fprintf(out, ", sinh ");
        print_value(out, f.actual[1]);
        std::fprintf(out, " -- %s", f.what);
        if (f.path != nullptr) std::fprintf(out, " [exponential on %s]", f.path);
        std::fprintf(out, "\n");
        return;
    }
    std::fprintf(out, ") = ");
    print_value(out, f.actual[0]);
    std::fprintf(out, ", want ");
    print_value(out, f.expected[0]);
    std::fprintf(out, " -- %s\n", f.what);
}

void print_sweep(std::FILE *out, const SweepFinding &f) {
    const char *what = f.stride == 1 ? "all 2^32 inputs" : "inputs at a stride";
    // uint64_t may be unsigned long or unsigned long long, and the %llX format needs the latter
    // exactly.
    const auto digest = static_cast<unsigned long long>(f.digest);
    if (f.skipped) {
        std::fprintf(out, "  skipped  %s sweep: its results follow the platform\n", f.routine);
        return;
    }
    // This line comes in addition to the one on the digest, so a sweep with broken properties
    // usually prints two.
    if (f.odd_failures + f.class_failures + f.range_failures != 0) {
        std::fprintf(out,
                     "  FAIL     %s sweep: %llu odd, %llu class, %llu range failures; first at input 0x%08X\n",
                     f.routine, static_cast<unsigned long long>(f.odd_failures),
                     static_cast<unsigned long long>(f.class_failures),
                     static_cast<unsigned long long>(f.range_failures), f.first_failure);
    }
    // Without a known digest there is nothing to compare with, so the sweep is shown as failed and
    // the value found is printed.
    if (!f.expected_digest) {
        std::fprintf(out, "  FAIL     %s sweep over %llu inputs (stride %u): digest 0x%016llX, none known for this stride\n",
                     f.routine, static_cast<unsigned long long>(f.inputs), f.stride, digest);
    } else if (*f.expected_digest != f.digest) {
        std::fprintf(out, "  FAIL     %s sweep over %s: digest 0x%016llX, want 0x%016llX", f.routine, what,
                     digest, static_cast<unsigned long long>(*f.expected_digest));
        if (f.path != nullptr) std::fprintf(out, " [exponential on %s]", f.path);
        std::fprintf(out, "\n");
    } else {
        std::fprintf(out, "  ok       %s sweep over %s (%llu, stride %u): digest 0x%016llX", f.routine, what,
                     static_cast<unsigned long long>(f.inputs), f.stride, digest);
        if (f.path != nullptr) std::fprintf(out, " [exponential on %s]", f.path);
        std::fprintf(out, "\n");
    }
}

// A path on one line: its cases, its sweeps' digests, and what it
// shares with the scalar path.
void print_array_path(std::FILE *out, const ArrayPathFinding &f) {
    const std::string name = (f.vector_variant ? "vector variant " : "array path ") + f.path +
                             (f.lanes > 1 ? " (" + std::to_string(f.lanes) + " lanes)" : "") +
                             (f.chosen ? ", the one this CPU takes" : "");
    if (!f.runs) {
        std::fprintf(out, "  skipped  %s: this CPU does not run it\n", name.c_str());
        return;
    }
    for (const CaseFinding &m : f.mismatches) print_mismatch(out, m);
    std::fprintf(out, "  %-8s %s: %d of %d cases match; %d of %d in every lane position", f.pass ? "ok" : "FAIL",
                 name.c_str(), f.cases_matched, f.cases, f.crossings_matched, f.crossings);
    for (const SweepFinding &s : f.sweeps) {
        // The stride where it is not every float, which --array-stride
        // can make differ from the sweeps' above.
        const std::string sweep = std::string(s.routine) + " sweep" +
                                  (s.stride == 1 ? "" : " at stride " + std::to_string(s.stride));
        if (s.skipped) {
            std::fprintf(out, "; %s skipped, its results follow the platform", sweep.c_str());
        } else if (s.expected_digest == s.digest) {
            std::fprintf(out, "; %s 0x%016llX", sweep.c_str(), static_cast<unsigned long long>(s.digest));
        } else {
            std::fprintf(out, "; %s 0x%016llX, want ", sweep.c_str(), static_cast<unsigned long long>(s.digest));
            if (s.expected_digest) {
                std::fprintf(out, "0x%016llX", static_cast<unsigned long long>(*s.expected_digest));
            } else {
                std::fprintf(out, "none known for stride %u", s.stride);
            }
        }
        if (s.path != nullptr && s.lanes != nullptr) {
            std::fprintf(out, " [exponential on %s; %s]", s.path, s.lanes);
        } else if (s.path != nullptr) {
            std::fprintf(out, " [exponential on %s]", s.path);
        }
    }
    for (const std::string &routine : f.scalar_loops) {
        const bool follows = routine == "cchshf" && cchshf_follows_platform();
        std::fprintf(out, "; %s is the scalar routine's loop, %s", routine.c_str(),
                     follows ? "not swept: its results follow the platform" : "swept above");
    }
    std::fprintf(out, "\n");
}

}  // namespace

void print_check_cases(std::FILE *out, const CheckReport &report) {
    std::fprintf(out, "subrf check\n");
    std::fprintf(out, "  build    cchshf on %s\n",
                 report.follows_platform ? "the platform's expf, coshf and sinhf (SUBRF_HOST_LIBM)"
                                         : "the library's own correctly rounded expf, coshf and sinhf");
    for (const char *path : report.paths_checked) std::fprintf(out, "  path     exponential on %s\n", path);
    for (const char *path : report.paths_skipped) {
        std::fprintf(out, "  skipped  exponential on %s: this CPU or build does not have them\n", path);
    }
    for (const char *routine : {"redupif", "ctansf", "cchshf"}) {
        int matched = 0;
        int total = 0;
        for (const CaseFinding &f : report.cases) {
            // Compared as text: the routine names are pointers to literals, and equal literals
            // need not share an address.
            if (std::string_view(f.routine) != routine) continue;
            ++total;
            // Shown for matching cases too, since the note says that the case was held to the
            // platform's value and not to the table.
            if (!f.platform_note.empty()) std::fprintf(out, "  platform %s\n", f.platform_note.c_str());
            if (f.pass) {
                ++matched;
            } else {
                print_mismatch(out, f);
            }
        }
        std::fprintf(out, "  %-8s %s cases: %d of %d match\n", matched == total ? "ok" : "FAIL", routine,
                     matched, total);
    }
}

namespace {

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string> &names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i != 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

// What the check did not run, by kind, in the order the verdict names
// them: the text's words around each name, and why it did not run.
struct SkippedKind {
    const char *kind;
    const char *before;
    const char *after;
    const char *why_one;
    const char *why_many;
};
constexpr SkippedKind SKIPPED_KINDS[] = {
    {"array_path", "", "", "this CPU does not run it", "this CPU does not run them"},
    {"vector_variant", "", "", "this CPU does not run it", "this CPU does not run them"},
    {"exponential_path", "the exponential on ", "", "this CPU does not have them", "this CPU does not have them"},
    {"sweep", "the ", " sweep", "its results follow the platform", "its results follow the platform"},
};

struct SkippedPart {
    const SkippedKind *kind;
    std::string name;  // the path, the variant's symbol or the routine
};

// Every part of the check that did not run, each once, kind by kind.
std::vector<SkippedPart> skipped_parts(const CheckReport &report) {
    std::vector<SkippedPart> parts;
    auto add = [&parts](const SkippedKind &kind, const std::string &name) {
        for (const SkippedPart &p : parts)
            if (p.kind == &kind && p.name == name) return;
        parts.push_back({&kind, name});
    };
    for (const ArrayPathFinding &f : report.array_paths)
        if (!f.runs) add(SKIPPED_KINDS[0], f.path);
    for (const ArrayPathFinding &f : report.vector_variants)
        if (!f.runs) add(SKIPPED_KINDS[1], f.path);
    for (const char *path : report.paths_not_run) add(SKIPPED_KINDS[2], path);
    for (const SweepFinding &f : report.sweeps)
        if (f.skipped) add(SKIPPED_KINDS[3], f.routine);
    return parts;
}

// "avx2 and avx512 (this CPU does not run them); the cchshf sweep (...)",
// as the verdict names what did not run. Empty when everything ran.
std::string skipped_text(const CheckReport &report) {
    const std::vector<SkippedPart> parts = skipped_parts(report);
    std::string text;
    for (const SkippedKind &kind : SKIPPED_KINDS) {
        std::vector<std::string> names;
        for (const SkippedPart &p : parts)
            if (p.kind == &kind) names.push_back(kind.before + p.name + kind.after);
        if (names.empty()) continue;
        if (!text.empty()) text += "; ";
        text += listed(names) + " (" + (names.size() == 1 ? kind.why_one : kind.why_many) + ")";
    }
    return text;
}

// A pass of everything, a pass of what could run, a failure, or none at
// all where the check's own sums are wrong.
enum class Verdict { pass, partial_pass, fail, none };

Verdict verdict_of(const CheckReport &report) {
    if (!digest_sums_agree(report)) return Verdict::none;
    if (!report.pass) return Verdict::fail;
    return skipped_parts(report).empty() ? Verdict::pass : Verdict::partial_pass;
}

}  // namespace

namespace {

void print_digest_sums(std::FILE *out, const CheckReport &report) {
    std::vector<std::string> agree;
    for (const DigestSumFinding &f : report.digest_sums) {
        if (f.pass) {
            agree.push_back(f.summer);
        } else {
            std::fprintf(out, "  FAIL     the check's digest sum on %s: not the scalar sum on a piece of %zu terms\n",
                         f.summer, f.first_failing_length);
        }
    }
    if (!agree.empty())
        std::fprintf(out, "  ok       the check's digest sums on %s: the scalar sum on pieces of every length\n",
                     listed(agree).c_str());
}

}  // namespace

void print_check_sweeps(std::FILE *out, const CheckReport &report) {
    print_digest_sums(out, report);
    for (const SweepFinding &f : report.sweeps) print_sweep(out, f);
    for (const ArrayPathFinding &f : report.array_paths) print_array_path(out, f);
    for (const ArrayPathFinding &f : report.vector_variants) print_array_path(out, f);
    // What did not run is named in the verdict, so that a pass never reads
    // as covering it.
    switch (verdict_of(report)) {
    case Verdict::fail: std::fprintf(out, "verdict: FAIL, this build does not give the specified bits\n"); break;
    case Verdict::pass: std::fprintf(out, "verdict: PASS, this build gives the specified bits\n"); break;
    case Verdict::partial_pass:
        std::fprintf(out, "verdict: PASS for what was checked; skipped: %s\n", skipped_text(report).c_str());
        break;
    case Verdict::none:
        std::fprintf(out, "verdict: NONE, the check's own digest sums are wrong on this CPU: no sweep was judged\n");
        break;
    }
}

void print_check(std::FILE *out, const CheckReport &report) {
    print_check_cases(out, report);
    print_check_sweeps(out, report);
}

void json_string(std::FILE *out, std::string_view text) {
    std::fputc('"', out);
    for (char c : text) {
        if (c == '"' || c == '\\') {
            std::fprintf(out, "\\%c", c);
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // The cast goes through unsigned char because char may be signed, and a byte from 0x80
            // up would then be widened as a negative number.
            std::fprintf(out, "\\u%04X", static_cast<unsigned>(static_cast<unsigned char>(c)));
        } else {
            std::fputc(c, out);
        }
    }
    std::fputc('"', out);
}

namespace {

void json_bits(std::FILE *out, const std::uint32_t *bits, int count) {
    std::fputc('[', out);
    // Written as strings, since JSON has no hexadecimal numbers.
    for (int i = 0; i < count; ++i) std::fprintf(out, "%s\"0x%08X\"", i == 0 ? "" : ", ", bits[i]);
    std::fputc(']', out);
}

void json_names(std::FILE *out, const std::vector<const char *> &names) {
    std::fputc('[', out);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i != 0) std::fprintf(out, ", ");
        json_string(out, names[i]);
    }
    std::fputc(']', out);
}

// A key whose string a finding may lack: null then.
void json_optional(std::FILE *out, const char *key, const char *text) {
    std::fprintf(out, ", \"%s\": ", key);
    if (text == nullptr) {
        std::fprintf(out, "null");
    } else {
        json_string(out, text);
    }
}

// The exponential's path of a finding, where it has one.
void json_path(std::FILE *out, const char *path) { json_optional(out, "path", path); }

void json_digest(std::FILE *out, std::optional<std::uint64_t> digest) {
    if (digest) {
        // A string again: many JSON readers keep numbers as doubles, which hold whole numbers
        // exactly only up to 2^53.
        std::fprintf(out, "\"0x%016llX\"", static_cast<unsigned long long>(*digest));
    } else {
        std::fprintf(out, "null");
    }
}

// A finding that did not run has not passed: its "pass" is null.
const char *json_pass(bool skipped, bool pass) {
    if (skipped) return "null";
    return pass ? "true" : "false";
}

}  // namespace

void print_check_json(std::FILE *out, const CheckReport &report, const BuildDescription &build) {
    std::fprintf(out, "{\n  \"version\": ");
    json_string(out, build.version);
    std::fprintf(out, ",\n  \"platform\": {\"compiler\": ");
    json_string(out, build.compiler);
    std::fprintf(out, ", \"target\": ");
    json_string(out, build.target);
    std::fprintf(out, ", \"flt_eval_method\": %d},\n", static_cast<int>(FLT_EVAL_METHOD));
    std::fprintf(out, "  \"cchshf_follows_platform\": %s,\n", report.follows_platform ? "true" : "false");
    std::fprintf(out, "  \"paths_checked\": ");
    json_names(out, report.paths_checked);
    std::fprintf(out, ",\n  \"paths_skipped\": ");
    json_names(out, report.paths_skipped);
    std::fprintf(out, ",\n  \"paths_not_run\": ");
    json_names(out, report.paths_not_run);
    std::fprintf(out, ",\n");
    std::fprintf(out, "  \"findings\": [\n");
    bool first = true;
    for (const CaseFinding &f : report.cases) {
        std::fprintf(out, "%s    {\"kind\": \"case\", \"routine\": \"%s\", \"input\": ", first ? "" : ",\n", f.routine);
        first = false;
        json_bits(out, f.input, f.inputs);
        std::fprintf(out, ", \"expected\": ");
        json_bits(out, f.expected, f.results);
        std::fprintf(out, ", \"actual\": ");
        json_bits(out, f.actual, f.results);
        std::fprintf(out, ", \"pass\": %s, \"what\": ", f.pass ? "true" : "false");
        json_string(out, f.what);
        std::fprintf(out, ", \"platform_note\": ");
        if (f.platform_note.empty()) {
            std::fprintf(out, "null");
        } else {
            json_string(out, f.platform_note);
        }
        json_path(out, f.path);
        std::fprintf(out, "}");
    }
    for (const SweepFinding &f : report.sweeps) {
        std::fprintf(out, ",\n    {\"kind\": \"sweep\", \"routine\": \"%s\", \"stride\": %u, \"inputs\": %llu, "
                          "\"digest\": ",
                     f.routine, f.stride, static_cast<unsigned long long>(f.inputs));
        if (f.skipped) {
            std::fprintf(out, "null");
        } else {
            json_digest(out, f.digest);
        }
        std::fprintf(out, ", \"expected_digest\": ");
        json_digest(out, f.expected_digest);
        std::fprintf(out, ", \"odd_failures\": %llu, \"class_failures\": %llu, \"range_failures\": %llu, "
                          "\"skipped\": %s, \"pass\": %s",
                     static_cast<unsigned long long>(f.odd_failures),
                     static_cast<unsigned long long>(f.class_failures),
                     static_cast<unsigned long long>(f.range_failures), f.skipped ? "true" : "false",
                     json_pass(f.skipped, f.pass));
        json_path(out, f.path);
        std::fprintf(out, "}");
    }
    for (const DigestSumFinding &f : report.digest_sums) {
        std::fprintf(out, ",\n    {\"kind\": \"digest_sum\", \"summer\": \"%s\", \"pass\": %s, "
                          "\"first_failing_length\": ",
                     f.summer, f.pass ? "true" : "false");
        if (f.pass) {
            std::fprintf(out, "null}");
        } else {
            std::fprintf(out, "%zu}", f.first_failing_length);
        }
    }
    std::vector<const ArrayPathFinding *> arrays;
    for (const ArrayPathFinding &f : report.array_paths) arrays.push_back(&f);
    for (const ArrayPathFinding &f : report.vector_variants) arrays.push_back(&f);
    for (const ArrayPathFinding *array : arrays) {
        const ArrayPathFinding &f = *array;
        std::fprintf(out, ",\n    {\"kind\": \"%s\", \"%s\": ", f.vector_variant ? "vector_variant" : "array_path",
                     f.vector_variant ? "variant" : "path");
        json_string(out, f.path);
        std::fprintf(out, ", \"lanes\": %d, \"runs\": %s, \"chosen\": %s, \"cases\": %d, \"cases_matched\": %d, "
                          "\"crossings\": %d, \"crossings_matched\": %d, \"mismatches\": [",
                     f.lanes, f.runs ? "true" : "false", f.chosen ? "true" : "false", f.cases, f.cases_matched,
                     f.crossings, f.crossings_matched);
        for (std::size_t i = 0; i < f.mismatches.size(); ++i) {
            const CaseFinding &m = f.mismatches[i];
            std::fprintf(out, "%s{\"routine\": \"%s\", \"input\": ", i == 0 ? "" : ", ", m.routine);
            json_bits(out, m.input, m.inputs);
            std::fprintf(out, ", \"expected\": ");
            json_bits(out, m.expected, m.results);
            std::fprintf(out, ", \"actual\": ");
            json_bits(out, m.actual, m.results);
            std::fprintf(out, "}");
        }
        std::fprintf(out, "], \"sweeps\": [");
        for (std::size_t i = 0; i < f.sweeps.size(); ++i) {
            const SweepFinding &w = f.sweeps[i];
            std::fprintf(out, "%s{\"routine\": \"%s\", \"stride\": %u, \"digest\": ", i == 0 ? "" : ", ", w.routine,
                         w.stride);
            if (w.skipped) {
                std::fprintf(out, "null");
            } else {
                json_digest(out, w.digest);
            }
            std::fprintf(out, ", \"expected_digest\": ");
            json_digest(out, w.expected_digest);
            std::fprintf(out, ", \"skipped\": %s, \"pass\": %s", w.skipped ? "true" : "false", json_pass(w.skipped, w.pass));
            json_path(out, w.path);
            json_optional(out, "lanes", w.lanes);
            std::fprintf(out, "}");
        }
        std::fprintf(out, "], \"scalar_loops\": [");
        for (std::size_t i = 0; i < f.scalar_loops.size(); ++i) {
            std::fprintf(out, "%s", i == 0 ? "" : ", ");
            json_string(out, f.scalar_loops[i]);
        }
        std::fprintf(out, "], \"skipped\": %s, \"pass\": %s}", f.runs ? "false" : "true", json_pass(!f.runs, f.pass));
    }
    // What did not run, each part with its kind and why; and the verdict,
    // which tells a full pass from a pass of what could run.
    std::fprintf(out, "\n  ],\n  \"skipped\": [");
    const std::vector<SkippedPart> skipped = skipped_parts(report);
    for (std::size_t i = 0; i < skipped.size(); ++i) {
        std::fprintf(out, "%s\n    {\"kind\": \"%s\", \"name\": ", i == 0 ? "" : ",", skipped[i].kind->kind);
        json_string(out, skipped[i].name);
        std::fprintf(out, ", \"why\": ");
        json_string(out, skipped[i].kind->why_one);
        std::fprintf(out, "}");
    }
    std::fprintf(out, "%s],\n", skipped.empty() ? "" : "\n  ");
    const Verdict verdict = verdict_of(report);
    constexpr const char *VERDICT_NAMES[] = {"PASS", "PARTIAL_PASS", "FAIL", "NONE"};
    std::fprintf(out, "  \"verdict\": \"%s\"\n}\n", VERDICT_NAMES[static_cast<int>(verdict)]);
}

}  // namespace subrf_conformance
