// SPDX-License-Identifier: MIT
// The array entry points over one set of fresh inputs on one path, for a
// count of the instructions an element takes under qemu-user, which has
// no clock worth reading: bench/qemu_counts_aarch64.py runs this twice under
// qemu's execution log, once calling the entry point and once not, and
// divides the difference by the count of elements. Both runs make the
// same inputs.
//   qemu_counts ROUTINE PATH SET N CALLS
//     ROUTINE redupif, ctansf or cchshf; PATH a path's name (scalar, neon,
//     sve256, ...); SET U (|x| <= 4; |a|, |b| <= 2) or W (|x| <= 90 for the
//     pair, magnitudes 2^-4 to 2^22 for x and for a, |b| <= 2); CALLS 0 or 1
#include "array_paths.h"

#include <subrf.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr unsigned SEED = 2207;
constexpr float U_LIMIT = 4.0f;          // 0x4080'0000
constexpr float U_PART_LIMIT = 2.0f;     // 0x4000'0000
constexpr float W_PAIR_LIMIT = 90.0f;    // 0x42B4'0000
constexpr float W_LARGEST_EXPONENT = 22.0f;

// |x| <= limit, uniform; or a magnitude 2^e, e uniform up to
// W_LARGEST_EXPONENT, with a random sign.
std::vector<float> inputs(std::size_t count, bool wide, float limit) {
    std::mt19937 source(SEED);
    std::uniform_real_distribution<float> uniform(-limit, limit);
    std::uniform_real_distribution<float> exponent(-4.0f, W_LARGEST_EXPONENT);
    std::vector<float> v(count);
    for (float &x : v) {
        x = wide ? std::exp2(exponent(source)) * (source() % 2 != 0 ? -1.0f : 1.0f) : uniform(source);
    }
    return v;
}

int path_index(const std::string &name) {
    for (int p = 0; const char *n = subrf_internal_array_path_name(p); ++p)
        if (name == n) return p;
    return -1;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: qemu_counts ROUTINE PATH SET N CALLS\n");
        return 2;
    }
    const std::string routine = argv[1];
    const int path = path_index(argv[2]);
    const bool wide = std::string(argv[3]) == "W";
    const auto n = static_cast<std::size_t>(std::strtoul(argv[4], nullptr, 10));
    const bool calls = std::string(argv[5]) == "1";
    if (path < 0 || subrf_internal_use_array_path(path) < 0) {
        std::fprintf(stderr, "qemu_counts: this CPU does not run path %s\n", argv[2]);
        return 1;
    }
    std::vector<float> out(2 * n);
    if (routine == "ctansf") {
        const std::vector<float> a = inputs(n, wide, U_PART_LIMIT);
        const std::vector<float> b = inputs(n, false, U_PART_LIMIT);
        std::vector<float> z(2 * n);
        for (std::size_t i = 0; i < n; ++i) {
            z[2 * i] = a[i];
            z[2 * i + 1] = b[i];
        }
        if (calls) subrf_ctansf_array(n, z.data(), out.data());
    } else {
        const std::vector<float> x = inputs(n, wide && routine == "redupif", routine == "cchshf" && wide ? W_PAIR_LIMIT : U_LIMIT);
        if (calls && routine == "redupif") subrf_redupif_array(n, x.data(), out.data());
        if (calls && routine == "cchshf") subrf_cchshf_array(n, x.data(), out.data(), out.data() + n);
    }
    // Read, so that the calls are not left out.
    float sum = 0.0f;
    for (float f : out) sum += f;
    return std::printf("%a\n", static_cast<double>(sum)) < 0 ? 3 : 0;
}
