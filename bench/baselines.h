// SPDX-License-Identifier: MIT
// What a user would call instead of the library's routines. They live in a
// translation unit of their own, like the library's entry points, so that
// every call in the benchmark is an out-of-line call to another object.
#ifndef SUBRF_BENCH_BASELINES_H
#define SUBRF_BENCH_BASELINES_H

#include <complex>

namespace subrf_baselines {

float remainder_by_pi(float x);                          // remainderf(x, pi as float)
float nearbyint_in_double(float x);                      // x - pi*nearbyint(x/pi), in double
float tan_denominator_in_double(std::complex<float> z);  // cos 2a + cosh 2b, in double
void cosh_and_sinh_apart(float x, float *c, float *s);   // coshf and sinhf
// The pair's own formula without the check for expf's overflow, to show
// what that check costs.
void bare_formula(float x, float *c, float *s);
// The platform's own expf, coshf and sinhf, against the library's.
float platform_expf(float x);
float platform_coshf(float x);
float platform_sinhf(float x);

}  // namespace subrf_baselines

#endif
