// SPDX-License-Identifier: MIT
// libmvec's entry points are declared here by their vector-ABI names, as a
// user calls them without a compiler's help; the benchmark links libmvec,
// and tests/bench checks with objdump that they are called.
#include "vector_baselines.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define SUBRF_BENCH_LIBMVEC 1
#endif

namespace subrf_vector_baselines {

#if SUBRF_BENCH_LIBMVEC
// Each declared with the target its vectors need, so that clang, which
// holds a callee's declaration to the vector ABI, passes them in ymm and
// zmm registers.
#define SUBRF_BENCH_AVX2 __attribute__((target("avx2")))
#define SUBRF_BENCH_AVX512 __attribute__((target("avx512f")))
extern "C" {
SUBRF_BENCH_AVX2 __m256 _ZGVdN8v_coshf(__m256);
SUBRF_BENCH_AVX2 __m256 _ZGVdN8v_sinhf(__m256);
SUBRF_BENCH_AVX512 __m512 _ZGVeN16v_coshf(__m512);
SUBRF_BENCH_AVX512 __m512 _ZGVeN16v_sinhf(__m512);
SUBRF_BENCH_AVX2 __m256d _ZGVdN4v_cos(__m256d);
SUBRF_BENCH_AVX2 __m256d _ZGVdN4v_cosh(__m256d);
SUBRF_BENCH_AVX512 __m512d _ZGVeN8v_cos(__m512d);
SUBRF_BENCH_AVX512 __m512d _ZGVeN8v_cosh(__m512d);
#if SUBRF_BENCH_SLEEF
// sleef.h declares these only where the translation unit itself is
// compiled for AVX; the library chooses among its own paths at run time.
SUBRF_BENCH_AVX2 __m256 Sleef_coshf8_u10(__m256);
SUBRF_BENCH_AVX2 __m256 Sleef_sinhf8_u10(__m256);
SUBRF_BENCH_AVX2 __m256 Sleef_coshf8_u35(__m256);
SUBRF_BENCH_AVX2 __m256 Sleef_sinhf8_u35(__m256);
SUBRF_BENCH_AVX2 __m256d Sleef_cosd4_u10(__m256d);
SUBRF_BENCH_AVX2 __m256d Sleef_coshd4_u10(__m256d);
#endif
}

namespace {

// The elements after the last whole vector, fewer than W, through a
// vector's worth of zeros on the stack. Once an array, so the block is
// called through a pointer here; the whole vectors' loops are written in
// each function of its own target, so that the block inlines there (GCC
// and clang inline a function of a target only into one of the same).
using Block = void (*)(const float *in, float *out0, float *out1);

template <std::size_t W>
void tail_through(Block block, std::size_t n, std::size_t whole, const float *in, std::size_t in_per_element,
                  float *out0, float *out1) {
    if (whole == n) return;
    float tail_in[2 * W] = {};
    float tail0[W];
    float tail1[W];
    std::memcpy(tail_in, in + in_per_element * whole, in_per_element * (n - whole) * sizeof(float));
    block(tail_in, tail0, tail1);
    std::memcpy(out0 + whole, tail0, (n - whole) * sizeof(float));
    if (out1) std::memcpy(out1 + whole, tail1, (n - whole) * sizeof(float));
}

SUBRF_BENCH_AVX2 inline void mvec_pair8(const float *in, float *c8, float *s8) {
    const __m256 v = _mm256_loadu_ps(in);
    _mm256_storeu_ps(c8, _ZGVdN8v_coshf(v));
    _mm256_storeu_ps(s8, _ZGVdN8v_sinhf(v));
}

SUBRF_BENCH_AVX2 void mvec_pair_avx2(std::size_t n, const float *x, float *c, float *s) {
    const std::size_t whole = n - n % 8;
    for (std::size_t i = 0; i < whole; i += 8) mvec_pair8(x + i, c + i, s + i);
    tail_through<8>(mvec_pair8, n, whole, x, 1, c, s);
}

SUBRF_BENCH_AVX512 inline void mvec_pair16(const float *in, float *c16, float *s16) {
    const __m512 v = _mm512_loadu_ps(in);
    _mm512_storeu_ps(c16, _ZGVeN16v_coshf(v));
    _mm512_storeu_ps(s16, _ZGVeN16v_sinhf(v));
}

SUBRF_BENCH_AVX512 void mvec_pair_avx512(std::size_t n, const float *x, float *c, float *s) {
    const std::size_t whole = n - n % 16;
    for (std::size_t i = 0; i < whole; i += 16) mvec_pair16(x + i, c + i, s + i);
    tail_through<16>(mvec_pair16, n, whole, x, 1, c, s);
}

// cos 2a + cosh 2b in double, four elements a vector, rounded to float:
// eight elements (16 floats of z) a block.
template <__m256d (*Cos)(__m256d), __m256d (*Cosh)(__m256d)>
SUBRF_BENCH_AVX2 inline void denominator8(const float *in, float *r8, float *) {
    for (int half = 0; half < 2; ++half) {
        const __m256 parts = _mm256_loadu_ps(in + 8 * half);  // a0 b0 a1 b1 | a2 b2 a3 b3
        const __m256 ab = _mm256_castpd_ps(_mm256_permute4x64_pd(
            _mm256_castps_pd(_mm256_permute_ps(parts, _MM_SHUFFLE(3, 1, 2, 0))), _MM_SHUFFLE(3, 1, 2, 0)));
        const __m256d a = _mm256_cvtps_pd(_mm256_castps256_ps128(ab));
        const __m256d b = _mm256_cvtps_pd(_mm256_extractf128_ps(ab, 1));
        const __m256d sum = _mm256_add_pd(Cos(_mm256_add_pd(a, a)), Cosh(_mm256_add_pd(b, b)));
        _mm_storeu_ps(r8 + 4 * half, _mm256_cvtpd_ps(sum));
    }
}

template <__m256d (*Cos)(__m256d), __m256d (*Cosh)(__m256d)>
SUBRF_BENCH_AVX2 void denominator_avx2(std::size_t n, const float *z, float *r) {
    const std::size_t whole = n - n % 8;
    for (std::size_t i = 0; i < whole; i += 8) denominator8<Cos, Cosh>(z + 2 * i, r + i, nullptr);
    tail_through<8>(denominator8<Cos, Cosh>, n, whole, z, 2, r, nullptr);
}

SUBRF_BENCH_AVX512 inline void mvec_denominator8(const float *in, float *r8, float *) {
    const __m512 parts = _mm512_loadu_ps(in);
    const __m512i even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15);
    const __m512 ab = _mm512_permutexvar_ps(even, parts);
    const __m512d a = _mm512_cvtps_pd(_mm512_castps512_ps256(ab));
    const __m512d b = _mm512_cvtps_pd(_mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(ab), 1)));
    const __m512d sum = _mm512_add_pd(_ZGVeN8v_cos(_mm512_add_pd(a, a)), _ZGVeN8v_cosh(_mm512_add_pd(b, b)));
    _mm256_storeu_ps(r8, _mm512_cvtpd_ps(sum));
}

SUBRF_BENCH_AVX512 void mvec_denominator_avx512(std::size_t n, const float *z, float *r) {
    const std::size_t whole = n - n % 8;
    for (std::size_t i = 0; i < whole; i += 8) mvec_denominator8(z + 2 * i, r + i, nullptr);
    tail_through<8>(mvec_denominator8, n, whole, z, 2, r, nullptr);
}

#if SUBRF_BENCH_SLEEF
template <__m256 (*Cosh)(__m256), __m256 (*Sinh)(__m256)>
SUBRF_BENCH_AVX2 inline void sleef_pair8(const float *in, float *c8, float *s8) {
    const __m256 v = _mm256_loadu_ps(in);
    _mm256_storeu_ps(c8, Cosh(v));
    _mm256_storeu_ps(s8, Sinh(v));
}

template <__m256 (*Cosh)(__m256), __m256 (*Sinh)(__m256)>
SUBRF_BENCH_AVX2 void sleef_pair_avx2(std::size_t n, const float *x, float *c, float *s) {
    const std::size_t whole = n - n % 8;
    for (std::size_t i = 0; i < whole; i += 8) sleef_pair8<Cosh, Sinh>(x + i, c + i, s + i);
    tail_through<8>(sleef_pair8<Cosh, Sinh>, n, whole, x, 1, c, s);
}
#endif

bool cpu_has(const char *feature) {
    __builtin_cpu_init();
    return std::strcmp(feature, "avx2") == 0 ? __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")
                                             : __builtin_cpu_supports("avx512f");
}

}  // namespace

std::vector<Pair> pairs() {
    std::vector<Pair> p = {{"libmvec_avx2", mvec_pair_avx2, cpu_has("avx2")},
                           {"libmvec_avx512", mvec_pair_avx512, cpu_has("avx512f")}};
#if SUBRF_BENCH_SLEEF
    p.push_back({"sleef_u10_avx2", sleef_pair_avx2<Sleef_coshf8_u10, Sleef_sinhf8_u10>, cpu_has("avx2")});
    p.push_back({"sleef_u35_avx2", sleef_pair_avx2<Sleef_coshf8_u35, Sleef_sinhf8_u35>, cpu_has("avx2")});
#endif
    return p;
}

std::vector<Denominator> denominators() {
    std::vector<Denominator> d = {{"libmvec_avx2", denominator_avx2<_ZGVdN4v_cos, _ZGVdN4v_cosh>, cpu_has("avx2")},
                                  {"libmvec_avx512", mvec_denominator_avx512, cpu_has("avx512f")}};
#if SUBRF_BENCH_SLEEF
    d.push_back({"sleef_u10_avx2", denominator_avx2<Sleef_cosd4_u10, Sleef_coshd4_u10>, cpu_has("avx2")});
#endif
    return d;
}

std::string left_out() {
#if SUBRF_BENCH_SLEEF
    return "";
#else
    return "SLEEF (libsleef-dev not found at configure time)";
#endif
}

#else

std::vector<Pair> pairs() { return {}; }
std::vector<Denominator> denominators() { return {}; }
std::string left_out() { return "libmvec and SLEEF (not x86-64)"; }

#endif

}  // namespace subrf_vector_baselines
