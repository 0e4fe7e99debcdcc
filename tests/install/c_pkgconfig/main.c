/* SPDX-License-Identifier: MIT */
/* Consumer of an installed subrf: C, through pkg-config, linked statically. */
#include <subrf.h>

#include <complex.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

static unsigned bits(float f) {
    uint32_t u;
    memcpy(&u, &f, sizeof u);
    return (unsigned)u;
}

/* Part by part: CMPLXF is not there under every compiler. */
static float complex complex_of(float re, float im) {
    const float parts[2] = {re, im};
    float complex z;
    memcpy(&z, parts, sizeof z);
    return z;
}

int main(void) {
    float c, s;
    _cchshf(1.0f, &c, &s);
    printf("redupif(3) = 0x%08X\n", bits(_redupif(3.0f)));
    printf("ctansf(1.5+0.1i) = 0x%08X\n", bits(_ctansf(complex_of(1.5f, 0.1f))));
    printf("cchshf(1) = 0x%08X 0x%08X\n", bits(c), bits(s));
    return 0;
}
