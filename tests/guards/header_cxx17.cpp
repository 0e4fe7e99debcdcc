// SPDX-License-Identifier: MIT
// The header compiles as C++17 and its overload takes std::complex<float>.
#include <subrf.h>

#include <complex>

float header_cxx17_probe(std::complex<float> z) { return _ctansf(z); }
