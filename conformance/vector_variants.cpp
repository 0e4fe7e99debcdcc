// SPDX-License-Identifier: MIT
#include "vector_variants.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__linux__) && defined(__x86_64__) && defined(__GNUC__)
// Left undefined on other targets, where the #if tests below read it as 0 and the list of variants
// comes out empty.
#define SUBRF_VARIANTS_X86_64 1
#include <immintrin.h>
#elif defined(__linux__) && defined(__aarch64__) && defined(__ARM_NEON) && defined(__GNUC__)
#define SUBRF_VARIANTS_NEON 1
#include <arm_neon.h>
#endif

// The variants under their ABI names, which are not identifiers a program
// may declare: reached through assembler names of their own.
#if SUBRF_VARIANTS_X86_64
extern "C" {
// The assembler name alone ties each declaration to its symbol, so the linker can't catch a wrong
// vector type or parameter list here. In the name, N4 is unmasked with 4 lanes and v is a
// parameter passed as a vector.
__m128 subrf_check_redupif_b(__m128) __asm__("_ZGVbN4v__redupif");
// The target attribute is needed for a __m256 to be passed and returned in a ymm register, as the
// callee expects.
__attribute__((target("avx"))) __m256 subrf_check_redupif_c(__m256) __asm__("_ZGVcN8v__redupif");
__attribute__((target("avx2"))) __m256 subrf_check_redupif_d(__m256) __asm__("_ZGVdN8v__redupif");
__attribute__((target("avx512f"))) __m512 subrf_check_redupif_e(__m512) __asm__("_ZGVeN16v__redupif");
// Each l4 is a pointer that advances 4 bytes per lane, so one call writes 4 adjacent floats
// through each.
void subrf_check_cchshf_b(__m128, float *, float *) __asm__("_ZGVbN4vl4l4__cchshf");
__attribute__((target("avx"))) void subrf_check_cchshf_c(__m256, float *, float *) __asm__("_ZGVcN8vl4l4__cchshf");
__attribute__((target("avx2"))) void subrf_check_cchshf_d(__m256, float *, float *) __asm__("_ZGVdN8vl4l4__cchshf");
__attribute__((target("avx512f"))) void subrf_check_cchshf_e(__m512, float *, float *)
    __asm__("_ZGVeN16vl4l4__cchshf");
}
#elif SUBRF_VARIANTS_NEON
extern "C" __attribute__((aarch64_vector_pcs)) float32x4_t subrf_check_redupif_n(float32x4_t)
    __asm__("_ZGVnN4v__redupif");
#endif

namespace subrf_conformance {

namespace {

#if SUBRF_VARIANTS_X86_64
// The wrappers give every width the same plain pointer signature. Loads and stores are the
// unaligned kind because the callers' float arrays promise no vector alignment.
void redupif_b(const float *in, float *out) { _mm_storeu_ps(out, subrf_check_redupif_b(_mm_loadu_ps(in))); }
// Only this function is compiled for AVX, not the whole file, so it may be called only where the
// entry's runs is true.
__attribute__((target("avx"))) void redupif_c(const float *in, float *out) {
    _mm256_storeu_ps(out, subrf_check_redupif_c(_mm256_loadu_ps(in)));
}
__attribute__((target("avx2"))) void redupif_d(const float *in, float *out) {
    _mm256_storeu_ps(out, subrf_check_redupif_d(_mm256_loadu_ps(in)));
}
__attribute__((target("avx512f"))) void redupif_e(const float *in, float *out) {
    _mm512_storeu_ps(out, subrf_check_redupif_e(_mm512_loadu_ps(in)));
}
// No store here: the variant writes both results through the pointers itself.
void cchshf_b(const float *in, float *c, float *s) { subrf_check_cchshf_b(_mm_loadu_ps(in), c, s); }
__attribute__((target("avx"))) void cchshf_c(const float *in, float *c, float *s) {
    subrf_check_cchshf_c(_mm256_loadu_ps(in), c, s);
}
__attribute__((target("avx2"))) void cchshf_d(const float *in, float *c, float *s) {
    subrf_check_cchshf_d(_mm256_loadu_ps(in), c, s);
}
__attribute__((target("avx512f"))) void cchshf_e(const float *in, float *c, float *s) {
    subrf_check_cchshf_e(_mm512_loadu_ps(in), c, s);
}

std::vector<VectorVariant> variants_of_this_build() {
    __builtin_cpu_init();
    const bool avx = __builtin_cpu_supports("avx");
    const bool avx2 = __builtin_cpu_supports("avx2");
    const bool avx512 = __builtin_cpu_supports("avx512f");
    // Each entry sets one of the two function pointers and leaves the other null, and its lane
    // count must match its wrapper's vector width. Variants the CPU can't run stay listed with
    // runs false; the 4-lane ones need only SSE2, which every x86-64 CPU has.
    return {
        {"_ZGVbN4v__redupif", "redupif", 4, true, redupif_b, nullptr},
        {"_ZGVcN8v__redupif", "redupif", 8, avx, redupif_c, nullptr},
        {"_ZGVdN8v__redupif", "redupif", 8, avx2, redupif_d, nullptr},
        {"_ZGVeN16v__redupif", "redupif", 16, avx512, redupif_e, nullptr},
        {"_ZGVbN4vl4l4__cchshf", "cchshf", 4, true, nullptr, cchshf_b},
        {"_ZGVcN8vl4l4__cchshf", "cchshf", 8, avx, nullptr, cchshf_c},
        {"_ZGVdN8vl4l4__cchshf", "cchshf", 8, avx2, nullptr, cchshf_d},
        {"_ZGVeN16vl4l4__cchshf", "cchshf", 16, avx512, nullptr, cchshf_e},
    };
}
#elif SUBRF_VARIANTS_NEON
void redupif_n(const float *in, float *out) { vst1q_f32(out, subrf_check_redupif_n(vld1q_f32(in))); }

std::vector<VectorVariant> variants_of_this_build() {
    return {{"_ZGVnN4v__redupif", "redupif", 4, true, redupif_n, nullptr}};
}
#else
std::vector<VectorVariant> variants_of_this_build() { return {}; }
#endif

// At least the largest lane count in the tables above: a wrapper reads and writes a whole vector
// in buffers of this size.
constexpr std::size_t MOST_LANES = 16;

}  // namespace

const std::vector<VectorVariant> &vector_variants() {
    // Built on the first call, once even with several threads, and the reference stays valid
    // afterwards.
    static const std::vector<VectorVariant> variants = variants_of_this_build();
    return variants;
}

// Neither runs nor the pointer is checked here, so the caller picks a redupif entry that this CPU
// runs and a result at least as long as x. An empty x makes no call.
void redupif_through(const VectorVariant &v, std::span<const float> x, std::span<float> result) {
    const auto lanes = static_cast<std::size_t>(v.lanes);
    for (std::size_t i = 0; i < x.size(); i += lanes) {
        // Zeroed afresh for each vector, so a partial one carries nothing over from the one
        // before.
        float in[MOST_LANES] = {};
        float out[MOST_LANES];
        // With 10 inputs and 8 lanes, the second pass has i = 8 and count = 2: two inputs, six
        // zeros, and two results copied out.
        const std::size_t count = std::min(lanes, x.size() - i);
        std::memcpy(in, x.data() + i, count * sizeof(float));
        v.redupif(in, out);
        std::memcpy(result.data() + i, out, count * sizeof(float));
    }
}

void cchshf_through(const VectorVariant &v, std::span<const float> x, std::span<float> cosh_x,
                    std::span<float> sinh_x) {
    const auto lanes = static_cast<std::size_t>(v.lanes);
    for (std::size_t i = 0; i < x.size(); i += lanes) {
        float in[MOST_LANES] = {};
        // The variant stores whole vectors, so it writes to these rather than to the spans, which
        // a partial last vector would overrun.
        float c[MOST_LANES];
        float s[MOST_LANES];
        const std::size_t count = std::min(lanes, x.size() - i);
        std::memcpy(in, x.data() + i, count * sizeof(float));
        v.cchshf(in, c, s);
        std::memcpy(cosh_x.data() + i, c, count * sizeof(float));
        std::memcpy(sinh_x.data() + i, s, count * sizeof(float));
    }
}

}  // namespace subrf_conformance
