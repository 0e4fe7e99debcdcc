// SPDX-License-Identifier: MIT
// The array kernels, written once for every instruction set: subrf_array.cpp
// includes this file inside each instruction set's namespace, after it has
// defined there SUBRF_LANES_TARGET (the function attribute naming the
// instruction set), the types Floats, Doubles, Ints, Bits (a double lane's
// bits), Mask and DoubleMask (float and double lanes' masks), the count
// LANES, and the lane operations used below. Each lane goes through the
// scalar routine's operations, in the scalar routine's order, each the
// same IEEE 754 operation; so each lane gives the scalar bits.
//
// No include guard: it is meant to be included more than once.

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

// _ctansf in every lane. The factorials are the same in every lane, the
// scalar sequence's own floats. A lane whose series has stopped keeps its
// sum; the others go on, until none is left or the ninth pass's first
// term is added.
SUBRF_LANES_TARGET inline Floats ctansf_lanes(Floats a, Floats b) {
    const Floats x = redupif_lanes(absolute(add(a, a)));
    const Floats y = absolute(add(b, b));
    const Floats X = multiply(x, x);
    const Floats Y = multiply(y, y);
    Floats xp = splat(1.0f);
    Floats yp = splat(1.0f);
    Floats sum = splat(0.0f);
    Mask active = all_lanes();
    for (int pass = 1;; ++pass) {
        xp = multiply(xp, X);
        yp = multiply(yp, Y);
        const Floats first_sum = add(sum, divide(add(yp, xp), splat(SERIES_FACTORIALS.first[pass])));
        if (pass == SERIES_MAX_PASSES) {
            sum = select(active, first_sum, sum);
            break;
        }
        xp = multiply(xp, X);
        yp = multiply(yp, Y);
        const Floats factorial = splat(SERIES_FACTORIALS.second[pass]);
        const Floats pass_sum = add(first_sum, divide(subtract(yp, xp), factorial));
        const Floats u = divide(add(yp, xp), factorial);
        sum = select(active, pass_sum, sum);
        active = both(active, series_continues_lanes(u, pass_sum));
        if (!any(active)) break;
    }
    return sum;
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

SUBRF_LANES_TARGET inline void ctansf_array(std::size_t n, const float *z, float *result) {
    std::size_t i = 0;
    Floats a;
    Floats b;
    for (; n - i >= LANES; i += LANES) {
        load_parts(z + 2 * i, a, b);
        store(result + i, ctansf_lanes(a, b));
    }
    if (i == n) return;
    float parts[2 * LANES] = {};
    std::memcpy(parts, z + 2 * i, 2 * (n - i) * sizeof(float));
    load_parts(parts, a, b);
    float block[LANES];
    store(block, ctansf_lanes(a, b));
    std::memcpy(result + i, block, (n - i) * sizeof(float));
}

#if !SUBRF_HOST_LIBM

// e^x in double lanes for EXP_UNDERFLOW_BOUND <= x <= EXP_OVERFLOW_BOUND,
// by its own steps rather than the scalar fast path's: those read two
// tables of 240 and 128 entries, which only gathers reach, lane by lane;
// these read one of eight entries, which a permutation of registers
// reaches for every lane at once. Both are within FAST_PATH_ERROR of e^x,
// so the rounding test gives the same float, or hands the lane on, either
// way; every float through every path gives the scalar bits (the check's
// sweep at stride 1).
//
// x = k ln2/8 + r: k = x 8/ln2 rounded to an integer by the addition and
// subtraction of ROUND_TO_INTEGER, |k| <= 1732. k LN2_EIGHTH_HIGH is exact
// (42 and 11 significant bits), and so is x less it: both are multiples of
// 2^-45 where k is not 0 (x's last bit is at least 2^-28 there), and the
// difference is below 2^-4.5. The low piece's product and the last
// subtraction are rounded, which moves e^r by less than 2^-57.5 relative;
// |r| <= ln2/16 + 2^-40.
//
// e^x = 2^(k >> 3) * 2^((k & 7)/8) * e^r: the entry of k & 7, its exponent
// raised by k >> 3 in its bits (exact: the product lies in [2^-217, 2^130]),
// times the Taylor polynomial of degree 7 for e^r, whose remainder is below
// 2^-51.5. The polynomial is taken as its even part plus r times its odd
// part, both in r^2, so that e^-r costs one subtraction more where the
// pair needs both: the evaluation is within 2^-51.8 of the polynomial,
// relative (its last addition's rounding, the even part's and r times the
// odd part's; the steps in r^2 <= 2^-9 add less than 2^-60). With the
// entry's rounding and the product's, the result is within 2^-50.1 of e^x,
// relative; (e^x + e^-x)/2 within 2^-49.9.
constexpr double ROUND_TO_INTEGER = 0x1.8p52;                  // 0x4338'0000'0000'0000
constexpr double EIGHT_OVER_LN2 = 11.541560327111707;          // 0x4027'1547'652B'82FE
constexpr double LN2_EIGHTH_HIGH = 0.08664339756998629;        // 0x3FB6'2E42'FEFA'3800
constexpr double LN2_EIGHTH_LOW = 6.872403773385464e-15;       // 0x3CFE'F357'93C7'6730
static_assert(std::bit_cast<std::uint64_t>(ROUND_TO_INTEGER) == 0x4338'0000'0000'0000);
static_assert(std::bit_cast<std::uint64_t>(EIGHT_OVER_LN2) == 0x4027'1547'652B'82FE);
static_assert(std::bit_cast<std::uint64_t>(LN2_EIGHTH_HIGH) == 0x3FB6'2E42'FEFA'3800);
static_assert(std::bit_cast<std::uint64_t>(LN2_EIGHTH_LOW) == 0x3CFE'F357'93C7'6730);

// 1/n!, n = 2..7, each rounded to double: the even powers' and the odd ones'.
constexpr double EXP_TAYLOR_EVEN[] = {
    0.5,                    // 0x3FE0'0000'0000'0000, 1/2!
    0.041666666666666664,   // 0x3FA5'5555'5555'5555, 1/4!
    0.001388888888888889,   // 0x3F56'C16C'16C1'6C17, 1/6!
};
constexpr double EXP_TAYLOR_ODD[] = {
    0.16666666666666666,    // 0x3FC5'5555'5555'5555, 1/3!
    0.008333333333333333,   // 0x3F81'1111'1111'1111, 1/5!
    0.0001984126984126984,  // 0x3F2A'01A0'1A01'A01A, 1/7!
};
static_assert(std::bit_cast<std::uint64_t>(EXP_TAYLOR_EVEN[1]) == 0x3FA5'5555'5555'5555);
static_assert(std::bit_cast<std::uint64_t>(EXP_TAYLOR_EVEN[2]) == 0x3F56'C16C'16C1'6C17);
static_assert(std::bit_cast<std::uint64_t>(EXP_TAYLOR_ODD[0]) == 0x3FC5'5555'5555'5555);
static_assert(std::bit_cast<std::uint64_t>(EXP_TAYLOR_ODD[1]) == 0x3F81'1111'1111'1111);
static_assert(std::bit_cast<std::uint64_t>(EXP_TAYLOR_ODD[2]) == 0x3F2A'01A0'1A01'A01A);

// The reduction of one half's lanes: k as the bits of ROUND_TO_INTEGER + k
// (the low 15 bits are k's, in two's complement), and r.
struct ExpReductionLanes {
    Bits k_bits;
    Doubles r;
};

SUBRF_LANES_TARGET inline ExpReductionLanes exp_reduce_lanes(Doubles x) {
    const Doubles shifted = add(multiply(x, splat_double(EIGHT_OVER_LN2)), splat_double(ROUND_TO_INTEGER));
    const Doubles k = subtract(shifted, splat_double(ROUND_TO_INTEGER));
    const Doubles r = subtract(subtract(x, multiply(k, splat_double(LN2_EIGHTH_HIGH))),
                               multiply(k, splat_double(LN2_EIGHTH_LOW)));
    return {bits_of(shifted), r};
}

// -k's bits, for e^-x: rounding to the nearest integer, ties to even, is
// symmetric, so -x reduces to -k and -r.
SUBRF_LANES_TARGET inline Bits negated_k_bits(Bits k_bits) {
    const Doubles k = subtract(bits_as_double(k_bits), splat_double(ROUND_TO_INTEGER));
    return bits_of(subtract(splat_double(ROUND_TO_INTEGER), k));
}

// The Taylor polynomial's even part, 1 + r^2/2! + r^4/4! + r^6/6!, and r
// times its odd part, r (1 + r^2/3! + r^4/5! + r^6/7!): e^r is their sum,
// e^-r their difference.
struct ExpTaylorParts {
    Doubles even;
    Doubles odd_times_r;
};

SUBRF_LANES_TARGET inline ExpTaylorParts exp_taylor_parts(Doubles r) {
    const Doubles r2 = multiply(r, r);
    Doubles even = add(splat_double(EXP_TAYLOR_EVEN[1]), multiply(r2, splat_double(EXP_TAYLOR_EVEN[2])));
    even = add(splat_double(EXP_TAYLOR_EVEN[0]), multiply(r2, even));
    even = add(splat_double(1.0), multiply(r2, even));
    Doubles odd = add(splat_double(EXP_TAYLOR_ODD[1]), multiply(r2, splat_double(EXP_TAYLOR_ODD[2])));
    odd = add(splat_double(EXP_TAYLOR_ODD[0]), multiply(r2, odd));
    odd = add(splat_double(1.0), multiply(r2, odd));
    return {even, multiply(r, odd)};
}

SUBRF_LANES_TARGET inline Doubles exp_lanes(Doubles x) {
    const ExpReductionLanes e = exp_reduce_lanes(x);
    const ExpTaylorParts p = exp_taylor_parts(e.r);
    return multiply(exp2_eighths(e.k_bits), add(p.even, p.odd_times_r));
}

// sinh s for |s| <= SINH_POLYNOMIAL_LIMIT, as the scalar polynomial.
SUBRF_LANES_TARGET inline Doubles sinh_polynomial_lanes(Doubles s) {
    const Doubles s2 = multiply(s, s);
    Doubles p = add(splat_double(SINH_S3), multiply(s2, splat_double(SINH_S4)));
    p = add(splat_double(SINH_S2), multiply(s2, p));
    p = add(splat_double(SINH_S1), multiply(s2, p));
    p = add(splat_double(SINH_S0), multiply(s2, p));
    return add(s, multiply(multiply(s, s2), p));
}

// The fast path's rounding test where the float is normal; a lane whose
// float would be subnormal or zero fails it here and goes to the scalar
// routine, which has the test for those.
SUBRF_LANES_TARGET inline DoubleMask rounds_alike_lanes(Doubles y) {
    const DoubleMask normal = at_least(absolute(y), splat_double(0x1p-126));
    const Bits low = and_bits(subtract_bits(bits_of(y), splat_bits(ROUNDING_MIDPOINT - ROUNDING_MARGIN)),
                              splat_bits(ROUNDING_LOW_BITS));
    return both(normal, exceeds_bits(low, 2 * ROUNDING_MARGIN));
}

// cosh/sinh in double lanes for one half of the float lanes: the small
// branch's coshf from e^|x| and e^-|x| and sinhf from the polynomial,
// the other branch's expf; and where every result passed the rounding test.
struct PairHalf {
    Doubles first;   // cosh x on the small branch, e^x on the other
    Doubles second;  // sinh x on the small branch
    DoubleMask rounds_alike;
};

// A block without a lane on the small branch: e^x alone.
SUBRF_LANES_TARGET inline PairHalf exp_branch_half(Doubles a) {
    const Doubles e = exp_lanes(a);
    return {e, e, rounds_alike_lanes(e)};
}

// With some: e^|x| and e^-|x| where |x| <= CCHSH_SMALL_LIMIT (a is |x|
// there), e^x elsewhere.
SUBRF_LANES_TARGET inline PairHalf mixed_half(Doubles x, Doubles a) {
    const DoubleMask small = at_most(absolute(x), splat_double(CCHSH_SMALL_LIMIT));
    const ExpReductionLanes plus = exp_reduce_lanes(a);
    const ExpTaylorParts p = exp_taylor_parts(plus.r);
    const Doubles e = multiply(exp2_eighths(plus.k_bits), add(p.even, p.odd_times_r));
    const Doubles e_minus = multiply(exp2_eighths(negated_k_bits(plus.k_bits)), subtract(p.even, p.odd_times_r));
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
// routine: NaN, the overflow window, those that fail a rounding test, and
// those whose result would be subnormal or zero.
//
// One reduction serves every lane: |x| on the small branch, x on the
// other, and 0 for a lane outside the exponential's reach (NaN included),
// so that the tables are read within their bounds; that lane's results
// are decided without it. Where no lane of the block is on the small
// branch, e^-|x| and the polynomial are left out.
SUBRF_LANES_TARGET inline unsigned cchshf_lanes(Floats x, Floats &cosh_x, Floats &sinh_x) {
    const Floats magnitude = absolute(x);
    const Mask small = at_most(magnitude, splat(CCHSH_SMALL_LIMIT));
    const Mask exp_reach = both(at_least(x, splat(EXP_UNDERFLOW_BOUND)), at_most(x, splat(EXP_OVERFLOW_BOUND)));
    const Floats a = select(small, magnitude, select(exp_reach, x, splat(0.0f)));
    PairHalf low;
    PairHalf high;
    if (lane_bits(small) == 0) {
        low = exp_branch_half(widen_low(a));
        high = exp_branch_half(widen_high(a));
    } else {
        low = mixed_half(widen_low(x), widen_low(a));
        high = mixed_half(widen_high(x), widen_high(a));
    }
    const Floats first = narrow(low.first, high.first);
    const Floats second = narrow(low.second, high.second);
    // The exponential branch in float, as the scalar routine.
    const Floats h = divide(splat(0.5f), first);
    const Floats half_e = multiply(first, splat(0.5f));
    const Floats infinity = splat(std::numeric_limits<float>::infinity());
    const Mask overflows = at_least(x, splat(EXP_OVERFLOW_BOUND));
    const Mask underflows = less_than(x, splat(EXP_UNDERFLOW_BOUND));
    cosh_x = select(either(overflows, underflows), infinity, select(small, first, add(half_e, h)));
    sinh_x = select(overflows, infinity,
                    select(underflows, subtract(splat(0.0f), infinity), select(small, second, subtract(half_e, h))));
    const Mask in_reach = both(at_least(x, splat(EXP_UNDERFLOW_BOUND)), at_most(x, splat(CCHSH_LAST_FINITE_EXP)));
    const Mask decided = either(both(in_reach, narrow_mask(low.rounds_alike, high.rounds_alike)),
                                either(overflows, underflows));
    return ~lane_bits(decided) & ((1u << LANES) - 1);
}

// The lanes that cchshf_lanes leaves, by the scalar routine, out of the
// way of the loop: the vectors go through the stack only here.
[[gnu::noinline, gnu::cold]] SUBRF_LANES_TARGET inline void cchshf_scalar_lanes(Floats x, unsigned lanes, Floats &cosh_x,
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
    const unsigned scalar_lanes = cchshf_lanes(x, cosh_x, sinh_x);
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

SUBRF_LANES_TARGET inline void cchshf_array(std::size_t n, const float *x, float *cosh_x, float *sinh_x) {
    std::size_t i = 0;
    for (; n - i >= LANES; i += LANES) cchshf_block(x + i, cosh_x + i, sinh_x + i);
    if (i == n) return;
    float in[LANES] = {};
    float block_cosh[LANES];
    float block_sinh[LANES];
    std::memcpy(in, x + i, (n - i) * sizeof(float));
    cchshf_block(in, block_cosh, block_sinh);
    std::memcpy(cosh_x + i, block_cosh, (n - i) * sizeof(float));
    std::memcpy(sinh_x + i, block_sinh, (n - i) * sizeof(float));
}

#endif
