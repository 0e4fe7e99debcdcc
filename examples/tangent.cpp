// SPDX-License-Identifier: MIT
#include "tangent.h"

#include <subrf.h>

#include <cmath>

namespace subrf_example {
namespace {

// The numerator over a denominator, part by part. 2a and 2b are exact in
// float below the overflow threshold.
std::complex<float> over(std::complex<float> z, float denominator) {
    const float twice_a = z.real() + z.real();
    const float twice_b = z.imag() + z.imag();
    return {std::sin(twice_a) / denominator, std::sinh(twice_b) / denominator};
}

}  // namespace

float direct_denominator(std::complex<float> z) {
    const float twice_a = z.real() + z.real();
    const float twice_b = z.imag() + z.imag();
    return std::cos(twice_a) + std::cosh(twice_b);
}

std::complex<float> tangent_switching_below(std::complex<float> z, float threshold) {
    const float direct = direct_denominator(z);
    // Small only where cos 2a is near -1: the series is then cos 2a + cosh 2b.
    if (std::fabs(direct) < threshold) return over(z, _ctansf(z));
    return over(z, direct);
}

std::complex<float> tangent(std::complex<float> z) {
    return tangent_switching_below(z, SERIES_DENOMINATOR_BELOW);
}

std::complex<float> tangent_direct(std::complex<float> z) { return over(z, direct_denominator(z)); }

}  // namespace subrf_example
