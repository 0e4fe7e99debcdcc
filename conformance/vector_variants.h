// SPDX-License-Identifier: MIT
// The library's vector variants (the vector function ABI's _ZGV names), by
// name, for the tests and the check: each called on one vector of inputs
// at a time, as a compiler's vectorised loop calls it.
#ifndef SUBRF_CONFORMANCE_VECTOR_VARIANTS_H
#define SUBRF_CONFORMANCE_VECTOR_VARIANTS_H

#include <span>
#include <vector>

namespace subrf_conformance {

struct VectorVariant {
    const char *name;     // the exported symbol, such as _ZGVdN8v__redupif
    const char *routine;  // "redupif" or "cchshf"
    int lanes;
    bool runs;  // this CPU has its instruction set
    // One vector: in[0..lanes) to out[0..lanes), or to cosh_x and sinh_x.
    void (*redupif)(const float *in, float *out);
    void (*cchshf)(const float *in, float *cosh_x, float *sinh_x);
};

// Every variant this build exports, narrowest first; none off x86-64 and
// AArch64 Linux.
const std::vector<VectorVariant> &vector_variants();

// x through the variant a vector at a time; a last, partial vector is
// padded with zeros and only its own elements are written out.
void redupif_through(const VectorVariant &v, std::span<const float> x, std::span<float> result);
void cchshf_through(const VectorVariant &v, std::span<const float> x, std::span<float> cosh_x,
                    std::span<float> sinh_x);

}  // namespace subrf_conformance

#endif
