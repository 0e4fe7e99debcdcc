// Largest errors of the three routines against the true functions, region
// by region, measured with MPFR on seeded samples.
#ifndef SUBRF_ACCURACY_H
#define SUBRF_ACCURACY_H

#include <cstdint>
#include <string>
#include <vector>

namespace subrf_accuracy {

struct Region {
    std::string routine;
    std::string region;
    std::string against;          // the function the error is measured against
    std::uint64_t samples = 0;
    double worst_ulps = 0.0;
    std::uint32_t worst_x = 0;    // bits of the input with the largest error
    std::uint32_t worst_im = 0;   // and its imaginary part, for _ctansf
    bool complex_input = false;
    double result_min = 0.0;      // range of the results (of cosh for _cchshf)
    double result_max = 0.0;
};

// Every region, each with this many samples, spread over threads (0: all
// cores). The same arguments give the same samples and results.
std::vector<Region> measure(std::uint64_t samples_per_region, unsigned threads);

}  // namespace subrf_accuracy

#endif
