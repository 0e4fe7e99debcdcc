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

// The exponential's reduction in float lanes, exp_reduce_single's for
// every lane at once: x = k/128 + r exactly, k an integer lane and r a
// float lane, for |x| < 2^15. k's two table indices come from the same
// integer lanes: the integer part k >> 7 (an arithmetic shift, toward
// minus infinity as exp_of_multiple's) less EXP_INTEGER_FIRST, and the
// fraction k & 127.
struct ExpReductionLanes {
    Ints k;
    Ints integer_index;
    Ints fraction_index;
    Floats r;
};

SUBRF_LANES_TARGET inline ExpReductionLanes exp_indices(Ints k, Floats r) {
    using subrf_internal::EXP_INTEGER_FIRST;
    return {k, add_ints(shift_right_ints<7>(k), splat_int(-EXP_INTEGER_FIRST)), and_ints(k, splat_int(127)), r};
}

SUBRF_LANES_TARGET inline ExpReductionLanes exp_reduce_lanes(Floats x) {
    using subrf_internal::EXP_REDUCTION_SHIFT_SINGLE;
    const Floats shifted = add(x, splat(EXP_REDUCTION_SHIFT_SINGLE));
    const Ints k = subtract_ints(float_bits(shifted), splat_int(std::bit_cast<std::int32_t>(EXP_REDUCTION_SHIFT_SINGLE)));
    return exp_indices(k, subtract(x, subtract(shifted, splat(EXP_REDUCTION_SHIFT_SINGLE))));
}

// The reduction of -x for the lanes in `where`, as exp_pair_in_double
// takes it from x's: -k and -r. Elsewhere k is 0, so that every index
// read lies inside its table whatever x was.
SUBRF_LANES_TARGET inline ExpReductionLanes exp_reduce_negated(const ExpReductionLanes &e, Mask where) {
    return exp_indices(negate_where(where, e.k), negate(e.r));
}

// The polynomial as SeparateOperations::scaled_exp orders it:
// (scale + scale r) + (scale r^2)(C2 + C3 r + C4 r^2).
SUBRF_LANES_TARGET inline Doubles scaled_exp_lanes(Doubles scale, Doubles r) {
    const Doubles r2 = multiply(r, r);
    const Doubles w = add(add(splat_double(subrf_internal::EXP_C2), multiply(splat_double(subrf_internal::EXP_C3), r)),
                          multiply(splat_double(subrf_internal::EXP_C4), r2));
    return add(add(scale, multiply(scale, r)), multiply(multiply(scale, r2), w));
}

// e^x in the double lanes of one half (the low or the high float lanes)
// of a reduction: exp_of_multiple's two table entries, each read for every
// lane by one lookup, and their product, then the polynomial in r.
SUBRF_LANES_TARGET inline Doubles exp_half(const ExpReductionLanes &e, bool high) {
    using subrf_internal::EXP_OF_128THS;
    using subrf_internal::EXP_OF_INTEGER;
    const Doubles scale = multiply(table_lookup(EXP_OF_INTEGER, e.integer_index, high),
                                   table_lookup(EXP_OF_128THS, e.fraction_index, high));
    return scaled_exp_lanes(scale, high ? widen_high(e.r) : widen_low(e.r));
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
SUBRF_LANES_TARGET inline PairHalf exp_branch_half(const ExpReductionLanes &plus, bool high) {
    const Doubles e = exp_half(plus, high);
    return {e, e, rounds_alike_lanes(e)};
}

SUBRF_LANES_TARGET inline PairHalf mixed_half(Floats x, const ExpReductionLanes &plus, const ExpReductionLanes &minus,
                                              bool high) {
    const Doubles xd = high ? widen_high(x) : widen_low(x);
    const DoubleMask small = at_most(absolute(xd), splat_double(CCHSH_SMALL_LIMIT));
    const Doubles e = exp_half(plus, high);
    const Doubles e_minus = exp_half(minus, high);
    const Doubles cosh_small = multiply(splat_double(0.5), add(e, e_minus));
    const Doubles first = select(small, cosh_small, e);
    const Doubles second = sinh_polynomial_lanes(xd);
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
    const ExpReductionLanes plus = exp_reduce_lanes(select(small, magnitude, select(exp_reach, x, splat(0.0f))));
    PairHalf low;
    PairHalf high;
    if (lane_bits(small) == 0) {
        low = exp_branch_half(plus, false);
        high = exp_branch_half(plus, true);
    } else {
        const ExpReductionLanes minus = exp_reduce_negated(plus, small);
        low = mixed_half(x, plus, minus, false);
        high = mixed_half(x, plus, minus, true);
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
