// SPDX-License-Identifier: MIT
// The library's own exponential and hyperbolic functions, which _cchshf is
// built on, and the series' stopping test. They are not part of the
// interface: the shared library does not export them, and only the static
// library's tests, sweeps and benchmarks reach them, through these
// declarations.
#ifndef SUBRF_CONFORMANCE_OWN_FUNCTIONS_H
#define SUBRF_CONFORMANCE_OWN_FUNCTIONS_H

namespace subrf_internal {

// Each the float nearest its function's value, ties to even, for every
// float input (the platform's functions instead with SUBRF_HOST_LIBM).
float _expf(float x);
float _coshf(float x);
float _sinhf(float x);
// e^x / 2, for the overflow window of _cchshf.
float _half_expf(float x);

// Whether _ctansf's series takes another pass: u / sum, rounded to float,
// exceeds 3.0e-8 (false where the quotient is a NaN).
bool series_continues(float u, float sum);

}  // namespace subrf_internal

#endif
