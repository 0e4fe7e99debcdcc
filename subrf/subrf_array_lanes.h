// SPDX-License-Identifier: MIT
// The array kernels, written once for every instruction set: each
// instruction set's file (subrf_array_sse2.h, subrf_array_avx2.h, ...)
// includes this file inside its namespace, after it has defined there SUBRF_LANES_TARGET (the function attribute naming the
// instruction set), the types Floats, Doubles, Ints, Bits (a double lane's
// bits), Mask and DoubleMask (float and double lanes' masks), LaneBits (an
// unsigned integer type that holds a set of lanes, bit i for lane i), the
// count LANES, and the lane operations used below. Each lane goes through the
// scalar routine's operations, in the scalar routine's order, each the
// same IEEE 754 operation; so each lane gives the scalar bits. The pair's
// lanes, at the end, run an exponential, cosh and sinh of their own, built
// of two lane operations on double lanes: multiply_add(a, b, c), a b + c,
// and negated_multiply_add(a, b, c), c - a b. Each instruction set has
// them as a multiplication and an addition, each rounded (below); AVX2,
// AVX-512, NEON and the RISC-V vector builds include this file a second
// time, in a namespace `fused` of their own, with SUBRF_PAIR_LANES_ONLY
// set (the pair's lanes alone), the two as fused multiply-adds, rounded
// once, and the target attribute that allows those (NEON and RISC-V need
// none). Only these two operations differ between the forms: the
// reduction's multiples of ln2, the polynomials, the scaling, the
// rounding tests and the pair's formula in float are the same operations
// in the same order, and the pair's formula has no product to fuse. Both
// forms are within FAST_PATH_ERROR of the true values, so the rounding
// test gives the same float or hands the lane to the scalar routine,
// either way.
//
// No include guard: it is meant to be included more than once.

// Every lane of a vector, as a set of lanes (LaneBits, bit i for lane i).
constexpr LaneBits ALL_LANES = static_cast<LaneBits>(~LaneBits{0} >> (8 * sizeof(LaneBits) - LANES));
static_assert(LANES <= 8 * sizeof(LaneBits));

#if !SUBRF_PAIR_LANES_ONLY

// _redupif in every lane: the float quotient and offset, the saturating
// truncation, the multiple back to float, and the three subtractions in
// double lanes.
SUBRF_LANES_TARGET inline Floats redupif_lanes(Floats x) {
    Floats q = divide(x, splat(PI_SINGLE));
    q = add(q, half_with_sign_of(q));
    const Floats m = to_float(truncate_saturating(q));
    const Doubles m_low = widen_low(m);
    const Doubles m_high = widen_high(m);
    Doubles r_low = subtract(widen_low(x), multiply(m_low, splat_double(PI_PIECE1)));
    Doubles r_high = subtract(widen_high(x), multiply(m_high, splat_double(PI_PIECE1)));
    r_low = subtract(r_low, multiply(m_low, splat_double(PI_PIECE2)));
    r_high = subtract(r_high, multiply(m_high, splat_double(PI_PIECE2)));
    r_low = subtract(r_low, multiply(m_low, splat_double(PI_PIECE3)));
    r_high = subtract(r_high, multiply(m_high, splat_double(PI_PIECE3)));
    return narrow(r_low, r_high);
}

// Where the series takes another pass: |u| > SERIES_STOP_MIDPOINT * |sum|
// in double, as the scalar routine decides it.
SUBRF_LANES_TARGET inline Mask series_continues_lanes(Floats u, Floats sum) {
    const Floats u_magnitude = absolute(u);
    const Floats sum_magnitude = absolute(sum);
    const Doubles midpoint = splat_double(SERIES_STOP_MIDPOINT);
    return greater(widen_low(u_magnitude), multiply(midpoint, widen_low(sum_magnitude)),
                   widen_high(u_magnitude), multiply(midpoint, widen_high(sum_magnitude)));
}

// The lanes of a vector from `first` that hold elements, of `count`.
SUBRF_LANES_TARGET inline LaneBits lanes_held(std::size_t count, std::size_t first) {
    return count - first >= LANES ? ALL_LANES : (LaneBits{1} << (count - first)) - 1;
}

// Whether the series goes on after pass `pass` (1 to 8), for the lanes
// `taking`, from w = yp + xp and the pass's sum: the scalar routine's
// test on u = fl(w / F), F = (4 pass)!, as series_continues_lanes makes
// it, decided in float without the division where it can be, and exactly
// so. Let e = w / F exactly (w >= 0: powers of squares) and c = MIDPOINT
// |sum|, exact in double; the routine goes on where u > c.
//  - u = e (1 + d1) + h1, |d1| <= 2^-24, |h1| <= 2^-150 (half the least
//    subnormal: one rounding, relative for a normal result, absolute for
//    a subnormal one; the same of each rounding below).
//  - a = fl(w R), R = fl(1/F), a normal float (SERIES_RECIPROCALS): a =
//    e (1 + d2)(1 + d3) + h3.
//  - b = fl(M |sum|), M = SERIES_STOP_FLOAT = MIDPOINT (1 + m), 0 < m <
//    2^-24; taken only where b is normal, so b = c (1 + m)(1 + d4).
//  - b_above = fl(b (1 + 2^-19)) >= b (1 + 2^-19)(1 - 2^-24), b_below =
//    fl(b (1 - 2^-19)) <= b (1 - 2^-19)(1 + 2^-24), both normal.
// Where a > b_above >= c (1 - 2^-24)^2 (1 + 2^-19): e >= (a - 2^-150) /
// (1 + 2^-24)^2, so u >= e (1 - 2^-24) - 2^-150 > c (1 + 2^-19)(1 -
// 2^-24)^3 / (1 + 2^-24)^2 - 2^-148 >= c (1 + 2^-19 - 6.01 2^-24) -
// 2^-148 = c + (0.81 2^-19 c - 2^-148), and c > 2^-127 (b normal) makes
// the bracket positive: u > c, it goes on. Where a < b_below <= c (1 +
// 2^-24)^3 (1 - 2^-19), in the same way u < c (1 - 2^-19)(1 + 2^-24)^4 /
// (1 - 2^-24)^2 + 2^-148 <= c (1 - 2^-19 + 6.01 2^-24) + 2^-148 < c: it
// stops. So a decision outside the window is the
// routine's. A NaN w or sum, b below the normal floats (a tiny or zero
// sum), b infinite against a infinite, and a within the window are
// decided by neither comparison; a vector with such a lane takes the
// exact test. An infinite sum with a finite a stops, as u > inf fails;
// an infinite w with a finite sum goes on, as inf > c holds. The window,
// 2^-19 against errors of about 2^-21.4, is wide enough that the exact
// test runs about once in four million vectors of uniform inputs.
SUBRF_LANES_TARGET inline LaneBits series_goes_on_lanes(Floats w, Floats sum, int pass, LaneBits taking) {
    const Floats a = multiply(w, splat(SERIES_RECIPROCALS.second[pass]));
    const Floats b = multiply(absolute(sum), splat(SERIES_STOP_FLOAT));
    const Mask b_normal = at_least(b, splat(SERIES_STOP_NORMAL_FROM));
    const LaneBits goes_on = lane_bits(both(b_normal, less_than(multiply(b, splat(SERIES_WINDOW_ABOVE)), a)));
    const LaneBits stops = lane_bits(both(b_normal, less_than(a, multiply(b, splat(SERIES_WINDOW_BELOW)))));
    if (((goes_on | stops) & taking) != taking) [[unlikely]] {
        const Floats u = divide(w, splat(SERIES_FACTORIALS.second[pass]));
        return lane_bits(series_continues_lanes(u, sum)) & taking;
    }
    return goes_on & taking;
}

// The same test over arrays, for the tests: goes_on[i] is 1 where the
// series goes on after pass `pass` with w[i] and sum[i].
SUBRF_LANES_TARGET inline void series_goes_on_array(int pass, std::size_t n, const float *w, const float *sum,
                                                    unsigned char *goes_on) {
    for (std::size_t i = 0; i < n; i += LANES) {
        float w_block[LANES] = {};
        float sum_block[LANES] = {};
        const std::size_t count = n - i < LANES ? n - i : LANES;
        for (std::size_t j = 0; j < count; ++j) {
            w_block[j] = w[i + j];
            sum_block[j] = sum[i + j];
        }
        const LaneBits taking = lanes_held(n, i);
        const LaneBits bits = series_goes_on_lanes(load(w_block), load(sum_block), pass, taking);
        for (std::size_t j = 0; j < count; ++j) goes_on[i + j] = static_cast<unsigned char>(bits >> j & 1);
    }
}

// _ctansf in chunks of SERIES_CHUNK elements, pass by pass. The elements
// that still take passes are held packed together, and a pass runs over
// them in place: a lane whose series has stopped keeps its sum, and its
// powers go on unused; a vector whose lanes have all stopped is passed
// over. The vectors of a pass are independent, so one's divisions overlap
// the next one's. Packing costs a permutation and a store for each of the
// five values of a lane; so the elements that go on are packed, into a
// level of their own, only once they fill at most SERIES_PACK_SHARE of the
// lanes held: passes that few lanes leave run in place, and a pass after
// which many leave packs the rest. Where a permutation is dear (SSE2 has
// no variable one, PACKS_LANES), the chunk is never packed. Each level
// keeps the sums of the elements it holds; once no element goes on, each
// level's sums are unpacked into the places of its elements in the level
// before, from the last level back to the first. Every element so takes
// the scalar routine's operations in its order, its factorials are the
// scalar sequence's own floats, the same in every lane of a pass, and its
// result is the sum after its last pass.
constexpr std::size_t SERIES_CHUNK = 128;
static_assert(SERIES_CHUNK % LANES == 0);

// Pack when the elements going on fill at most 3/4 of the lanes held
// (1/2, 5/8 and 7/8 measured the same, within the noise, on sets of
// inputs near the poles, uniform and wide).
constexpr std::size_t SERIES_PACK_SHARE_NUMERATOR = 3;
constexpr std::size_t SERIES_PACK_SHARE_DENOMINATOR = 4;

// The series' powers of the elements a level holds, packed; LANES floats
// more than a chunk, since a vector is stored whole at the end of what is
// packed.
struct SeriesStates {
    float X[SERIES_CHUNK + LANES];
    float Y[SERIES_CHUNK + LANES];
    float xp[SERIES_CHUNK + LANES];
    float yp[SERIES_CHUNK + LANES];
};

struct SeriesChunk {
    SeriesStates states[2];  // of this level and of the next, in turn
    // Each level's sums, of the elements it holds; by vector of a level,
    // the lanes whose elements went on to the next; and by vector of the
    // level in use, the lanes still summing.
    float sums[SERIES_MAX_PASSES][SERIES_CHUNK + LANES];
    LaneBits goes_on[SERIES_MAX_PASSES][SERIES_CHUNK / LANES];
    LaneBits summing[SERIES_CHUNK / LANES];
};

SUBRF_LANES_TARGET inline void pack(float *to, Floats v, LaneBits bits) { store(to, compress(v, bits)); }

// X's powers in a pass, xp X and xp X X, each the float product. A lane
// whose X lies below SERIES_NORMAL_POWERS_FROM[pass] may take a power in
// the pass that falls below the normal floats, where a float product
// takes a microcode assist on some CPUs (see
// float_halves_by_double_lanes). Where DECAYING_POWERS_BY_DOUBLE, a
// vector with such a lane (the stopped lanes too, whose powers go on)
// takes the products by way of double lanes, which give the same floats:
// a product of two floats is exact in double, and narrowing rounds it
// once, as the float product is rounded.
SUBRF_LANES_TARGET inline void x_powers_lanes(Floats xp, Floats X, int pass, Floats &first, Floats &second) {
    if (!DECAYING_POWERS_BY_DOUBLE || lane_bits(less_than(X, splat(SERIES_NORMAL_POWERS_FROM[pass]))) == 0)
        [[likely]] {
        first = multiply(xp, X);
        second = multiply(first, X);
        return;
    }
    const Doubles X_low = widen_low(X);
    const Doubles X_high = widen_high(X);
    first = narrow(multiply(widen_low(xp), X_low), multiply(widen_high(xp), X_high));
    second = narrow(multiply(widen_low(first), X_low), multiply(widen_high(first), X_high));
}

// Pass `pass` over the `held` elements of level `level`, in place, for the
// lanes still summing; those that go on after it stay marked. Returns
// their number.
SUBRF_LANES_TARGET inline std::size_t series_pass(SeriesChunk &c, int pass, int level, std::size_t held,
                                                  SeriesStates &s) {
    const Floats first_factorial = splat(SERIES_FACTORIALS.first[pass]);
    const Floats second_factorial = splat(SERIES_FACTORIALS.second[pass]);
    float *const sums = c.sums[level];
    std::size_t going_on = 0;
    for (std::size_t i = 0, v = 0; i < held; i += LANES, ++v) {
        const LaneBits taking = c.summing[v];
        if (taking == 0) continue;
        const Mask takes = mask_of_bits(taking);
        const Floats X = load(s.X + i);
        const Floats Y = load(s.Y + i);
        const Floats sum = load(sums + i);
        Floats xp;
        Floats xp_next;
        x_powers_lanes(load(s.xp + i), X, pass, xp, xp_next);
        Floats yp = multiply(load(s.yp + i), Y);
        const Floats first_sum = add(sum, divide(add(yp, xp), first_factorial));
        if (pass == SERIES_MAX_PASSES) {
            store(sums + i, select(takes, first_sum, sum));
            continue;
        }
        xp = xp_next;
        yp = multiply(yp, Y);
        const Floats pass_sum = add(first_sum, divide(subtract(yp, xp), second_factorial));
        store(s.xp + i, xp);
        store(s.yp + i, yp);
        store(sums + i, select(takes, pass_sum, sum));
        const LaneBits bits = series_goes_on_lanes(add(yp, xp), pass_sum, pass, taking);
        c.summing[v] = bits;
        going_on += lanes_set(bits);
    }
    return going_on;
}

// The elements of level `level` still summing, packed into the next level
// (`to`), all of them summing there; returns their number.
SUBRF_LANES_TARGET inline std::size_t series_pack(SeriesChunk &c, int level, std::size_t held, const SeriesStates &from,
                                                  SeriesStates &to) {
    std::size_t packed = 0;
    for (std::size_t i = 0, v = 0; i < held; i += LANES, ++v) {
        const LaneBits bits = c.summing[v];
        c.goes_on[level][v] = bits;
        pack(to.X + packed, load(from.X + i), bits);
        pack(to.Y + packed, load(from.Y + i), bits);
        pack(to.xp + packed, load(from.xp + i), bits);
        pack(to.yp + packed, load(from.yp + i), bits);
        pack(c.sums[level + 1] + packed, load(c.sums[level] + i), bits);
        packed += lanes_set(bits);
    }
    for (std::size_t i = 0, v = 0; i < packed; i += LANES, ++v) c.summing[v] = lanes_held(packed, i);
    return packed;
}

// A chunk of `count` elements from z, read in whole vectors, into result.
// The chunk is read whole before any result is written, and its results
// take the floats of its own elements or earlier ones, so an output may be
// its input.
SUBRF_LANES_TARGET inline void ctansf_chunk(SeriesChunk &c, std::size_t count, const float *z, float *result) {
    SeriesStates &first = c.states[0];
    for (std::size_t i = 0, v = 0; i < count; i += LANES, ++v) {
        Floats a;
        Floats b;
        load_parts(z + 2 * i, a, b);
        const Floats x = redupif_lanes(absolute(add(a, a)));
        const Floats y = absolute(add(b, b));
        store(first.X + i, multiply(x, x));
        store(first.Y + i, multiply(y, y));
        store(first.xp + i, splat(1.0f));
        store(first.yp + i, splat(1.0f));
        store(c.sums[0] + i, splat(0.0f));
        c.summing[v] = lanes_held(count, i);
    }
    // held[level]: the elements the level holds.
    std::size_t held[SERIES_MAX_PASSES];
    held[0] = count;
    int level = 0;
    for (int pass = 1;; ++pass) {
        const std::size_t going_on = series_pass(c, pass, level, held[level], c.states[level % 2]);
        if (going_on == 0 || pass == SERIES_MAX_PASSES) break;
        if (PACKS_LANES && going_on * SERIES_PACK_SHARE_DENOMINATOR <= held[level] * SERIES_PACK_SHARE_NUMERATOR) {
            held[level + 1] = series_pack(c, level, held[level], c.states[level % 2], c.states[(level + 1) % 2]);
            ++level;
        }
    }
    for (int l = level - 1; l >= 0; --l) {
        std::size_t unpacked = 0;
        for (std::size_t i = 0, v = 0; i < held[l]; i += LANES, ++v) {
            const LaneBits bits = c.goes_on[l][v];
            if (bits == 0) continue;
            store(c.sums[l] + i, expand_into(load(c.sums[l] + i), load(c.sums[l + 1] + unpacked), bits));
            unpacked += lanes_set(bits);
        }
    }
    std::memcpy(result, c.sums[0], count * sizeof(float));
}

// Whole chunks straight from the arrays; the rest through a copy padded
// with zeros to whole vectors.
SUBRF_LANES_TARGET inline void ctansf_array(std::size_t n, const float *z, float *result) {
    SeriesChunk c;
    std::size_t i = 0;
    for (; n - i >= SERIES_CHUNK; i += SERIES_CHUNK) ctansf_chunk(c, SERIES_CHUNK, z + 2 * i, result + i);
    if (i == n) return;
    float parts[2 * SERIES_CHUNK] = {};
    std::memcpy(parts, z + 2 * i, 2 * (n - i) * sizeof(float));
    ctansf_chunk(c, n - i, parts, result + i);
}

// Whole blocks of LANES elements straight from the arrays, the rest
// through a block of zeros on the stack. Each block is read whole before
// it is written, so an output may be its input.
SUBRF_LANES_TARGET inline void redupif_array(std::size_t n, const float *x, float *result) {
    std::size_t i = 0;
    for (; n - i >= LANES; i += LANES) store(result + i, redupif_lanes(load(x + i)));
    if (i == n) return;
    float block[LANES] = {};
    std::memcpy(block, x + i, (n - i) * sizeof(float));
    store(block, redupif_lanes(load(block)));
    std::memcpy(result + i, block, (n - i) * sizeof(float));
}

// The pair's exponential, cosh and sinh below are built of these two:
// each a multiplication and an addition, each rounded, unless a namespace
// of fused lanes has its own.
SUBRF_LANES_TARGET inline Doubles multiply_add(Doubles a, Doubles b, Doubles c) { return add(multiply(a, b), c); }
SUBRF_LANES_TARGET inline Doubles negated_multiply_add(Doubles a, Doubles b, Doubles c) {
    return subtract(c, multiply(a, b));
}

#endif

#if !SUBRF_HOST_LIBM

// e^x in double lanes for EXP_UNDERFLOW_BOUND <= x <= EXP_OVERFLOW_BOUND,
// by its own steps rather than the scalar fast path's: those read two
// tables of 240 and 128 entries, which only gathers reach, lane by lane;
// these read a table of 2^EXP_TABLE_BITS entries, which the instruction
// set reaches for every lane at once (a permutation of registers holding
// eight; SSE2, with no variable permutation, none at all and a longer
// polynomial). Both are within FAST_PATH_ERROR of e^x, so the rounding
// test gives the same float, or hands the lane on, either way; every float
// through every path gives the scalar bits (the check's sweep at stride 1).
//
// With b = EXP_TABLE_BITS, x = k ln2/2^b + r: k = x 2^b/ln2 rounded to an
// integer by the addition and subtraction of ROUND_TO_INTEGER, |k| <= 217
// 2^b. k LN2_HIGH/2^b is exact (42 and 8 + b significant bits), and so is x
// less it: both are multiples of 2^(-42-b) where k is not 0 (x's last bit
// is at least 2^(-25-b) there, as |x| >= ln2/2^(b+1)), and the difference
// is below 2^(-b-1.5). The low piece's product and the last subtraction
// are rounded, which moves e^r by less than 2^(-55-b) relative; |r| <=
// ln2/2^(b+1) + 2^-40. Fused, x 2^b/ln2 + ROUND_TO_INTEGER is rounded
// once, so k is x 2^b/ln2 rounded to the nearest integer and the same
// bound on |r| holds; x less k LN2_HIGH/2^b is the same exact value, and
// the low piece's product and its subtraction are one rounding, below
// |r| 2^-53, less than 2^-57.5 (b = 3), relative.
//
// e^x = 2^(k >> b) * 2^((k mod 2^b)/2^b) * e^r: the table's entry, its
// exponent raised by k >> b in its bits (exact: the product lies in
// [2^-217, 2^130]), times the Taylor polynomial for e^r. The polynomial is
// taken as its even part plus r times its odd part, both in r^2, so that
// e^-r costs one subtraction more where the pair needs both.
// - b = 3: degree 7, remainder below 2^-51.4 relative; the evaluation is
//   within 2^-51.8 of the polynomial, relative (its last addition's
//   rounding, the even part's and r times the odd part's, the steps in
//   r^2 <= 2^-9). With the entry's rounding and the product's, the result
//   is within 2^-50.1 of e^x, relative; (e^x + e^-x)/2 within 2^-49.9.
//   Fused (AVX2 with FMA, AVX-512, NEON): each step in r^2 is rounded
//   once, and even + r odd (or even - r odd) once, not the product and
//   the sum apart; the r^2 and the coefficients are rounded as before. The
//   evaluation is within 2^-51.8 of the polynomial still (2^-51.87 against
//   2^-51.84: the last rounding, of a value near 1, dominates both), so
//   the result is within 2^-50.1 of e^x and (e^x + e^-x)/2 within 2^-49.9,
//   as above.
// - b = 0: degree 12 for |r| <= 0.347, remainder below 2^-51.4 relative;
//   the evaluation (exp_taylor_parts_degree12) within 2^-50.7 (the same
//   roundings, r^2 <= 0.121; the coefficients' own included); no entry,
//   and the exponent is raised in the polynomial's bits, exactly. The
//   result is within 2^-49.9 of e^x, relative; (e^x + e^-x)/2 within
//   2^-49.8.
// Each bound sums every operation's rounding, and every coefficient's,
// times the largest value it reaches, over the least value of the result.
constexpr double EXP_TABLE_SIZE = static_cast<double>(1 << EXP_TABLE_BITS);
constexpr double ROUND_TO_INTEGER = 0x1.8p52;             // 0x4338'0000'0000'0000
constexpr double ONE_OVER_LN2 = 1.4426950408889634;       // 0x3FF7'1547'652B'82FE
constexpr double LN2_HIGH = 0.6931471805598903;           // 0x3FE6'2E42'FEFA'3800, 42 bits
constexpr double LN2_LOW = 5.497923018708371e-14;         // 0x3D2E'F357'93C7'6730
static_assert(std::bit_cast<std::uint64_t>(ROUND_TO_INTEGER) == 0x4338'0000'0000'0000);
static_assert(std::bit_cast<std::uint64_t>(ONE_OVER_LN2) == 0x3FF7'1547'652B'82FE);
static_assert(std::bit_cast<std::uint64_t>(LN2_HIGH) == 0x3FE6'2E42'FEFA'3800);
static_assert(std::bit_cast<std::uint64_t>(LN2_LOW) == 0x3D2E'F357'93C7'6730);
// Scaled by 2^b, exactly.
constexpr double SCALE_OVER_LN2 = ONE_OVER_LN2 * EXP_TABLE_SIZE;
constexpr double LN2_OVER_SCALE_HIGH = LN2_HIGH / EXP_TABLE_SIZE;
constexpr double LN2_OVER_SCALE_LOW = LN2_LOW / EXP_TABLE_SIZE;
static_assert(EXP_TABLE_BITS != 3 || std::bit_cast<std::uint64_t>(SCALE_OVER_LN2) == 0x4027'1547'652B'82FE);
static_assert(EXP_TABLE_BITS != 3 || std::bit_cast<std::uint64_t>(LN2_OVER_SCALE_HIGH) == 0x3FB6'2E42'FEFA'3800);
static_assert(EXP_TABLE_BITS != 3 || std::bit_cast<std::uint64_t>(LN2_OVER_SCALE_LOW) == 0x3CFE'F357'93C7'6730);

// 1/n!, each rounded to double: the even powers' (n = 2..12) and the odd
// ones' (n = 3..11). The polynomial of degree 7 takes the first three of
// each; that of degree 12 all of them; cosh's of degree 12 the even ones.
constexpr double EXP_TAYLOR_EVEN[] = {
    0.5,                    // 0x3FE0'0000'0000'0000, 1/2!
    0.041666666666666664,   // 0x3FA5'5555'5555'5555, 1/4!
    0.001388888888888889,   // 0x3F56'C16C'16C1'6C17, 1/6!
    2.48015873015873e-05,   // 0x3EFA'01A0'1A01'A01A, 1/8!
    2.755731922398589e-07,  // 0x3E92'7E4F'B778'9F5C, 1/10!
    2.08767569878681e-09,   // 0x3E21'EED8'EFF8'D898, 1/12!
};
constexpr double EXP_TAYLOR_ODD[] = {
    0.16666666666666666,    // 0x3FC5'5555'5555'5555, 1/3!
    0.008333333333333333,   // 0x3F81'1111'1111'1111, 1/5!
    0.0001984126984126984,  // 0x3F2A'01A0'1A01'A01A, 1/7!
    2.7557319223985893e-06, // 0x3EC7'1DE3'A556'C734, 1/9!
    2.505210838544172e-08,  // 0x3E5A'E645'67F5'44E4, 1/11!
};
static_assert(std::bit_cast<std::uint64_t>(EXP_TAYLOR_EVEN[1]) == 0x3FA5'5555'5555'5555);
static_assert(std::bit_cast<std::uint64_t>(EXP_TAYLOR_EVEN[2]) == 0x3F56'C16C'16C1'6C17);
static_assert(std::bit_cast<std::uint64_t>(EXP_TAYLOR_EVEN[3]) == 0x3EFA'01A0'1A01'A01A);
static_assert(std::bit_cast<std::uint64_t>(EXP_TAYLOR_EVEN[4]) == 0x3E92'7E4F'B778'9F5C);
static_assert(std::bit_cast<std::uint64_t>(EXP_TAYLOR_EVEN[5]) == 0x3E21'EED8'EFF8'D898);
static_assert(std::bit_cast<std::uint64_t>(EXP_TAYLOR_ODD[0]) == 0x3FC5'5555'5555'5555);
static_assert(std::bit_cast<std::uint64_t>(EXP_TAYLOR_ODD[1]) == 0x3F81'1111'1111'1111);
static_assert(std::bit_cast<std::uint64_t>(EXP_TAYLOR_ODD[2]) == 0x3F2A'01A0'1A01'A01A);
static_assert(std::bit_cast<std::uint64_t>(EXP_TAYLOR_ODD[3]) == 0x3EC7'1DE3'A556'C734);
static_assert(std::bit_cast<std::uint64_t>(EXP_TAYLOR_ODD[4]) == 0x3E5A'E645'67F5'44E4);
static_assert(EXP_TABLE_BITS == 3 || EXP_TABLE_BITS == 0, "a polynomial is chosen for these tables alone");
constexpr int DEGREE_7_TERMS = 3;  // of each part
constexpr int COSH_TERMS = 6;

// The reduction of one half's lanes: k as the bits of ROUND_TO_INTEGER + k
// (the low 15 bits are k's, in two's complement), and r.
struct ExpReductionLanes {
    Bits k_bits;
    Doubles r;
};

SUBRF_LANES_TARGET inline ExpReductionLanes exp_reduce_lanes(Doubles x) {
    const Doubles shifted = multiply_add(x, splat_double(SCALE_OVER_LN2), splat_double(ROUND_TO_INTEGER));
    const Doubles k = subtract(shifted, splat_double(ROUND_TO_INTEGER));
    const Doubles r = negated_multiply_add(k, splat_double(LN2_OVER_SCALE_LOW),
                                           negated_multiply_add(k, splat_double(LN2_OVER_SCALE_HIGH), x));
    return {bits_of(shifted), r};
}

// -k's bits, for e^-x: rounding to the nearest integer, ties to even, is
// symmetric, so -x reduces to -k and -r.
SUBRF_LANES_TARGET inline Bits negated_k_bits(Bits k_bits) {
    const Doubles k = subtract(bits_as_double(k_bits), splat_double(ROUND_TO_INTEGER));
    return bits_of(subtract(splat_double(ROUND_TO_INTEGER), k));
}

// 1 + r^2 (c[0] + r^2 (c[1] + ... + r^2 c[terms - 1])), innermost first.
SUBRF_LANES_TARGET inline Doubles series_in_r2(Doubles r2, const double *c, int terms) {
    Doubles v = splat_double(c[terms - 1]);
    for (int i = terms - 2; i >= 0; --i) v = multiply_add(r2, v, splat_double(c[i]));
    return multiply_add(r2, v, splat_double(1.0));
}

// The Taylor polynomial's even part, 1 + r^2/2! + r^4/4! + ..., and its
// odd part, 1 + r^2/3! + r^4/5! + ..., with r: e^r is even + r odd, e^-r
// even - r odd.
struct ExpTaylorParts {
    Doubles even;
    Doubles odd;
    Doubles r;
};

SUBRF_LANES_TARGET inline Doubles exp_of_r(const ExpTaylorParts &p) { return multiply_add(p.r, p.odd, p.even); }
SUBRF_LANES_TARGET inline Doubles exp_of_minus_r(const ExpTaylorParts &p) {
    return negated_multiply_add(p.r, p.odd, p.even);
}

// c0 + r2 c1, for the parts of degree 12.
SUBRF_LANES_TARGET inline Doubles pair_in_r2(Doubles r2, const double *c) {
    return add(splat_double(c[0]), multiply(r2, splat_double(c[1])));
}

// The parts of degree 12 (b = 0) in r^2, r^4 and r^8: the same terms as
// in r^2 step by step, in chains of four operations rather than twelve,
// which serves lanes that wait on each result; the small terms are summed
// first and 1 is added last, so that the evaluation's bound is that of the
// steps in r^2 (the bound of exp_lanes).
SUBRF_LANES_TARGET inline ExpTaylorParts exp_taylor_parts_degree12(Doubles r, Doubles r2) {
    const Doubles r4 = multiply(r2, r2);
    const Doubles r8 = multiply(r4, r4);
    const double *e = EXP_TAYLOR_EVEN;
    const double *o = EXP_TAYLOR_ODD;
    const Doubles even_high = add(pair_in_r2(r2, e + 3), multiply(r4, splat_double(e[5])));
    const Doubles even_rest = add(multiply(r4, pair_in_r2(r2, e + 1)), multiply(r8, even_high));
    const Doubles even = add(splat_double(1.0), add(multiply(r2, splat_double(e[0])), even_rest));
    const Doubles odd_rest = add(multiply(r4, pair_in_r2(r2, o + 1)), multiply(r8, pair_in_r2(r2, o + 3)));
    const Doubles odd = add(splat_double(1.0), add(multiply(r2, splat_double(o[0])), odd_rest));
    return {even, odd, r};
}

SUBRF_LANES_TARGET inline ExpTaylorParts exp_taylor_parts(Doubles r) {
    const Doubles r2 = multiply(r, r);
    if constexpr (EXP_TABLE_BITS == 0) return exp_taylor_parts_degree12(r, r2);
    const Doubles even = series_in_r2(r2, EXP_TAYLOR_EVEN, DEGREE_7_TERMS);
    const Doubles odd = series_in_r2(r2, EXP_TAYLOR_ODD, DEGREE_7_TERMS);
    return {even, odd, r};
}

SUBRF_LANES_TARGET inline Doubles exp_lanes(Doubles x) {
    const ExpReductionLanes e = exp_reduce_lanes(x);
    const ExpTaylorParts p = exp_taylor_parts(e.r);
    return times_exp2(e.k_bits, exp_of_r(p));
}

// sinh s for |s| <= SINH_POLYNOMIAL_LIMIT, as the scalar polynomial.
SUBRF_LANES_TARGET inline Doubles sinh_polynomial_lanes(Doubles s) {
    const Doubles s2 = multiply(s, s);
    Doubles p = multiply_add(s2, splat_double(SINH_S4), splat_double(SINH_S3));
    p = multiply_add(s2, p, splat_double(SINH_S2));
    p = multiply_add(s2, p, splat_double(SINH_S1));
    p = multiply_add(s2, p, splat_double(SINH_S0));
    return multiply_add(multiply(s, s2), p, s);
}

// The fast path's rounding test, for a lane whose float is normal: its
// caller knows the float to be, or takes rounds_alike_lanes below, which
// fails a lane whose float would be subnormal or zero (the scalar
// routine's other test, after it, takes those).
SUBRF_LANES_TARGET inline DoubleMask rounds_alike_if_normal_lanes(Doubles y) {
    const Bits low = and_bits(subtract_bits(bits_of(y), splat_bits(ROUNDING_MIDPOINT - ROUNDING_MARGIN)),
                              splat_bits(ROUNDING_LOW_BITS));
    return exceeds_bits(low, 2 * ROUNDING_MARGIN);
}

SUBRF_LANES_TARGET inline DoubleMask rounds_alike_lanes(Doubles y) {
    return both(at_least(absolute(y), splat_double(0x1p-126)), rounds_alike_if_normal_lanes(y));
}

// The scalar routine's other test, for a float lane of the two halves:
// y - y FAST_PATH_ERROR and y + y FAST_PATH_ERROR round to the same
// float. It holds wherever the float lies, subnormal or zero included,
// where the test above takes normal floats alone. The product is exact (a
// power of two, y a normal double), and the sum and difference are each
// rounded by at most 2^-53 |y|, so the ends span every value within
// (2^-47 - 2^-53) |y| of y, more than the lanes' error bound (2^-49.8).
SUBRF_LANES_TARGET inline Mask ends_round_alike_lanes(Doubles low, Doubles high) {
    const Doubles margin_low = multiply(low, splat_double(FAST_PATH_ERROR));
    const Doubles margin_high = multiply(high, splat_double(FAST_PATH_ERROR));
    return equal(narrow(subtract(low, margin_low), subtract(high, margin_high)),
                 narrow(add(low, margin_low), add(high, margin_high)));
}

// cosh/sinh in double lanes for one half of the float lanes: the small
// branch's coshf from e^|x| and e^-|x| and sinhf from the polynomial,
// the other branch's expf; and where every result passed the rounding test.
struct PairHalf {
    Doubles first;   // cosh x on the small branch, e^x on the other
    Doubles second;  // sinh x on the small branch
    DoubleMask rounds_alike;
};

// A block without a lane on the small branch: e^x alone. Its rounding
// test is the one for a normal float: a lane whose e^x may not be one
// (below CCHSH_EXP_NORMAL_FROM) is left out of it by cchshf_edge_lanes.
SUBRF_LANES_TARGET inline PairHalf exp_branch_half(Doubles a) {
    const Doubles e = exp_lanes(a);
    return {e, e, rounds_alike_if_normal_lanes(e)};
}

// A block with every lane on the small branch, |x| <= CCHSH_SMALL_LIMIT:
// no exponential, but cosh's own Taylor polynomial, 1 + x^2/2! + ... +
// x^12/12!, in x^2 <= 1/4, and the sinh polynomial. Its remainder is below
// 2^-50.5, relative, and its evaluation within 2^-52.4 of it (each step's
// rounding times the largest value it multiplies; cosh x >= 1): within
// 2^-50.0 of cosh x, relative, where the rounding test needs 2^-47. Fused,
// each step is one rounding instead of two: the evaluation within 2^-52.5,
// the result within 2^-50.0 still. cosh x >= 1 is a normal float, so its
// rounding test leaves out the check for one. The sinh
// polynomial's evaluation, fused, is within 2^-52.8 of it, relative
// (2^-52.83, against 2^-52.78 with each step's two roundings, for
// 0 < |x| <= 0.5); with its fit, 2^-53.5, both lie well inside
// FAST_PATH_ERROR.
SUBRF_LANES_TARGET inline PairHalf small_half(Doubles x) {
    const Doubles cosh_x = series_in_r2(multiply(x, x), EXP_TAYLOR_EVEN, COSH_TERMS);
    const Doubles sinh_x = sinh_polynomial_lanes(x);
    return {cosh_x, sinh_x, both(rounds_alike_if_normal_lanes(cosh_x), rounds_alike_lanes(sinh_x))};
}

// With some: e^|x| and e^-|x| where |x| <= CCHSH_SMALL_LIMIT (a is |x|
// there), e^x elsewhere.
SUBRF_LANES_TARGET inline PairHalf mixed_half(Doubles x, Doubles a) {
    const DoubleMask small = at_most(absolute(x), splat_double(CCHSH_SMALL_LIMIT));
    const ExpReductionLanes plus = exp_reduce_lanes(a);
    const ExpTaylorParts p = exp_taylor_parts(plus.r);
    const Doubles e = times_exp2(plus.k_bits, exp_of_r(p));
    const Doubles e_minus = times_exp2(negated_k_bits(plus.k_bits), exp_of_minus_r(p));
    const Doubles cosh_small = multiply(splat_double(0.5), add(e, e_minus));
    const Doubles first = select(small, cosh_small, e);
    const Doubles second = sinh_polynomial_lanes(x);
    const DoubleMask second_ok = either(rounds_alike_lanes(second), inverse(small));
    return {first, second, both(rounds_alike_lanes(first), second_ok)};
}

// _cchshf in every lane that the fast path decides, and in those whose
// results are infinities whatever the arithmetic: from EXP_OVERFLOW_BOUND
// up both are +inf (e^x / 2 overflows), and below EXP_UNDERFLOW_BOUND,
// where expf gives 0, cosh is 0 + 0.5/0 = +inf and sinh 0 - 0.5/0 = -inf.
// The others, by their bit in the returned set, are left to the scalar
// routine: NaN, and those that fail the rounding tests (in a block of
// small lanes alone, also those whose sinh would be subnormal or zero;
// in the overflow window, those that fail the first).

// From here up e^x, rounded to float, is at least 2^-125 (e^-86.5 is
// 2^-124.8), so that neither e/2 nor 0.5/e takes a subnormal float.
constexpr float CCHSH_HALF_E_NORMAL_FROM = -86.5f;  // 0xC2AD'0000
// From here up e^x is a normal float, and so is the lanes' y, well within
// its error (e^-87.3 is 2^-125.95).
constexpr float CCHSH_EXP_NORMAL_FROM = -87.3f;  // 0xC2AE'999A
static_assert(std::bit_cast<std::uint32_t>(CCHSH_EXP_NORMAL_FROM) == 0xC2AE'999A);

// h = 0.5/e and e*0.5, the scalar routine's floats, by way of double
// lanes: for the edge blocks, whose lanes may lie below
// CCHSH_HALF_E_NORMAL_FROM, where a float product that falls below the
// normal floats, or a division by a subnormal, takes a microcode assist
// (about 80 cycles a vector on the AMD EPYC that measures). The floats
// are the same. e*0.5 is exact in double, and narrowing rounds it once,
// as the float product is rounded. 0.5/e is rounded to double and then to
// float: every point where the float rounding changes (a midpoint between
// floats, subnormal ones and the overflow threshold 2^128 - 2^103
// included) is b = B 2^F with B odd and 1 < B < 2^26. With e = M 2^E
// (M < 2^24), 0.5/e - b = (1/2 - B M 2^(F+E))/e, whose numerator is
// nonzero (B M is no power of two) and so at least 2^(F+E), or 1/2 where
// F + E > -1: then |0.5/e - b| >= 2^F/M, above 2^-50 b, and the double
// rounding, within 2^-53, moves the quotient onto no such point and past
// none.
struct FloatHalves {
    Floats h;
    Floats half_e;
};

SUBRF_LANES_TARGET inline FloatHalves float_halves_by_double_lanes(Floats e) {
    const Doubles low = widen_low(e);
    const Doubles high = widen_high(e);
    const Doubles half = splat_double(0.5);
    return {narrow(divide(half, low), divide(half, high)), narrow(multiply(low, half), multiply(high, half))};
}

// y/2 of the double lanes, in float.
SUBRF_LANES_TARGET inline Floats half_exp_in_float(Doubles low, Doubles high) {
    const Doubles half = splat_double(0.5);
    return narrow(multiply(low, half), multiply(high, half));
}

// A block whose every lane is on the small branch.
SUBRF_LANES_TARGET inline LaneBits cchshf_small_lanes(Floats x, Floats &cosh_x, Floats &sinh_x) {
    const PairHalf low = small_half(widen_low(x));
    const PairHalf high = small_half(widen_high(x));
    cosh_x = narrow(low.first, high.first);
    sinh_x = narrow(low.second, high.second);
    return ~lane_bits(narrow_mask(low.rounds_alike, high.rounds_alike)) & ALL_LANES;
}

// The lanes `small` (small_lanes their bits) on the small branch, the
// others on the exponential's. One reduction serves every lane: a is |x|
// on the small branch, x on the other (or 0, for a lane outside the
// exponential's reach, so that the tables are read within their bounds).
// Where no lane is on the small branch, e^-|x| and the polynomial are
// left out.
struct PairLanes {
    PairHalf low;
    PairHalf high;
};

SUBRF_LANES_TARGET inline PairLanes pair_lanes(Floats x, Floats a, LaneBits small_lanes) {
    if (small_lanes == 0) return {exp_branch_half(widen_low(a)), exp_branch_half(widen_high(a))};
    return {mixed_half(widen_low(x), widen_low(a)), mixed_half(widen_high(x), widen_high(a))};
}

// The lanes of `undecided`, which failed the first rounding test, by the
// second, the scalar routine's own where the float is subnormal or zero
// (a subnormal or zero e^x or sinh x always fails the first); e^x counts
// only in `finite_exp`. Returns those the second leaves too.
SUBRF_LANES_TARGET inline LaneBits second_test_leaves(LaneBits undecided, const PairLanes &p, Mask finite_exp,
                                                      LaneBits small_lanes) {
    const LaneBits first_decided = lane_bits(both(finite_exp, ends_round_alike_lanes(p.low.first, p.high.first)));
    const LaneBits second_decided = lane_bits(ends_round_alike_lanes(p.low.second, p.high.second)) | ~small_lanes;
    return undecided & ~(first_decided & second_decided);
}

// The lanes whose x lies in [CCHSH_HALF_E_NORMAL_FROM,
// CCHSH_LAST_FINITE_EXP] (not NaN).
SUBRF_LANES_TARGET inline Mask plain_mask(Floats x) {
    return both(at_least(x, splat(CCHSH_HALF_E_NORMAL_FROM)), at_most(x, splat(CCHSH_LAST_FINITE_EXP)));
}

// A block whose every x lies in [CCHSH_HALF_E_NORMAL_FROM,
// CCHSH_LAST_FINITE_EXP], as nearly all do: e^x is finite and no float
// step meets a subnormal, so the exponential branch is the scalar
// routine's float steps as they stand.
SUBRF_LANES_TARGET inline LaneBits cchshf_plain_lanes(Floats x, Mask small, LaneBits small_lanes, Floats &cosh_x,
                                                      Floats &sinh_x) {
    const PairLanes p = pair_lanes(x, select(small, absolute(x), x), small_lanes);
    const Floats first = narrow(p.low.first, p.high.first);
    const Floats h = divide(splat(0.5f), first);
    const Floats half_e = multiply(first, splat(0.5f));
    cosh_x = select(small, first, add(half_e, h));
    sinh_x = select(small, narrow(p.low.second, p.high.second), subtract(half_e, h));
    const LaneBits undecided = ~lane_bits(narrow_mask(p.low.rounds_alike, p.high.rounds_alike)) & ALL_LANES;
    if (undecided == 0) [[likely]] return 0;
    return second_test_leaves(undecided, p, mask_of_bits(ALL_LANES), small_lanes);
}

// Any other block, by lane: above CCHSH_LAST_FINITE_EXP the overflow
// window and the infinities, below EXP_UNDERFLOW_BOUND the infinities,
// and below CCHSH_HALF_E_NORMAL_FROM the float steps by way of double
// lanes (float_halves_by_double_lanes). NaN lanes are left undecided.
// Out of line, so that the plain blocks' loop stays short.
[[gnu::noinline]] SUBRF_LANES_TARGET inline LaneBits cchshf_edge_lanes(Floats x, Mask small, LaneBits small_lanes,
                                                                       Floats &cosh_x, Floats &sinh_x) {
    const Mask exp_reach = both(at_least(x, splat(EXP_UNDERFLOW_BOUND)), at_most(x, splat(EXP_OVERFLOW_BOUND)));
    const PairLanes p = pair_lanes(x, select(small, absolute(x), select(exp_reach, x, splat(0.0f))), small_lanes);
    const Floats first = narrow(p.low.first, p.high.first);
    const FloatHalves halves = float_halves_by_double_lanes(first);
    const Floats cosh_finite = add(halves.half_e, halves.h);
    const Floats sinh_finite = subtract(halves.half_e, halves.h);
    const Floats infinity = splat(std::numeric_limits<float>::infinity());
    const Mask overflows = at_least(x, splat(EXP_OVERFLOW_BOUND));
    const Mask underflows = less_than(x, splat(EXP_UNDERFLOW_BOUND));
    // In the overflow window both are the scalar routine's e^x/2, rounded
    // once: y/2 is exact in double, and its bits below a float's are y's,
    // so that y's rounding test is its own.
    const Mask window = both(less_than(splat(CCHSH_LAST_FINITE_EXP), x), less_than(x, splat(EXP_OVERFLOW_BOUND)));
    const Floats half_exp = half_exp_in_float(p.low.first, p.high.first);
    cosh_x = select(either(overflows, underflows), infinity,
                    select(small, first, select(window, half_exp, cosh_finite)));
    sinh_x = select(overflows, infinity,
                    select(underflows, subtract(splat(0.0f), infinity),
                           select(small, narrow(p.low.second, p.high.second), select(window, half_exp, sinh_finite))));
    const Mask finite_exp = both(at_least(x, splat(EXP_UNDERFLOW_BOUND)), at_most(x, splat(CCHSH_LAST_FINITE_EXP)));
    const Mask first_test = either(both(finite_exp, at_least(x, splat(CCHSH_EXP_NORMAL_FROM))), window);
    const Mask decided =
        either(both(first_test, narrow_mask(p.low.rounds_alike, p.high.rounds_alike)), either(overflows, underflows));
    const LaneBits undecided = ~lane_bits(decided) & ALL_LANES;
    if (undecided == 0) return 0;
    return second_test_leaves(undecided, p, finite_exp, small_lanes);
}

// A block that holds any lanes, each on its own branch.
SUBRF_LANES_TARGET inline LaneBits cchshf_branch_lanes(Floats x, Mask small, LaneBits small_lanes, Floats &cosh_x,
                                                       Floats &sinh_x) {
    const Mask plain = plain_mask(x);
    if (lane_bits(plain) == ALL_LANES) [[likely]] return cchshf_plain_lanes(x, small, small_lanes, cosh_x, sinh_x);
    return cchshf_edge_lanes(x, small, small_lanes, cosh_x, sinh_x);
}

// One vector: a block of small lanes alone takes cosh's polynomial and no
// exponential; any other, each lane its own branch.
SUBRF_LANES_TARGET inline LaneBits cchshf_lanes(Floats x, Floats &cosh_x, Floats &sinh_x) {
    const Mask small = at_most(absolute(x), splat(CCHSH_SMALL_LIMIT));
    const LaneBits small_lanes = lane_bits(small);
    if (small_lanes == ALL_LANES) return cchshf_small_lanes(x, cosh_x, sinh_x);
    return cchshf_branch_lanes(x, small, small_lanes, cosh_x, sinh_x);
}

// The lanes that cchshf_lanes leaves, by the scalar routine, out of the
// way of the loop: the vectors go through the stack only here.
[[gnu::noinline, gnu::cold]] SUBRF_LANES_TARGET inline void cchshf_scalar_lanes(Floats x, LaneBits lanes, Floats &cosh_x,
                                                                               Floats &sinh_x) {
    float in[LANES];
    float c[LANES];
    float s[LANES];
    store(in, x);
    store(c, cosh_x);
    store(s, sinh_x);
    while (lanes != 0) {
        const int lane = std::countr_zero(lanes);
        lanes &= lanes - 1;
        _cchshf(in[lane], c + lane, s + lane);
    }
    cosh_x = load(c);
    sinh_x = load(s);
}

// _cchshf of one vector, every lane: the entry for a caller that holds
// its floats in a vector.
SUBRF_LANES_TARGET inline void cchshf_vector(Floats x, Floats &cosh_x, Floats &sinh_x) {
    const LaneBits scalar_lanes = cchshf_lanes(x, cosh_x, sinh_x);
    if (scalar_lanes != 0) [[unlikely]] cchshf_scalar_lanes(x, scalar_lanes, cosh_x, sinh_x);
}

// A block of LANES: each is read whole before either output is written,
// so that an output may be the input array.
SUBRF_LANES_TARGET inline void cchshf_block(const float *in, float *cosh_x, float *sinh_x) {
    Floats c;
    Floats s;
    cchshf_vector(load(in), c, s);
    store(cosh_x, c);
    store(sinh_x, s);
}

// The pair over whole blocks, in chunks of PAIR_CHUNK elements. A block
// takes the exponential branch in every lane, as a plain block
// (cchshf_plain_lanes), and sets its other lanes aside: their x are
// packed, and their results in the block left to be replaced. Those are
// the lanes on the small branch, and the edge lanes, outside
// [CCHSH_HALF_E_NORMAL_FROM, CCHSH_LAST_FINITE_EXP] (NaN among them),
// which take PAIR_PLAIN_STAND_IN's place in the block. Once the chunk is
// through, the packed lanes go through blocks of their own (the last one
// filled out with PAIR_FILLER): blocks of small lanes alone take the
// small branch, and the rest each lane its own. Their results are
// unpacked into their places. So a block of small lanes alone, or one with
// edge lanes, costs its dearer operations only once for every LANES such
// lanes, and every element takes the operations of its own branch, in
// order. Each block is read whole before its results are written, and the
// packed x are copies, so an output may be the input.
constexpr std::size_t PAIR_CHUNK = 1024;
static_assert(PAIR_CHUNK % LANES == 0);
// On the small branch, and decided in the lanes (not 0, whose sinh, 0,
// the lanes leave to the scalar routine).
constexpr float PAIR_FILLER = 0.25f;  // 0x3E80'0000
// Any x of a plain block.
constexpr float PAIR_PLAIN_STAND_IN = 1.0f;  // 0x3F80'0000

// LANES floats more than a chunk, since a vector is stored whole at the
// end of what is packed.
struct PairChunk {
    float aside_x[PAIR_CHUNK + LANES];
    float aside_cosh[PAIR_CHUNK + LANES];
    float aside_sinh[PAIR_CHUNK + LANES];
    // The blocks that set lanes aside, in order, and the lanes each set.
    unsigned setting_block[PAIR_CHUNK / LANES];
    LaneBits aside_lanes[PAIR_CHUNK / LANES];
};

// A block of the chunk: its results, and the lanes it sets aside packed at
// `packed` (which it advances past them), unless every lane is small. A
// block that sets any aside is listed at `setting`, with those lanes.
SUBRF_LANES_TARGET inline void cchshf_block_setting_aside(PairChunk &c, std::size_t &packed, std::size_t &setting,
                                                         std::size_t block, const float *in, float *cosh_x,
                                                         float *sinh_x) {
    const Floats x = load(in);
    const LaneBits small_lanes = lane_bits(at_most(absolute(x), splat(CCHSH_SMALL_LIMIT)));
    Floats c_x;
    Floats s_x;
    LaneBits scalar_lanes;
    // Marked likely so that this short path runs straight through (on P,
    // every block takes it, at a twentieth of the time more unmarked;
    // others pay a thirtieth for it).
    if (small_lanes == ALL_LANES) [[likely]] {
        scalar_lanes = cchshf_small_lanes(x, c_x, s_x);
    } else {
        const Mask plain = plain_mask(x);
        const LaneBits aside = small_lanes | (~lane_bits(plain) & ALL_LANES);
        const Floats plain_x = select(plain, x, splat(PAIR_PLAIN_STAND_IN));
        scalar_lanes = cchshf_plain_lanes(plain_x, mask_of_bits(0), 0, c_x, s_x) & ~aside;
        // Packed and listed whether or not the block sets lanes aside, and
        // counted only if it does: a test would follow the inputs, and
        // mispredict (on U, in a third of the blocks).
        pack(c.aside_x + packed, x, aside);
        c.setting_block[setting] = static_cast<unsigned>(block);
        c.aside_lanes[setting] = aside;
        setting += static_cast<std::size_t>(aside != 0);
        packed += lanes_set(aside);
    }
    if (scalar_lanes != 0) [[unlikely]] cchshf_scalar_lanes(x, scalar_lanes, c_x, s_x);
    store(cosh_x, c_x);
    store(sinh_x, s_x);
}

// `count` elements, whole blocks, at most a chunk.
SUBRF_LANES_TARGET inline void cchshf_chunk(PairChunk &c, std::size_t count, const float *x, float *cosh_x,
                                            float *sinh_x) {
    std::size_t packed = 0;
    std::size_t setting = 0;
    for (std::size_t i = 0; i < count; i += LANES)
        cchshf_block_setting_aside(c, packed, setting, i / LANES, x + i, cosh_x + i, sinh_x + i);
    if (packed == 0) return;
    store(c.aside_x + packed, splat(PAIR_FILLER));
    std::size_t run = 0;
    for (; run < packed; run += LANES) cchshf_block(c.aside_x + run, c.aside_cosh + run, c.aside_sinh + run);
    // The unpacking reads whole vectors, up to LANES floats past the last
    // packed result: written here, though never taken.
    store(c.aside_cosh + run, splat(0.0f));
    store(c.aside_sinh + run, splat(0.0f));
    std::size_t unpacked = 0;
    for (std::size_t k = 0; k < setting; ++k) {
        const std::size_t i = std::size_t{c.setting_block[k]} * LANES;
        const LaneBits bits = c.aside_lanes[k];
        store(cosh_x + i, expand_into(load(cosh_x + i), load(c.aside_cosh + unpacked), bits));
        store(sinh_x + i, expand_into(load(sinh_x + i), load(c.aside_sinh + unpacked), bits));
        unpacked += lanes_set(bits);
    }
}

// Whole chunks and whole blocks straight from the arrays; the rest
// through a block of zeros on the stack. Where the lanes cannot be packed
// cheaply (SSE2), whole blocks each as it comes: SSE2's packing, a
// permutation by comparisons, costs more than both branches in a block.
SUBRF_LANES_TARGET inline void cchshf_array(std::size_t n, const float *x, float *cosh_x, float *sinh_x) {
    std::size_t i = 0;
    if constexpr (PACKS_LANES) {
        PairChunk c;
        while (n - i >= LANES) {
            const std::size_t whole = (n - i) / LANES * LANES;
            const std::size_t count = whole < PAIR_CHUNK ? whole : PAIR_CHUNK;
            cchshf_chunk(c, count, x + i, cosh_x + i, sinh_x + i);
            i += count;
        }
    } else {
        for (; n - i >= LANES; i += LANES) cchshf_block(x + i, cosh_x + i, sinh_x + i);
    }
    if (i == n) return;
    float in[LANES] = {};
    float block_cosh[LANES];
    float block_sinh[LANES];
    std::memcpy(in, x + i, (n - i) * sizeof(float));
    cchshf_block(in, block_cosh, block_sinh);
    std::memcpy(cosh_x + i, block_cosh, (n - i) * sizeof(float));
    std::memcpy(sinh_x + i, block_sinh, (n - i) * sizeof(float));
}

#if SUBRF_PAIR_LANES_ONLY
// The fused form's entry for the paths that always take it (NEON, SVE,
// RISC-V's vector extension): out of line under its namespace's name,
// whatever the compiler inlines into the entry point, since the object
// check allows fused multiply-adds in the fused namespaces' functions
// alone.
[[gnu::noinline]] SUBRF_LANES_TARGET inline void cchshf_array_fused(std::size_t n, const float *x, float *cosh_x,
                                                                    float *sinh_x) {
    cchshf_array(n, x, cosh_x, sinh_x);
}
#endif

#endif
