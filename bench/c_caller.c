/* SPDX-License-Identifier: MIT */
/* A C caller's loops over _ctansf, float _Complex by value: what the C++
 * overload, taking std::complex<float>, is measured against. Built as C,
 * the complex is formed as a C user forms it. */
#include <subrf.h>

#include <complex.h>
#include <stddef.h>
#include <string.h>

#include "c_caller.h"

static float _Complex of_parts(float re, float im) {
#if defined(__GNUC__) && !defined(__clang__)
    return __builtin_complex(re, im);
#elif defined(CMPLXF)
    return CMPLXF(re, im);
#else
    float _Complex z;
    __real__ z = re;
    __imag__ z = im;
    return z;
#endif
}

/* A C user with an array of float _Complex passes each element as it is:
 * one 8-byte load (built from its parts instead, GCC 12 stores the two
 * floats apart and reloads them as one 8-byte value, a stall the C++
 * overload is not to be measured against). */
void subrf_bench_c_throughput(size_t n, const float *z, float *result) {
    for (size_t i = 0; i < n; ++i) {
        float _Complex element;
        memcpy(&element, z + 2 * i, sizeof element);
        result[i] = _ctansf(element);
    }
}

float subrf_bench_c_latency(size_t n, const float *z, float zero) {
    float r = 0.0f;
    for (size_t i = 0; i < n; ++i) r = _ctansf(of_parts(z[2 * i] + r * zero, z[2 * i + 1]));
    return r;
}
