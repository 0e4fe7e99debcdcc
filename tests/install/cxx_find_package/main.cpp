// SPDX-License-Identifier: MIT
// Consumer of an installed subrf: C++, through find_package, passing
// std::complex<float>.
#include <subrf.h>

#include <bit>
#include <complex>
#include <cstdint>
#include <cstdio>

int main() {
    float c, s;
    _cchshf(1.0f, &c, &s);
    auto bits = [](float f) { return static_cast<unsigned>(std::bit_cast<std::uint32_t>(f)); };
    std::printf("redupif(3) = 0x%08X\n", bits(_redupif(3.0f)));
    std::printf("ctansf(1.5+0.1i) = 0x%08X\n", bits(_ctansf(std::complex<float>(1.5f, 0.1f))));
    std::printf("cchshf(1) = 0x%08X 0x%08X\n", bits(c), bits(s));
}
