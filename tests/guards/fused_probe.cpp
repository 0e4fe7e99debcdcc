// SPDX-License-Identifier: MIT
// Fused multiply-adds on purpose, in float and double, scalar and in a
// loop the compiler may vectorise: what the library's code must not hold.
#include <cmath>

float fused_probe_float(float a, float b, float c) { return std::fma(a, b, c); }
double fused_probe_double(double a, double b, double c) { return std::fma(a, b, c); }
void fused_probe_loop(int n, const float *a, const float *b, float *c) {
    for (int i = 0; i < n; ++i) c[i] = std::fma(a[i], b[i], c[i]);
}
