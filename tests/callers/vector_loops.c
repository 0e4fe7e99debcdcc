/* SPDX-License-Identifier: MIT */
/* A caller's own loops over the scalar routines, as a math library writes
 * them, built with -O2 -fopenmp-simd and an instruction set: GCC calls
 * the library's vector variants from them, and their results must be the
 * scalar routine's. "omp simd" lets GCC at -O2 vectorise a loop whose
 * count it does not know, and the pair's, whose call writes memory. The
 * pair's variants are declared on request (SUBRF_CCHSHF_VECTOR_VARIANTS,
 * which the build passes with what GCC 11 and 12 need: see the header). */
#include <stddef.h>

#include "subrf.h"

void caller_redupif_loop(size_t n, const float *x, float *result) {
#pragma omp simd
    for (size_t i = 0; i < n; ++i) result[i] = _redupif(x[i]);
}

void caller_cchshf_loop(size_t n, const float *x, float *cosh_x, float *sinh_x) {
#pragma omp simd
    for (size_t i = 0; i < n; ++i) _cchshf(x[i], &cosh_x[i], &sinh_x[i]);
}
