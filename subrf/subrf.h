/* SPDX-License-Identifier: MIT */
/* subrf: single-precision support routines for complex functions.
 *
 * Every result is specified to the bit and is the same on every platform
 * with IEEE 754 single and double arithmetic.
 *
 * This header compiles as C (C99 and later) and as C++ (C++17 and later).
 * The entry points have C linkage and the platform's C ABI.
 *
 * The float environment: results are specified in the default rounding
 * mode (to nearest) only; under another mode the routines still run and
 * give other bits (_redupif(3.0f) is 0xBE10FDAB rounding downward, 0xBE10FDAA
 * to nearest). They leave the rounding mode alone and neither test nor
 * clear the status flags, which are raised as the arithmetic raises them:
 * _ctansf(0) returns +0 and raises none, _ctansf(8i) raises overflow and
 * returns +inf, finite normal _ctansf results can raise
 * underflow, and _cchshf(87) raises underflow though both its results are
 * normal; compiled by clang, a speculative or vectorised division can add
 * divide-by-zero, and invalid where the powers overflow (_ctansf(8i)).
 * They never set errno (a SUBRF_HOST_LIBM build: where the
 * platform's expf, coshf or sinhf sets it).
 *
 * Every routine is reentrant and thread-safe: no locks, no allocation,
 * no call into the C library but the block copies (memcpy) a compiler
 * may emit for a copy whose length is known only at run time (and, in a
 * SUBRF_HOST_LIBM build, its expf, coshf, sinhf and exp; with the RISC-V
 * vector path, getauxval, once), and no state but two choices of
 * instructions, each made once, at the first call from any thread that
 * needs it, and kept in an atomic: the array entry points' path (x86-64,
 * AArch64, RISC-V with the vector path), and on x86-64 whether the exponential under _cchshf takes
 * the CPU's FMA. Neither changes a result's bits.
 */
#ifndef SUBRF_H
#define SUBRF_H

#include <stddef.h>

/* The version of this header and its library. A patch release never
 * changes a result's bits; a release that changes any result raises the
 * minor version; the ABI changes only with the major version.
 * SUBRF_VERSION is 10500 for 1.5.0. */
#define SUBRF_VERSION_MAJOR 1
#define SUBRF_VERSION_MINOR 5
#define SUBRF_VERSION_PATCH 0
#define SUBRF_VERSION (SUBRF_VERSION_MAJOR * 10000 + SUBRF_VERSION_MINOR * 100 + SUBRF_VERSION_PATCH)

/* The library is built with hidden visibility; only these are exported,
 * and beside them four hooks, subrf_internal_*, through which the tests
 * and `subrf check` run each array path (declared in no installed header).
 * Windows has no ELF visibility, and the library is static there. */
#if defined(__GNUC__) && !defined(_WIN32)
#define SUBRF_API __attribute__((visibility("default")))
#else
#define SUBRF_API
#endif

/* Vector variants for a caller's own loops: the library exports the
 * vector function ABI's variants of _redupif on x86-64 and AArch64 Linux
 * (_ZGVbN4v__redupif, _ZGVcN8v__redupif, _ZGVdN8v__redupif and
 * _ZGVeN16v__redupif; _ZGVnN4v__redupif) and of _cchshf on x86-64 Linux
 * (_ZGVbN4vl4l4__cchshf and the c, d and e widths), and GCC calls them
 * from a loop it vectorises, such as one under "#pragma omp simd", in a
 * caller built with -fopenmp-simd or -fopenmp. They give the scalar
 * routine's bits in every lane, so nothing is traded for the speed.
 * This header declares them there, under GCC and clang (clang 14 to 19
 * accept the declarations and leave such loops scalar): in C whatever
 * the flags (without them the OpenMP pragmas are ignored, quietly), in
 * C++ where the compiler takes OpenMP's directives (GCC 11: under
 * -fopenmp alone). Define SUBRF_NO_VECTOR_VARIANTS before including it
 * to leave them out. _cchshf's are declared only where the caller also
 * defines SUBRF_CCHSHF_VECTOR_VARIANTS: GCC 11 and 12 pass a vectorised
 * loop's vector epilogue the outputs of the loop's first elements
 * instead of its own, unless the loop is built with
 * --param=vect-epilogues-nomask=0, which leaves the epilogue scalar.
 * AArch64 has no variant of _cchshf, whose float and pointers GCC does
 * not take in one simd declaration. _ctansf takes a complex value, which
 * these compilers do not vectorise: its vector interface is
 * subrf_ctansf_array. The library's own sources define
 * SUBRF_NO_VECTOR_VARIANTS, so that their compiler makes no clones of
 * the routines beside the library's variants. */
#if !defined(SUBRF_NO_VECTOR_VARIANTS) && defined(__GNUC__) && defined(__linux__) && \
    (defined(__x86_64__) || defined(__aarch64__))
#if !defined(__cplusplus) || defined(_OPENMP)
#define SUBRF_VECTOR_VARIANTS 1
#elif defined(__has_cpp_attribute)
#if __has_cpp_attribute(omp::directive)
#define SUBRF_VECTOR_VARIANTS 1
#endif
#endif
#endif

#ifdef SUBRF_VECTOR_VARIANTS
#pragma GCC diagnostic push
#ifdef __clang__
#pragma clang diagnostic ignored "-Wsource-uses-openmp"
#else
#pragma GCC diagnostic ignored "-Wunknown-pragmas"
#endif
#endif

#ifdef __cplusplus
#include <complex>
#include <cstring>
/* _Complex is C's; GCC and clang accept it in C++ as an extension, and
 * __extension__ keeps that quiet under -Wpedantic. */
__extension__ typedef _Complex float subrf_complex_float;
extern "C" {
#else
typedef float _Complex subrf_complex_float;
#endif

/* x - n*pi, with n = x/pi rounded half away from zero, the quotient taken
 * with pi rounded to float and pi subtracted in three pieces in double.
 * The result lies within about +-pi/2 while |x| <= 2^24 (a hair beyond it
 * where the float quotient rounds up to the next multiple, as for
 * 1.57079625). Above 2^24 the multiple is coarse and results grow to
 * several hundred (6e9 gives 367.88913); where |x/pi| reaches 2^31 the
 * multiple saturates and the result is far outside that range.
 * +-0 gives +-0, +-inf gives +-inf, NaN gives NaN.
 * Accuracy, against x - n*pi for the n taken (each region's figures are in
 * accuracy/bounds.tsv): Measured over every float: at most 0.501 ulps, at
 * 3282879.5 [0x4A485EFE]; 24 results not correctly rounded. */
#ifdef SUBRF_VECTOR_VARIANTS
#ifdef __aarch64__
#pragma omp declare simd notinbranch simdlen(4)
#else
#pragma omp declare simd notinbranch
#endif
#endif
SUBRF_API float _redupif(float x);

/* For z = a + bi, the Taylor series of cosh y - cos x with y = |2b| and
 * x = |2a| reduced by _redupif: cos 2a + cosh 2b, the complex tangent's
 * denominator, where the reduction removes an odd multiple of pi, and
 * cosh 2b - cos 2a where it removes an even one. The signs of a and b
 * play no part. Two terms a pass, until the second term taken without the
 * cancellation between its powers is at most 3.0e-8 of the sum, for at
 * most eight and a half passes. 0 gives +0; NaN in either part gives NaN;
 * an infinite real part gives NaN. For |2a| <= 2^24 every other result is
 * +0 or positive, and an infinite imaginary part, or a finite one from
 * 6.79609442 on, gives +inf. For |2a| beyond 2^24 the reduction is coarse
 * and from 2^31*pi it saturates: x then leaves +-pi/2, the result
 * approximates nothing, and for finite input it can be a finite float of
 * either sign, +inf, -inf or NaN (2^28 gives NaN, 1e10 + i gives -inf).
 * Accuracy, in ulps of the function the series stands for at the float inputs:
 * Proven over |2a| <= 2^24 and |b| <= 6.79609394 by an error analysis
 * (accuracy/ctansf_error_analysis.md), beside the largest error a search found,
 * for either multiple: |b| <= 0.25: at most 8.063 ulps (proven); 6.385 found,
 * at 2099.6333 + 0.0437119119i [0x45033A22 0x3D330B43]; 0.25 < |b| <= 0.5: at
 * most 7.959 ulps (proven); 6.033 found, at 10688.5537 + 0.261354744i
 * [0x46270237 0x3E85D04A]; 0.5 < |b| <= 0.75: at most 7.635 ulps (proven);
 * 5.967 found, at 6933893 + 0.539747059i [0x4AD39B0A 0x3F0A2CDD]; 0.75 < |b| <=
 * 1: at most 5.787 ulps (proven); 4.442 found, at 6618807 + 0.99247241i
 * [0x4AC9FD6E 0x3F7E12AC]; 1 < |b| <= 1.25: at most 6.463 ulps (proven); 4.927
 * found, at 3648589.5 + 1.10996008i [0x4A5EB136 0x3F8E132C]; 1.25 < |b| <= 1.5:
 * at most 7.919 ulps (proven); 5.913 found, at 1.42917919 + 1.44082129i
 * [0x3FB6EF58 0x3FB86CD5]; 1.5 < |b| <= 1.75: at most 7.973 ulps (proven);
 * 6.239 found, at 385.914307 + 1.74893486i [0x43C0F508 0x3FDFDD19]; 1.75 < |b|
 * <= 2: at most 7.163 ulps (proven); 5.955 found, at 1.15701187 + 1.75312877i
 * [0x3F9418F7 0x3FE06686]; 2 < |b| <= 2.25: at most 8.045 ulps (proven); 7.378
 * found, at 7454854 + 2.07051396i [0x4AE3810C 0x4004834D]; 2.25 < |b| <= 2.5:
 * at most 8.016 ulps (proven); 7.297 found, at 8171633.5 + 2.42214251i
 * [0x4AF960E3 0x401B0462]; 2.5 < |b| <= 2.75: at most 7.326 ulps (proven);
 * 6.546 found, at 1451931.88 + 2.6785481i [0x49B13CDF 0x402B6D55]; 2.75 < |b|
 * <= 3: at most 8.347 ulps (proven); 7.532 found, at 6661306.5 + 2.99654913i
 * [0x4ACB4975 0x403FC776]; 3 < |b| <= 3.25: at most 9.028 ulps (proven); 8.335
 * found, at 8251111 + 3.10918736i [0x4AFBCDCE 0x4046FCED]; 3.25 < |b| <= 3.5:
 * at most 9.322 ulps (proven); 8.797 found, at 3778223 + 3.46412206i
 * [0x4A669ABC 0x405DB42D]; 3.5 < |b| <= 3.75: at most 8.121 ulps (proven);
 * 7.364 found, at 6794444 + 3.74264383i [0x4ACF5998 0x406F877A]; 3.75 < |b| <=
 * 4: at most 9.016 ulps (proven); 8.040 found, at 7415494.5 + 3.79143262i
 * [0x4AE24D8D 0x4072A6D5]; 4 < |b| <= 4.25: at most 10.708 ulps (proven); 9.798
 * found, at 1708796.38 + 4.14344835i [0x49D097E3 0x40849721]; 4.25 < |b| <=
 * 4.5: at most 9.740 ulps (proven); 9.153 found, at 6693990 + 4.46501923i
 * [0x4ACC48CC 0x408EE170]; 4.5 < |b| <= 4.75: at most 9.645 ulps (proven);
 * 9.073 found, at 6650603 + 4.50239658i [0x4ACAF5D6 0x409013A2]; 4.75 < |b| <=
 * 5: at most 9.614 ulps (proven); 8.911 found, at 3761904 + 4.84760618i
 * [0x4A659BC0 0x409B1F97]; 5 < |b| <= 5.25: at most 9.836 ulps (proven); 8.782
 * found, at 8083994 + 5.19202042i [0x4AF6B434 0x40A62508]; 5.25 < |b| <= 5.5:
 * at most 8.381 ulps (proven); 7.907 found, at 7123219.5 + 5.46951628i
 * [0x4AD96227 0x40AF0647]; 5.5 < |b| <= 5.75: at most 9.497 ulps (proven);
 * 8.893 found, at 6896360.5 + 5.67609596i [0x4AD275D1 0x40B5A294]; 5.75 < |b|
 * <= 6: at most 11.644 ulps (proven); 11.396 found, at 7255722.5 + 5.88973951i
 * [0x4ADD6D55 0x40BC78BF]; 6 < |b| <= 6.25: at most 10.959 ulps (proven);
 * 10.840 found, at 6845564 + 6.22423935i [0x4AD0E8F8 0x40C72CF8]; 6.25 < |b| <=
 * 6.5: at most 11.029 ulps (proven); 10.901 found, at 7022985.5 + 6.46452761i
 * [0x4AD65313 0x40CEDD69]; 6.5 < |b| <= 6.75: at most 13.537 ulps (proven);
 * 13.259 found, at 7648764 + 6.5761137i [0x4AE96BF8 0x40D26F86]; 6.75 < |b| <=
 * 6.79609394: at most 14.788 ulps (proven); 14.295 found, at 7006291 +
 * 6.79064417i [0x4AD5D0A6 0x40D94CF5]; near the poles: at most 5.449 ulps
 * (proven); 4.697 found, at 2629910.5 + 0.0234378148i [0x4A20845A 0x3CC000A9];
 * on the line |2b| = |x|: at most 2.259 ulps (proven); 2.132 found, at 8301221
 * + 0.905732155i [0x4AFD554A 0x3F67DE10]. The error grows with |b|, with the
 * terms' roundings and, at the top, what the nine passes leave out. */
#if !(defined(__clang__) && defined(__powerpc__) && !defined(__powerpc64__))
SUBRF_API float _ctansf(subrf_complex_float z);
#else
/* 32-bit PowerPC: GCC, which builds the platform's C library, passes a
 * _Complex float in r3 and r4 as the bits of its real and imaginary parts;
 * clang passes a pointer to it in r3. Under clang the exported _ctansf is
 * reached, and defined, as a function of those two words, which both
 * compilers pass in r3 and r4, so that either compiler's library serves
 * either compiler's callers. The wrapper below carries the C name. */
SUBRF_API float subrf_ctansf_parts_in_words(__UINT32_TYPE__ re_bits, __UINT32_TYPE__ im_bits)
    __asm__("_ctansf");
#define SUBRF_CTANSF_IN_WORDS 1
#endif

/* Stores cosh x in *cosh_x and sinh x in *sinh_x, each written once: for
 * |x| <= 0.5 cosh first, otherwise sinh first. Where cosh_x == sinh_x the
 * location so holds sinh x for |x| <= 0.5 and cosh x otherwise.
 * For |x| <= 0.5 they are coshf(x) and sinhf(x); otherwise both come from
 * one expf(x) as e/2 + 1/(2e) and e/2 - 1/(2e). Where expf(x) overflows
 * for a finite x, both are e^x/2 correctly rounded, finite while cosh x is
 * below 2^128. +-inf gives +inf and +-inf; NaN gives NaN for both. expf,
 * coshf and sinhf are the library's own and correctly rounded, so the
 * results are the same on every platform, unless the library was built
 * with SUBRF_HOST_LIBM, which takes the platform's instead.
 * Accuracy, the larger of the two errors: Measured over every float: at most
 * 8.358 ulps, at -89.4152756 [0xC2B2D49F]; 46792454 results not correctly
 * rounded. Correctly rounded for |x| <= 0.5 and from 87.3365479 on; up to
 * 2.33 ulps on the rest of the exponential branch, and 8.358 in the
 * negative tail below -87.3365479, where e^x is subnormal. */
#if defined(SUBRF_VECTOR_VARIANTS) && defined(__x86_64__) && defined(SUBRF_CCHSHF_VECTOR_VARIANTS)
#pragma omp declare simd notinbranch linear(cosh_x, sinh_x)
#endif
SUBRF_API void _cchshf(float x, float *cosh_x, float *sinh_x);
#ifdef SUBRF_VECTOR_VARIANTS
#pragma GCC diagnostic pop
#endif

/* Arrays: each routine over n values, the count first, then the inputs,
 * then the outputs. Element i of every output is the scalar routine's
 * result for element i, bit for bit (a NaN where it gives a NaN), on
 * every platform and whichever instruction set the call runs on: SSE2,
 * AVX2 or AVX-512 on x86-64, chosen once per process from what the CPU
 * reports; NEON on AArch64; on RISC-V the vector extension, in the build
 * for the hart's vector length (VLEN 128 to 1024, where clang 19 builds
 * them); a loop of the scalar routine elsewhere.
 * n may be 0, and no array needs any alignment. An output may be the
 * very array of its input, for a call in place (result == x; for
 * subrf_ctansf_array result == z, the floats of the values read over);
 * any other overlap between the arrays is not allowed.
 * The status flags: a call may raise inexact, underflow, overflow,
 * invalid and divide-by-zero wherever the scalar routine on any of its
 * elements may, and also where it would not, since lanes whose value is
 * done may keep computing beside the others. As with the scalar routines
 * the flags are neither tested nor cleared, and no result depends on
 * them. */

/* result[i] = _redupif(x[i]). */
SUBRF_API void subrf_redupif_array(size_t n, const float *x, float *result);

/* result[i] = _ctansf(z[2i] + z[2i+1] i): z holds n complex values as
 * pairs of floats, each real part before its imaginary part, which is how
 * an array of float _Complex (C) or std::complex<float> (C++) is laid
 * out. No complex value passes by value, so no complex ABI is involved. */
SUBRF_API void subrf_ctansf_array(size_t n, const float *z, float *result);

/* _cchshf(x[i], &cosh_x[i], &sinh_x[i]). cosh_x and sinh_x are distinct
 * arrays; either may be x itself. */
SUBRF_API void subrf_cchshf_array(size_t n, const float *x, float *cosh_x, float *sinh_x);

#ifdef __cplusplus
} /* extern "C" */
#endif

#ifdef SUBRF_CTANSF_IN_WORDS
/* Internal linkage, and an assembler name of its own: a local symbol
 * _ctansf would capture the call below. */
static __inline__ float _ctansf(subrf_complex_float z) __asm__("subrf_ctansf_local");
static __inline__ float _ctansf(subrf_complex_float z) {
    __UINT32_TYPE__ words[2];
    __builtin_memcpy(words, &z, sizeof words);
    return subrf_ctansf_parts_in_words(words[0], words[1]);
}
#endif

#ifdef __cplusplus

/* C++ callers pass std::complex<float>. The C entry point keeps the C ABI
 * of _Complex float, which on some platforms (32-bit PowerPC, i686) is
 * passed differently from a std::complex<float>, so the value is copied
 * across here. Both types are laid out as two floats, real part first. */
#if defined(__x86_64__) && defined(__GNUC__) && !defined(_WIN32)
/* x86-64 System V passes either type in the low half of xmm0. Copied as
 * above, GCC stores the two parts apart and loads them back as one 8-byte
 * value, which the processor cannot forward from the two stores (a call
 * taking 40 ns in place of 16); built here as a vector from its parts, the
 * value stays in a register. The upper half of the vector, which the
 * routine does not read, is zero. */
typedef float subrf_float_quad __attribute__((vector_size(16)));
SUBRF_API float subrf_ctansf_in_register(subrf_float_quad z) __asm__("_ctansf");
inline float _ctansf(std::complex<float> z) {
    return subrf_ctansf_in_register(subrf_float_quad{z.real(), z.imag(), 0.0f, 0.0f});
}
#else
inline float _ctansf(std::complex<float> z) {
    static_assert(sizeof(std::complex<float>) == sizeof(subrf_complex_float),
                  "std::complex<float> and _Complex float differ in size");
    subrf_complex_float c;
    std::memcpy(&c, &z, sizeof c);
    return _ctansf(c);
}
#endif

#if __cplusplus >= 202002L && defined(__has_include)
#if __has_include(<span>)
#include <span>
/* The arrays as spans, for C++20. The spans of one call have the same
 * size; a call takes the smallest size among them, so that a mismatch
 * never writes beyond a span. The rules of the pointer forms hold. */
inline void subrf_redupif_array(std::span<const float> x, std::span<float> result) {
    subrf_redupif_array(x.size() < result.size() ? x.size() : result.size(), x.data(), result.data());
}

/* std::complex<float> is two floats, real part first, and its array may
 * be read as an array of floats of twice the length. */
inline void subrf_ctansf_array(std::span<const std::complex<float>> z, std::span<float> result) {
    subrf_ctansf_array(z.size() < result.size() ? z.size() : result.size(),
                       reinterpret_cast<const float *>(z.data()), result.data());
}

inline void subrf_cchshf_array(std::span<const float> x, std::span<float> cosh_x, std::span<float> sinh_x) {
    size_t n = x.size() < cosh_x.size() ? x.size() : cosh_x.size();
    n = n < sinh_x.size() ? n : sinh_x.size();
    subrf_cchshf_array(n, x.data(), cosh_x.data(), sinh_x.data());
}
#endif
#endif
#endif

#endif /* SUBRF_H */
