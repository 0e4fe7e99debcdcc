// SPDX-License-Identifier: MIT
// subrf: the array entry points' SVE lanes at one vector length. This
// file is compiled once for each length in subrf_array_sve_builds.h, with
// -march=armv8.2-a+sve -msve-vector-bits=N: the kernels are written for a
// fixed number of lanes, and SVE's fixed-length types give them that. A
// compiler or target without SVE, or a build without the length option,
// compiles it to nothing, and the library takes NEON there.

// The guards on the float arithmetic first, before anything is compiled.
#include "subrf_internal.h"

#if defined(__aarch64__) && defined(__ARM_FEATURE_SVE) && defined(__ARM_FEATURE_SVE_BITS) && \
    __ARM_FEATURE_SVE_BITS > 0

#include "subrf.h"
#include "subrf_array_sve_builds.h"

#include <arm_sve.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#if SUBRF_HOST_LIBM && defined(__clang__)
// On the platform's exponential the pair's lanes are not built, and the
// lane operations and constants only they take are left unused.
#pragma clang diagnostic ignored "-Wunused-function"
#pragma clang diagnostic ignored "-Wunused-const-variable"
#endif

#include "subrf_array_tables.h"

#define SUBRF_SVE_NAME(prefix, bits) prefix##bits
#define SUBRF_SVE_NAMED(prefix, bits) SUBRF_SVE_NAME(prefix, bits)
#define SUBRF_SVE_NAMESPACE SUBRF_SVE_NAMED(sve, __ARM_FEATURE_SVE_BITS)

namespace {
#include "subrf_array_sve.h"
}  // namespace

namespace subrf_sve_builds::SUBRF_SVE_NAMESPACE {

void redupif_array(std::size_t n, const float *x, float *result) {
    ::SUBRF_SVE_NAMESPACE::redupif_array(n, x, result);
}

void ctansf_array(std::size_t n, const float *z, float *result) { ::SUBRF_SVE_NAMESPACE::ctansf_array(n, z, result); }

void series_goes_on_array(int pass, std::size_t n, const float *w, const float *sum, unsigned char *goes_on) {
    ::SUBRF_SVE_NAMESPACE::series_goes_on_array(pass, n, w, sum, goes_on);
}

// A build on the platform's expf, coshf and sinhf has no pair lanes: the
// chooser takes the scalar routine's loop for it, on every path.
void cchshf_array(std::size_t n, const float *x, float *cosh_x, float *sinh_x) {
#if SUBRF_HOST_LIBM
    for (std::size_t i = 0; i < n; ++i) {
        float c;
        float s;
        _cchshf(x[i], &c, &s);
        cosh_x[i] = c;
        sinh_x[i] = s;
    }
#else
    ::SUBRF_SVE_NAMESPACE::fused::cchshf_array_fused(n, x, cosh_x, sinh_x);
#endif
}

}  // namespace subrf_sve_builds::SUBRF_SVE_NAMESPACE

#endif
