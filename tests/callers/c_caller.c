/* SPDX-License-Identifier: MIT */
/* A C caller: compiled as C, it passes the complex argument as a
 * float _Complex by value and so exercises the C ABI of all three entry
 * points. Exit status 0 when every result has its bits. */
#include <subrf.h>

#include <complex.h>
#include <float.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "c_caller: float evaluated in a wider format (FLT_EVAL_METHOD != 0); build as gnu11"
#endif

static uint32_t bits_of(float f) {
    uint32_t u;
    memcpy(&u, &f, sizeof u);
    return u;
}

/* The parts one by one: CMPLXF is missing from some compilers' view of
 * <complex.h>, and a + b*I loses infinite and NaN parts. A complex float is
 * laid out as two floats, real part first. */
static float complex complex_of(float re, float im) {
    const float parts[2] = {re, im};
    float complex z;
    memcpy(&z, parts, sizeof z);
    return z;
}

static int failures = 0;

static void expect(const char *what, float got, uint32_t want) {
    if (bits_of(got) != want) {
        printf("FAIL %s: got %.9g [0x%08X], want 0x%08X\n", what, (double)got,
               (unsigned)bits_of(got), (unsigned)want);
        ++failures;
    }
}

int main(void) {
    float complex z = complex_of(1.5f, 0.1f);
    float c = 0.0f;
    float s = 0.0f;

    expect("_ctansf(1.5 + 0.1i)", _ctansf(z), 0x3CF65E4Cu);
    expect("_ctansf(0.5)", _ctansf(complex_of(0.5f, 0.0f)), 0x3EEB5D7Fu);
    expect("_ctansf(0.4 + 0.4i)", _ctansf(complex_of(0.4f, 0.4f)), 0x3F2406C5u);
    expect("_ctansf(i*inf)", _ctansf(complex_of(0.0f, INFINITY)), 0x7F800000u);
    if (!isnan(_ctansf(complex_of(NAN, 0.0f)))) {
        printf("FAIL _ctansf(NaN): not a NaN\n");
        ++failures;
    }
    expect("_redupif(3)", _redupif(3.0f), 0xBE10FDAAu);
    expect("_redupif(1e10)", _redupif(1e10f), 0x4F41EC2Fu);
    _cchshf(0.0f, &c, &s);
    expect("_cchshf(0) cosh", c, 0x3F800000u);
    expect("_cchshf(0) sinh", s, 0x00000000u);
    _cchshf(-100.0f, &c, &s);
    expect("_cchshf(-100) cosh", c, 0x7F800000u);
    expect("_cchshf(-100) sinh", s, 0xFF800000u);
    {
        /* The arrays, from C: a float _Complex array read as its floats. */
        const float x[3] = {3.0f, 1e10f, -100.0f};
        const float complex z[2] = {complex_of(1.5f, 0.1f), complex_of(0.5f, 0.0f)};
        float r[3];
        float ch[3];
        float sh[3];
        subrf_redupif_array(3, x, r);
        expect("subrf_redupif_array, 3", r[0], 0xBE10FDAAu);
        expect("subrf_redupif_array, 1e10", r[1], 0x4F41EC2Fu);
        subrf_ctansf_array(2, (const float *)z, r);
        expect("subrf_ctansf_array, 1.5 + 0.1i", r[0], 0x3CF65E4Cu);
        expect("subrf_ctansf_array, 0.5", r[1], 0x3EEB5D7Fu);
        subrf_cchshf_array(3, x, ch, sh);
        expect("subrf_cchshf_array, -100 cosh", ch[2], 0x7F800000u);
        expect("subrf_cchshf_array, -100 sinh", sh[2], 0xFF800000u);
    }
    printf("%s: C caller\n", failures ? "FAIL" : "ok");
    return failures ? 1 : 0;
}
