// SPDX-License-Identifier: MIT
// What the measurements screen with in double before MPFR decides: the
// float spacing at a value and the reduction's multiple.
#ifndef SUBRF_ACCURACY_SCREENING_H
#define SUBRF_ACCURACY_SCREENING_H

#include <algorithm>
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

}  // namespace subrf_accuracy

#endif
