// SPDX-License-Identifier: MIT
// The array kernels, written once for every instruction set: subrf_array.cpp
// includes this file inside each instruction set's namespace, after it has
// defined there SUBRF_LANES_TARGET (the function attribute naming the
// instruction set), the types Floats, Doubles, Ints and Mask, the count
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
