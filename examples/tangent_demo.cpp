// SPDX-License-Identifier: MIT
// Prints tan z near a pole of the tangent three ways: with the series
// denominator, with the direct one, and from the platform's std::tan.
//
//   subrf_tangent_demo [RE IM]      default: 1.5707 + 0.0001i
#include "tangent.h"

#include <cstdio>
#include <cstdlib>

static void print(const char *how, std::complex<float> t) {
    std::printf("  %-34s %.9g %+.9gi\n", how, static_cast<double>(t.real()),
                static_cast<double>(t.imag()));
}

int main(int argc, char **argv) {
    if (argc != 1 && argc != 3) {
        std::fprintf(stderr, "usage: subrf_tangent_demo [RE IM]\n");
        return 2;
    }
    const float re = argc == 3 ? std::strtof(argv[1], nullptr) : 1.5707f;
    const float im = argc == 3 ? std::strtof(argv[2], nullptr) : 0.0001f;
    const std::complex<float> z(re, im);
    std::printf("z = %.9g %+.9gi\n", static_cast<double>(re), static_cast<double>(im));
    print("tan z, series denominator:", subrf_example::tangent(z));
    print("tan z, direct denominator:", subrf_example::tangent_direct(z));
    print("std::tan(z):", std::tan(z));
    return 0;
}
