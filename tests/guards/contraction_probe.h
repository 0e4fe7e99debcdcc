/* SPDX-License-Identifier: MIT */
#ifndef SUBRF_TESTS_CONTRACTION_PROBE_H
#define SUBRF_TESTS_CONTRACTION_PROBE_H

// a * b + c, compiled apart so that nothing is folded at compile time.
float probe_product_plus(float a, float b, float c);
double probe_product_plus(double a, double b, double c);

#endif
