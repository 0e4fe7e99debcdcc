// SPDX-License-Identifier: MIT
// tan z for a single-precision complex z, as a math library's ctanf might
// build it from subrf:
//
//   tan z = (sin 2a + i sinh 2b) / (cos 2a + cosh 2b),   z = a + bi.
//
// Near the poles (a near pi/2 + k*pi, b small) the denominator adds two
// numbers near -1 and +1 and the direct float sum loses every digit;
// _ctansf forms it from a series instead. An example of how the routines
// serve a complex function, for |b| below about 44 (where cosh 2b
// overflows); not part of the library.
#ifndef SUBRF_EXAMPLE_TANGENT_H
#define SUBRF_EXAMPLE_TANGENT_H

#include <complex>

namespace subrf_example {

// Below this the direct denominator is replaced by _ctansf's. Measured
// with MPFR (subrf_accuracy switch 548) on a grid of 300,304 points over
// |a - pi/2| <= 0.8, |b| <= 0.8, the
// largest error of tan z was 24.9 ulps switching below 0.05, 6.7 below
// 0.25, 5.2 below 0.5 and below 1; from 1.5 on it is unbounded, since
// the reduction can then take off an even multiple and the series is
// cosh 2b - cos 2a. Below 0.5, cos 2a < -0.5: 2a lies within pi/3 of an
// odd multiple of pi, and the series is the denominator itself.
constexpr float SERIES_DENOMINATOR_BELOW = 0.5f;  // 0x3F00'0000

// The tangent with the series denominator where the direct one is small.
std::complex<float> tangent(std::complex<float> z);

// The same, switching to the series below another threshold: for
// measuring where to switch.
std::complex<float> tangent_switching_below(std::complex<float> z, float threshold);

// cos 2a + cosh 2b as the float formula cosf(2a) + coshf(2b).
float direct_denominator(std::complex<float> z);

// The same formula with the direct denominator everywhere: the baseline.
std::complex<float> tangent_direct(std::complex<float> z);

}  // namespace subrf_example

#endif
