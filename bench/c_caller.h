/* SPDX-License-Identifier: MIT */
#ifndef SUBRF_BENCH_C_CALLER_H
#define SUBRF_BENCH_C_CALLER_H
#include <stddef.h>
#ifdef __cplusplus
extern "C" {
#endif
/* result[i] = _ctansf(z[2i] + z[2i+1] i), and the same with each call's
 * argument tied to the previous result, which it returns. */
void subrf_bench_c_throughput(size_t n, const float *z, float *result);
float subrf_bench_c_latency(size_t n, const float *z, float zero);
#ifdef __cplusplus
}
#endif
#endif
