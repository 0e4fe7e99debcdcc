// SPDX-License-Identifier: MIT
// Independent references computed with MPFR: each IEEE operation is
// carried out at its own precision and exponent range, subnormals
// included, so no hardware float arithmetic takes part.
#ifndef SUBRF_REFERENCE_MPFR_REFERENCE_H
#define SUBRF_REFERENCE_MPFR_REFERENCE_H

#include <cstdint>

namespace mpfr_reference {

// The reduction modulo pi step by step: single quotient, single offset,
// saturating truncation, the multiple rounded to single, three double
// subtractions of double-rounded products, and the final single rounding.
float redupif(float x);

// The series for cosh y - cos x, every float operation in its order, the
// reduction by redupif above, the stopping comparison in double.
float ctansf(float re, float im);

// |result - (cos 2a + cosh 2b)| in ulps, whatever the reduction's multiple.
double tangent_denominator_error_ulps(float re, float im, float result);

// The same series with the loop as first designed: the stopping test on
// the second term itself, which stops early where y is near |x|, and a
// full ninth pass, whose second term can be a NaN. For comparison only.
float ctansf_unmended(float re, float im);

// |result - (cosh y - cos x)| in ulps at the series' own inputs,
// y = |2b| and x = |2a| reduced by redupif: the error of the summation
// alone, with the reduction's rounding taken as given.
double series_function_error_ulps(float re, float im, float result);

// The multiple of pi that the reduction takes off x, as a float (2^31
// where it saturates at 2147483647).
float redupif_multiple(float x);

// |result - (x - m*pi)| in ulps, for the multiple m above and exact pi.
double redupif_error_ulps(float x, float result);

// |result - f| in ulps, where f is the function the series stands for at
// re + i*im: cos 2a + cosh 2b where the reduction of |2a| takes off an odd
// multiple of pi, cosh 2b - cos 2a where it takes off an even one.
// *odd_multiple tells which.
double ctansf_error_ulps(float re, float im, float result, bool *odd_multiple);

// The larger of the errors, in ulps, of the real and imaginary parts of t
// against tan(re + i*im) = (sin 2a + i sinh 2b) / (cos 2a + cosh 2b); +inf
// where a part is NaN or infinite.
double tangent_error_ulps(float re, float im, float t_re, float t_im);

// Correctly rounded to nearest float.
float exp(float x);
float cosh(float x);
float sinh(float x);
// e^x / 2, correctly rounded to nearest float.
float half_exp(float x);

// e^(numerator/denominator) correctly rounded to double, for a
// denominator that is a power of two (the ratio is then exact).
double exp_of_ratio(long numerator, unsigned long denominator);

// |computed - cosh x| in ulps of the float binade that holds cosh x
// (sinh x when of_sinh); computed must be finite.
double exp_error_ulps(float x, float computed);
double cosh_error_ulps(float x, float computed);
double half_exp_error_ulps(float x, float computed);
double sinh_error_ulps(float x, float computed);

// True when cosh x, exactly, is at least 2^128.
bool cosh_reaches_2_pow_128(float x);

// MPFR keeps caches (of pi, for one) per thread: a thread that used the
// functions above calls this before it ends.
void release_thread_caches();

}  // namespace mpfr_reference

#endif
