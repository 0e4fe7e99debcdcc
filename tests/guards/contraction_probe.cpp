// SPDX-License-Identifier: MIT
// Compiled with the library's float options, and nothing else: if those
// let the compiler fuse a multiply and an add, these do.
#include "contraction_probe.h"

float probe_product_plus(float a, float b, float c) { return a * b + c; }
double probe_product_plus(double a, double b, double c) { return a * b + c; }
