// SPDX-License-Identifier: MIT
// What the measurements screen with in double before MPFR decides: the
// float spacing at a value and the reduction's multiple.
#ifndef SUBRF_ACCURACY_SCREENING_H
#define SUBRF_ACCURACY_SCREENING_H

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace subrf_accuracy {

// The float spacing at the value v (not zero).
inline double spacing_at(double v) {
    int e = 0;
    std::frexp(v, &e);  // |v| = f * 2^e, 1/2 <= f < 1
    return std::ldexp(1.0, std::max(e - 24, -149));
}

// The reduction's multiple of pi, as the routine forms it: the float
// quotient, plus a half of its sign, truncated with saturation.
inline float multiple_of(float x) {
    float q = x / 0x1.921FB6p+1f;
    q = q + std::copysign(0.5f, q);
    if (!(q >= -0x1p31f)) return -0x1p31f;
    if (q >= 0x1p31f) return 0x1p31f;
    return static_cast<float>(static_cast<std::int32_t>(q));
}

// pi as 21, 21, 21, 21, 21 significant bits and a double: a float multiple
// (24 bits) times any of the first five is exact; together within 2^-160.
constexpr double PI_PIECES[6] = {3.141592025756836,      6.278328328335192e-07, 1.244674936035084e-13,
                                 -5.016558316980305e-20, 7.04312272513621e-27,  -2.9947698097183397e-33};
static_assert(std::bit_cast<std::uint64_t>(PI_PIECES[0]) == 0x4009'21FB'0000'0000);
static_assert(std::bit_cast<std::uint64_t>(PI_PIECES[5]) == 0xB92F'1976'B7ED'8FBC);

// A double-double running sum.
struct Sum {
    double hi = 0.0;
    double lo = 0.0;
    void add(double b) {  // two-sum, then renormalised
        const double s = hi + b;
        const double bb = s - hi;
        const double e = (hi - (s - bb)) + (b - bb);
        lo += e;
        hi = s + lo;
        lo = lo - (hi - s);
    }
};

// x - m*pi in double-double, every product exact.
inline Sum minus_multiple_of_pi(float x, float m) {
    Sum r;
    r.add(static_cast<double>(x));
    for (double piece : PI_PIECES) r.add(-static_cast<double>(m) * piece);
    return r;
}

}  // namespace subrf_accuracy

#endif
