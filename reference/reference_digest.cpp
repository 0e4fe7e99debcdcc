// SPDX-License-Identifier: MIT
// Prints the sweep digest of _redupif computed without the library and
// without hardware float arithmetic: every result comes from the MPFR
// emulation of the reduction. This is how the expected digests were
// confirmed. The full sweep (stride 1) takes about an hour of CPU time.
//
//   subrf_reference_digest [STRIDE]
#include "bits.h"
#include "sweep.h"
#include "mpfr_reference.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char **argv) {
    const std::uint32_t stride =
        argc > 1 ? static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 1;
    if (stride == 0) {
        std::fprintf(stderr, "usage: subrf_reference_digest [STRIDE >= 1]\n");
        return 2;
    }
    const std::uint64_t positions = subrf_conformance::sweep_positions(stride);
    std::vector<std::uint64_t> sums(subrf_conformance::sweep_threads(0), 0);
    subrf_conformance::for_each_block(
        positions, 0,
        [&](unsigned thread, std::uint64_t begin, std::uint64_t end) {
            for (std::uint64_t p = begin; p < end; ++p) {
                for (std::uint32_t sign : {0u, 0x8000'0000u}) {
                    const std::uint32_t x = static_cast<std::uint32_t>(p * stride) | sign;
                    const float r = mpfr_reference::redupif(subrf_conformance::float_of(x));
                    sums[thread] += subrf_conformance::digest_term(x, subrf_conformance::bits_of(r));
                }
            }
        },
        {}, mpfr_reference::release_thread_caches);
    std::uint64_t digest = 0;
    for (std::uint64_t s : sums) digest += s;
    std::printf("stride %u: %llu inputs, digest 0x%016llX\n", stride,
                static_cast<unsigned long long>(2 * positions),
                static_cast<unsigned long long>(digest));
    return 0;
}
