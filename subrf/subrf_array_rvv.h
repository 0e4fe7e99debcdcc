// SPDX-License-Identifier: MIT
// The RISC-V vector builds of the array kernels, as subrf_array.cpp
// chooses among them: subrf_array_rvv.cpp compiled once for each vector
// length it is built for (-march=rv64gcv -mrvv-vector-bits=N
// -DSUBRF_RVV_VLEN=N), each build in a namespace named for its length,
// rvv128 to rvv1024. A build's vectors hold exactly VLEN bits, so a build
// runs only on a hart of that VLEN: the chooser reads the hart's length
// and takes the build made for it, or none.
#ifndef SUBRF_ARRAY_RVV_H
#define SUBRF_ARRAY_RVV_H

#include <cstddef>

namespace subrf_rvv {

// Each build's entry points, its tangent's stopping test (for the
// tests), and the floats it takes at once.
#define SUBRF_RVV_BUILD_DECLARATIONS(length)                                                \
    namespace rvv##length {                                                                 \
    void redupif_array(std::size_t n, const float *x, float *result);                       \
    void ctansf_array(std::size_t n, const float *z, float *result);                        \
    void cchshf_array(std::size_t n, const float *x, float *cosh_x, float *sinh_x);         \
    void series_goes_on_array(int pass, std::size_t n, const float *w, const float *sum,    \
                              unsigned char *goes_on);                                      \
    constexpr int LANES = length / 32;                                                      \
    }
SUBRF_RVV_BUILD_DECLARATIONS(128)
SUBRF_RVV_BUILD_DECLARATIONS(256)
SUBRF_RVV_BUILD_DECLARATIONS(512)
SUBRF_RVV_BUILD_DECLARATIONS(1024)
#undef SUBRF_RVV_BUILD_DECLARATIONS

// The hart's VLEN in bits, from its vlenb register: only where the hart
// has the vector extension, which the caller makes sure of first (the
// read is an illegal instruction elsewhere). In the 128-bit build.
std::size_t vector_bits();

}  // namespace subrf_rvv

#endif
