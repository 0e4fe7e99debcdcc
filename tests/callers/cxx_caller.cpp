// SPDX-License-Identifier: MIT
// A C++ caller: passes std::complex<float> by value through the header's
// overload, and calls the other two entry points. Exit status 0 when
// every result has its bits.
#include <subrf.h>

#include <bit>
#include <complex>
#include <cstdint>
#include <cstdio>

namespace {

int failures = 0;

void expect(const char *what, float got, std::uint32_t want) {
    const auto bits = std::bit_cast<std::uint32_t>(got);
    if (bits != want) {
        std::printf("FAIL %s: got %.9g [0x%08X], want 0x%08X\n", what, static_cast<double>(got),
                    bits, want);
        ++failures;
    }
}

}  // namespace

int main() {
    const std::complex<float> z(1.5f, 0.1f);
    float c = 0.0f;
    float s = 0.0f;

    expect("_ctansf(1.5 + 0.1i)", _ctansf(z), 0x3CF6'5E4C);
    expect("_ctansf(0.5)", _ctansf(std::complex<float>(0.5f, 0.0f)), 0x3EEB'5D7F);
    expect("_redupif(3)", _redupif(3.0f), 0xBE10'FDAA);
    expect("_redupif(1e10)", _redupif(1e10f), 0x4F41'EC2F);
    _cchshf(0.0f, &c, &s);
    expect("_cchshf(0) cosh", c, 0x3F80'0000);
    expect("_cchshf(0) sinh", s, 0x0000'0000);
    _cchshf(-100.0f, &c, &s);
    expect("_cchshf(-100) cosh", c, 0x7F80'0000);
    expect("_cchshf(-100) sinh", s, 0xFF80'0000);
    std::printf("%s: C++ caller\n", failures ? "FAIL" : "ok");
    return failures ? 1 : 0;
}
