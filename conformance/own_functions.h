// SPDX-License-Identifier: MIT
// The library's own exponential and hyperbolic functions, which _cchshf is
// built on, and the series' stopping test. They are not part of the
// interface: the shared library does not export them, and only the static
// library's tests, sweeps and benchmarks reach them, through these
// declarations.
#ifndef SUBRF_CONFORMANCE_OWN_FUNCTIONS_H
#define SUBRF_CONFORMANCE_OWN_FUNCTIONS_H

#include <exp_tables.h>

namespace subrf_internal {

// Each the float nearest its function's value, ties to even, for every
// float input (the platform's functions instead with SUBRF_HOST_LIBM).
float _expf(float x);
float _coshf(float x);
float _sinhf(float x);
// e^x / 2, for the overflow window of _cchshf.
float _half_expf(float x);

// Whether this build and CPU have the path; the path the calls take now;
// and, where the path is available, makes every later call in every
// thread take it (false, and nothing changed, where it is not). The
// process starts on the fused path where CPUID reports FMA. For the tests
// and the check, which run each path; the results are the same on both.
bool exp_path_available(ExpPath path);
// Whether this build has the path at all, whatever the CPU (the fused one:
// x86-64 with the library's own functions).
bool exp_path_built(ExpPath path);
ExpPath exp_path_taken();
bool take_exp_path(ExpPath path);

// The pair's lanes subrf_cchshf_array takes now, by name ("avx2 lanes on
// fused multiply-adds", "the scalar routine's loop"): the one the entry
// point's own choice calls.
const char *pair_lanes_taken();

// Whether _ctansf's series takes another pass: u / sum, rounded to float,
// exceeds 3.0e-8 (false where the quotient is a NaN).
bool series_continues(float u, float sum);

// The array path `path`'s test of the same (the scalar routine's on the
// scalar loop), from w = yp + xp and the sum after pass `pass` (1 to 8),
// where u = w / (4 pass)!: goes_on[i] is 1 where the series takes another
// pass. False, writing nothing, for a path this CPU does not run or a
// pass out of range.
bool series_goes_on_on_path(int path, int pass, std::size_t n, const float *w, const float *sum,
                            unsigned char *goes_on);

}  // namespace subrf_internal

#endif
