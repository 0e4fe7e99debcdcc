// SPDX-License-Identifier: MIT
#include "baselines.h"

#include <cmath>

namespace subrf_baselines {

namespace {
constexpr float PI_SINGLE = 0x1.921FB6p+1f;  // 0x4049'0FDB
constexpr double PI_DOUBLE = 0x1.921FB54442D18p+1;
}  // namespace

// The remainder is exact, so the error comes from PI_SINGLE differing from pi and grows with the
// multiple removed.
float remainder_by_pi(float x) { return std::remainder(x, PI_SINGLE); }

float nearbyint_in_double(float x) {
    const double xd = x;
    return static_cast<float>(xd - PI_DOUBLE * std::nearbyint(xd / PI_DOUBLE));
}

float tan_denominator_in_double(std::complex<float> z) {
    // The double literal promotes each part, so the doubling is exact and the sum is narrowed
    // once.
    return static_cast<float>(std::cos(2.0 * z.real()) + std::cosh(2.0 * z.imag()));
}

void cosh_and_sinh_apart(float x, float *c, float *s) {
    *c = std::cosh(x);
    *s = std::sinh(x);
}

void bare_formula(float x, float *c, float *s) {
    // Near zero e and h are almost equal, and e - h would cancel.
    if (std::fabs(x) <= 0.5f) {
        *c = std::cosh(x);
        *s = std::sinh(x);
        return;
    }
    float e = std::exp(x);
    // Needs e before it is halved: at x = 1, e = 2.718 gives h = 0.184, then s = 1.175.
    const float h = 0.5f / e;
    e = e * 0.5f;
    *s = e - h;
    *c = e + h;
}

float platform_expf(float x) { return std::exp(x); }
float platform_coshf(float x) { return std::cosh(x); }
float platform_sinhf(float x) { return std::sinh(x); }

}  // namespace subrf_baselines
