// SPDX-License-Identifier: MIT
// The SVE builds' entry points, one set for each vector length that
// subrf_array_sve.cpp is compiled at (with the tangent's stopping test,
// for the tests): that file defines them, the chooser
// in subrf_array.cpp calls the one built for the hardware's length. A
// build takes exactly its length's lanes, so none runs at another.
#pragma once

#include <cstddef>

// The lengths built, in bits, each as the namespace of its entry points.
#define SUBRF_SVE_EACH_LENGTH(LENGTH) LENGTH(128) LENGTH(256) LENGTH(512) LENGTH(1024) LENGTH(2048)

#define SUBRF_SVE_DECLARE_ENTRY_POINTS(bits)                                         \
    namespace sve##bits {                                                            \
    void redupif_array(std::size_t n, const float *x, float *result);                \
    void ctansf_array(std::size_t n, const float *z, float *result);                 \
    void cchshf_array(std::size_t n, const float *x, float *cosh_x, float *sinh_x); \
    void series_goes_on_array(int pass, std::size_t n, const float *w, const float *sum, \
                              unsigned char *goes_on);                                   \
    }

namespace subrf_sve_builds {
SUBRF_SVE_EACH_LENGTH(SUBRF_SVE_DECLARE_ENTRY_POINTS)
}  // namespace subrf_sve_builds
