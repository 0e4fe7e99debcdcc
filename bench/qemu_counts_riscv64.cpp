// SPDX-License-Identifier: MIT
// One array call over a set of fresh inputs, between two markers, for
// qemu_counts.py to count the instructions run between them in qemu's
// execution log:
//   qemu_counts redupif|ctansf|cchshf P|U|W n
// (_redupif takes the pair's sets.) The inputs are drawn before the first
// marker, so that only the call is counted.
#include <subrf.h>

#include "input_sets.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" [[gnu::noinline]] void subrf_count_from() { __asm__ volatile(""); }
extern "C" [[gnu::noinline]] void subrf_count_to() { __asm__ volatile(""); }

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: qemu_counts redupif|ctansf|cchshf P|U|W n\n");
        return 2;
    }
    const char *routine = argv[1];
    const char set = argv[2][0];
    const std::size_t n = std::strtoul(argv[3], nullptr, 10);
    constexpr std::uint32_t SEED = 7;
    std::vector<float> result(n);
    std::vector<float> second(n);
    if (std::strcmp(routine, "ctansf") == 0) {
        const std::vector<std::complex<float>> z = tangent_set(set, n, SEED);
        subrf_count_from();
        subrf_ctansf_array(n, reinterpret_cast<const float *>(z.data()), result.data());
        subrf_count_to();
    } else {
        const std::vector<float> x = pair_set(set, n, SEED);
        subrf_count_from();
        if (std::strcmp(routine, "cchshf") == 0) {
            subrf_cchshf_array(n, x.data(), result.data(), second.data());
        } else {
            subrf_redupif_array(n, x.data(), result.data());
        }
        subrf_count_to();
    }
    return 0;
}
