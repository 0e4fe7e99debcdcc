/* SPDX-License-Identifier: MIT */
/* subrf: single-precision support routines for complex functions.
 *
 * Every result is specified to the bit and is the same on every platform
 * with IEEE 754 single and double arithmetic.
 *
 * This header compiles as C (C99 and later) and as C++ (C++17 and later).
 * The three entry points have C linkage and the platform's C ABI.
 *
 * The float environment: results are specified in the default rounding
 * mode (to nearest) only; under another mode the routines still run and
 * give other bits (_redupif(3) is 0xBE10FDAB rounding downward, 0xBE10FDAA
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
 * Every routine is reentrant and thread-safe: no state, no locks, no
 * allocation.
 */
#ifndef SUBRF_H
#define SUBRF_H

/* The version of this header and its library. A patch release never
 * changes a result's bits; a release that changes any result raises the
 * minor version; the ABI changes only with the major version.
 * SUBRF_VERSION is 10200 for 1.2.0. */
#define SUBRF_VERSION_MAJOR 1
#define SUBRF_VERSION_MINOR 2
#define SUBRF_VERSION_PATCH 0
#define SUBRF_VERSION (SUBRF_VERSION_MAJOR * 10000 + SUBRF_VERSION_MINOR * 100 + SUBRF_VERSION_PATCH)

/* The library is built with hidden visibility; only these are exported.
 * Windows has no ELF visibility, and the library is static there. */
#if defined(__GNUC__) && !defined(_WIN32)
#define SUBRF_API __attribute__((visibility("default")))
#else
#define SUBRF_API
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
SUBRF_API float _redupif(float x);

/* For z = a + bi, the Taylor series of cosh y - cos x with y = |2b| and
 * x = |2a| reduced by _redupif: cos 2a + cosh 2b, the complex tangent's
 * denominator, where the reduction removes an odd multiple of pi, and
 * cosh 2b - cos 2a where it removes an even one. The signs of a and b
 * play no part. Two terms a pass, until the second term taken without the
 * cancellation between its powers is at most 3.0e-8 of the sum, for at
 * most eight and a half passes. 0 gives +0; NaN in either part gives NaN;
 * an infinite real part gives NaN; an infinite imaginary part, or a finite
 * one from about 6.796 on, gives +inf. For |2a| beyond 2^24 the reduction
 * is coarse and from 2^31*pi it saturates: x then leaves +-pi/2 and the
 * result approximates nothing (1e10 + i gives -inf).
 * Accuracy, in ulps of the function the series stands for at the float
 * inputs: Proven over |2a| <= 2^24 and |b| <= 6.79609394 by an error
 * analysis (accuracy/ctansf_error_analysis.md), beside the largest error a
 * search found, for either multiple: |b| <= 0.25: at most 8.284 ulps
 * (proven); 5.537 found, at 2.62219501 + 0.0267294962i [0x4027D20B
 * 0x3CDAF7D1]; 0.25 < |b| <= 0.5: at most 8.083 ulps (proven); 5.374 found,
 * at 3.85532165 + 0.264129639i [0x4076BD97 0x3E873C00]; 0.5 < |b| <= 0.75:
 * at most 8.436 ulps (proven); 4.353 found, at 0.80162704 + 0.667639494i
 * [0x3F4D376E 0x3F2AEA6C]; 0.75 < |b| <= 1: at most 7.329 ulps (proven);
 * 4.043 found, at 820.986755 + 0.77682215i [0x444D3F27 0x3F46DDD1]; 1 < |b|
 * <= 1.25: at most 7.161 ulps (proven); 4.864 found, at 1.66776073 +
 * 1.13236046i [0x3FD5792F 0x3F90F130]; 1.25 < |b| <= 1.5: at most 8.958 ulps
 * (proven); 5.875 found, at 15496.0469 + 1.44082129i [0x46722030
 * 0x3FB86CD5]; 1.5 < |b| <= 1.75: at most 9.494 ulps (proven); 5.882 found,
 * at 0.851431668 + 1.70350289i [0x3F59F76D 0x3FDA0C62]; 1.75 < |b| <= 2: at
 * most 9.025 ulps (proven); 5.464 found, at 119056.711 + 1.75869393i
 * [0x47E8885B 0x3FE11CE2]; 2 < |b| <= 2.25: at most 9.621 ulps (proven);
 * 7.103 found, at 1.14415729 + 2.06635404i [0x3F9273BF 0x40043F25]; 2.25 <
 * |b| <= 2.5: at most 9.724 ulps (proven); 7.158 found, at 5327.01514 +
 * 2.42202497i [0x45A6781F 0x401B0275]; 2.5 < |b| <= 2.75: at most 8.414 ulps
 * (proven); 6.420 found, at 121666.656 + 2.74973083i [0x47EDA154
 * 0x402FFB97]; 2.75 < |b| <= 3: at most 9.512 ulps (proven); 7.477 found, at
 * 2.72675872 + 2.97706652i [0x402E8337 0x403E8842]; 3 < |b| <= 3.25: at most
 * 11.292 ulps (proven); 8.293 found, at 203.30513 + 3.10617614i [0x434B4E1D
 * 0x4046CB97]; 3.25 < |b| <= 3.5: at most 11.367 ulps (proven); 8.242 found,
 * at 10.2434635 + 3.46412206i [0x4123E53A 0x405DB42D]; 3.5 < |b| <= 3.75: at
 * most 10.152 ulps (proven); 7.270 found, at 2157283.75 + 3.67341399i
 * [0x4A03AB8F 0x406B1937]; 3.75 < |b| <= 4: at most 11.775 ulps (proven);
 * 7.953 found, at 2208287.5 + 3.79143262i [0x4A06C87E 0x4072A6D5]; 4 < |b|
 * <= 4.25: at most 13.567 ulps (proven); 9.798 found, at 0.878507197 +
 * 4.14344835i [0x3F60E5D9 0x40849721]; 4.25 < |b| <= 4.5: at most 13.288
 * ulps (proven); 8.976 found, at 0.539729953 + 4.48942375i [0x3F0A2BBE
 * 0x408FA95C]; 4.5 < |b| <= 4.75: at most 13.989 ulps (proven); 8.476 found,
 * at 1743053.75 + 4.50239658i [0x49D4C66E 0x409013A2]; 4.75 < |b| <= 5: at
 * most 13.480 ulps (proven); 8.910 found, at 4335108 + 4.84760618i
 * [0x4A844C08 0x409B1F97]; 5 < |b| <= 5.25: at most 13.279 ulps (proven);
 * 8.625 found, at 3.92475986 + 5.16910028i [0x407B2F44 0x40A56945]; 5.25 <
 * |b| <= 5.5: at most 12.368 ulps (proven); 7.893 found, at 7123397 +
 * 5.46951628i [0x4AD9638A 0x40AF0647]; 5.5 < |b| <= 5.75: at most 13.880
 * ulps (proven); 8.863 found, at 223730.797 + 5.72743225i [0x485A7CB3
 * 0x40B74720]; 5.75 < |b| <= 6: at most 15.774 ulps (proven); 11.293 found,
 * at 1.92068112 + 5.88973951i [0x3FF5D8E1 0x40BC78BF]; 6 < |b| <= 6.25: at
 * most 16.101 ulps (proven); 10.800 found, at 2.34551382 + 6.22423935i
 * [0x40161CE6 0x40C72CF8]; 6.25 < |b| <= 6.5: at most 15.768 ulps (proven);
 * 10.883 found, at 1892.02319 + 6.46452761i [0x44EC80BE 0x40CEDD69]; 6.5 <
 * |b| <= 6.75: at most 18.217 ulps (proven); 13.237 found, at 0.772965074 +
 * 6.5761137i [0x3F45E10A 0x40D26F86]; 6.75 < |b| <= 6.79609394: at most
 * 18.410 ulps (proven); 14.281 found, at 8.20628929 + 6.79064417i
 * [0x41034CF6 0x40D94CF5]; near the poles: at most 5.535 ulps (proven);
 * 4.605 found, at 4299.20703 + 1.52587891e-05i [0x458659A8 0x37800000]; on
 * the line |2b| = |x|: at most 2.283 ulps (proven); 2.106 found, at
 * 204954.016 + 0.34750253i [0x48482681 0x3EB1EBDA]. The error grows with
 * |b|, with the terms' roundings and, at the top, what the nine passes leave
 * out. */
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
SUBRF_API void _cchshf(float x, float *cosh_x, float *sinh_x);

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
inline float _ctansf(std::complex<float> z) {
    static_assert(sizeof(std::complex<float>) == sizeof(subrf_complex_float),
                  "std::complex<float> and _Complex float differ in size");
    subrf_complex_float c;
    std::memcpy(&c, &z, sizeof c);
    return _ctansf(c);
}
#endif

#endif /* SUBRF_H */
