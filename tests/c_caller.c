/* A C caller: compiled as C, it passes the complex argument as a
 * float _Complex by value and so exercises the C ABI of all three entry
 * points. Exit status 0 when every result has its bits. */
#include <subrf.h>

#include <complex.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

static uint32_t bits_of(float f) {
    uint32_t u;
    memcpy(&u, &f, sizeof u);
    return u;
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
    float complex z = CMPLXF(1.5f, 0.1f);
    float c = 0.0f;
    float s = 0.0f;

    expect("_ctansf(1.5 + 0.1i)", _ctansf(z), 0x3CF65E4Cu);
    expect("_ctansf(0.5)", _ctansf(CMPLXF(0.5f, 0.0f)), 0x3EEB5D7Fu);
    expect("_redupif(3)", _redupif(3.0f), 0xBE10FDAAu);
    expect("_redupif(1e10)", _redupif(1e10f), 0x4F41EC2Fu);
    _cchshf(0.0f, &c, &s);
    expect("_cchshf(0) cosh", c, 0x3F800000u);
    expect("_cchshf(0) sinh", s, 0x00000000u);
    _cchshf(-100.0f, &c, &s);
    expect("_cchshf(-100) cosh", c, 0x7F800000u);
    expect("_cchshf(-100) sinh", s, 0xFF800000u);
    printf("%s: C caller\n", failures ? "FAIL" : "ok");
    return failures ? 1 : 0;
}
