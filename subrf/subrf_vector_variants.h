// SPDX-License-Identifier: MIT
// The vector variants a compiler calls by itself, under the names of the
// vector function ABI (x86-64's and AArch64's), which the header declares
// to a caller built with -fopenmp-simd or -fopenmp. Each is the array
// kernel on one vector: the lanes of its instruction set, the scalar bits
// in every lane. A compiler calls a variant only from code built for its
// instruction set, so none chooses a path at run time.
//
// subrf_array.cpp includes this file once, at namespace scope after its
// instruction sets' namespaces. The kernels have internal linkage; these
// are defined at namespace scope, with their ABI name as the assembler
// name and the library's default visibility.
//
// The ABI's letters: b SSE2, 4 floats in an xmm register; c AVX, 8 in a
// ymm register; d AVX2, 8; e AVX-512, 16 in a zmm register; n AArch64's
// Advanced SIMD, 4 in a q register. v is the vector argument, l4 a
// pointer that steps by 4 bytes, one float, a lane: passed as the
// pointer of lane 0, in a general register.
//
// No include guard: subrf_array.cpp includes it once, at its end.

#if SUBRF_ARRAY_X86_64 && defined(__linux__)

namespace {

// The pair in every lane of `in` (LANES of the instruction set), written
// to cosh_x[0..LANES) and sinh_x[0..LANES). A build on the platform's
// functions has no pair lanes; its variants loop over the scalar routine.
#if SUBRF_HOST_LIBM
template <std::size_t LANES> void cchshf_variant_lanes(const float *in, float *cosh_x, float *sinh_x) {
    for (std::size_t i = 0; i < LANES; ++i) _cchshf(in[i], cosh_x + i, sinh_x + i);
}
#define SUBRF_CCHSHF_VARIANT(isa, in, cosh_x, sinh_x) cchshf_variant_lanes<isa::LANES>(in, cosh_x, sinh_x)
#else
#define SUBRF_CCHSHF_VARIANT(isa, in, cosh_x, sinh_x) isa::cchshf_block(in, cosh_x, sinh_x)
#endif

}  // namespace

// SSE2, x86-64's baseline.
SUBRF_API __m128 subrf_redupif_sse2_variant(__m128 x) __asm__("_ZGVbN4v__redupif");
SUBRF_API void subrf_cchshf_sse2_variant(__m128 x, float *cosh_x, float *sinh_x) __asm__("_ZGVbN4vl4l4__cchshf");

__m128 subrf_redupif_sse2_variant(__m128 x) { return sse2::redupif_lanes(x); }

void subrf_cchshf_sse2_variant(__m128 x, float *cosh_x, float *sinh_x) {
    float in[sse2::LANES];
    sse2::store(in, x);
    SUBRF_CCHSHF_VARIANT(sse2, in, cosh_x, sinh_x);
}

// AVX: 8 floats in a ymm register, but no 256-bit integer operations, which
// the AVX2 lanes need: two SSE2 halves, VEX-encoded here.
#define SUBRF_VARIANT_AVX __attribute__((target("avx")))
SUBRF_API SUBRF_VARIANT_AVX __m256 subrf_redupif_avx_variant(__m256 x) __asm__("_ZGVcN8v__redupif");
SUBRF_API SUBRF_VARIANT_AVX void subrf_cchshf_avx_variant(__m256 x, float *cosh_x, float *sinh_x)
    __asm__("_ZGVcN8vl4l4__cchshf");

SUBRF_VARIANT_AVX __m256 subrf_redupif_avx_variant(__m256 x) {
    const __m128 low = sse2::redupif_lanes(_mm256_castps256_ps128(x));
    const __m128 high = sse2::redupif_lanes(_mm256_extractf128_ps(x, 1));
    return _mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1);
}

SUBRF_VARIANT_AVX void subrf_cchshf_avx_variant(__m256 x, float *cosh_x, float *sinh_x) {
    float in[2 * sse2::LANES];
    _mm256_storeu_ps(in, x);
    SUBRF_CCHSHF_VARIANT(sse2, in, cosh_x, sinh_x);
    SUBRF_CCHSHF_VARIANT(sse2, in + sse2::LANES, cosh_x + sse2::LANES, sinh_x + sse2::LANES);
}
#undef SUBRF_VARIANT_AVX

// AVX2.
#define SUBRF_VARIANT_AVX2 __attribute__((target("avx2")))
SUBRF_API SUBRF_VARIANT_AVX2 __m256 subrf_redupif_avx2_variant(__m256 x) __asm__("_ZGVdN8v__redupif");
SUBRF_API SUBRF_VARIANT_AVX2 void subrf_cchshf_avx2_variant(__m256 x, float *cosh_x, float *sinh_x)
    __asm__("_ZGVdN8vl4l4__cchshf");

SUBRF_VARIANT_AVX2 __m256 subrf_redupif_avx2_variant(__m256 x) { return avx2::redupif_lanes(x); }

SUBRF_VARIANT_AVX2 void subrf_cchshf_avx2_variant(__m256 x, float *cosh_x, float *sinh_x) {
    float in[avx2::LANES];
    avx2::store(in, x);
    SUBRF_CCHSHF_VARIANT(avx2, in, cosh_x, sinh_x);
}
#undef SUBRF_VARIANT_AVX2

// AVX-512 (F).
#define SUBRF_VARIANT_AVX512 __attribute__((target("avx512f")))
SUBRF_API SUBRF_VARIANT_AVX512 __m512 subrf_redupif_avx512_variant(__m512 x) __asm__("_ZGVeN16v__redupif");
SUBRF_API SUBRF_VARIANT_AVX512 void subrf_cchshf_avx512_variant(__m512 x, float *cosh_x, float *sinh_x)
    __asm__("_ZGVeN16vl4l4__cchshf");

SUBRF_VARIANT_AVX512 __m512 subrf_redupif_avx512_variant(__m512 x) { return avx512::redupif_lanes(x); }

SUBRF_VARIANT_AVX512 void subrf_cchshf_avx512_variant(__m512 x, float *cosh_x, float *sinh_x) {
    float in[avx512::LANES];
    avx512::store(in, x);
    SUBRF_CCHSHF_VARIANT(avx512, in, cosh_x, sinh_x);
}
#undef SUBRF_VARIANT_AVX512
#undef SUBRF_CCHSHF_VARIANT

#elif SUBRF_ARRAY_NEON && defined(__linux__)

// Advanced SIMD. The ABI has these variants follow the vector procedure
// call standard, under which a callee keeps q8-q23 whole; the attribute
// has the compiler do so. GCC declines a simd declaration whose arguments
// differ in size, as _cchshf's float and pointers do, so the pair has no
// variant here.
SUBRF_API __attribute__((aarch64_vector_pcs)) float32x4_t subrf_redupif_neon_variant(float32x4_t x)
    __asm__("_ZGVnN4v__redupif");

__attribute__((aarch64_vector_pcs)) float32x4_t subrf_redupif_neon_variant(float32x4_t x) {
    return neon::redupif_lanes(x);
}

#endif
