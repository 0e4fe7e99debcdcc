// SPDX-License-Identifier: MIT
// The sets P (near the poles), U (uniform) and W (a wide mix) of fresh
// inputs that the benchmark's comparison with the vector libraries draws,
// and the instruction counts under qemu (qemu_counts.cpp) draw too.
#ifndef SUBRF_BENCH_INPUT_SETS_H
#define SUBRF_BENCH_INPUT_SETS_H

#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr double PI_DOUBLE = 0x1.921FB54442D18p+1;

std::vector<std::complex<float>> tangent_set(char set, std::size_t n, std::uint32_t seed) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_int_distribution<int> odd(-40, 39);
    std::uniform_real_distribution<float> binade(-8.0f, 22.0f);
    std::uniform_real_distribution<float> closeness(-24.0f, -10.0f);
    std::vector<std::complex<float>> z(n);
    for (auto &v : z) {
        if (set == 'P') {  // a within 2^-24 to 2^-10 of an odd multiple of pi/2, b as small
            const float pole = static_cast<float>((2 * odd(g) + 1) * (PI_DOUBLE / 2));
            v = {pole + std::exp2(closeness(g)) * unit(g), std::exp2(closeness(g)) * unit(g)};
        } else if (set == 'U') {
            v = {2.0f * unit(g), 2.0f * unit(g)};
        } else {  // |a| up to 2^22 in every binade alike, |b| over the finite range
            v = {std::exp2(binade(g)) * unit(g), 6.79f * unit(g)};
        }
    }
    return z;
}

std::vector<float> pair_set(char set, std::size_t n, std::uint32_t seed) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const float limit = set == 'P' ? 2e-3f : set == 'U' ? 4.0f : 90.0f;
    std::vector<float> x(n);
    for (float &v : x) v = limit * unit(g);
    return x;
}

}  // namespace

#endif
