// Prints the largest error of each routine against the true function,
// region by region, as a Markdown table.
//
//   subrf_accuracy [SAMPLES_PER_REGION [THREADS]]
//
// The samples depend on both numbers (0 threads: every core).
#include "accuracy.h"
#include "conformance.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// A bar inside a cell would end it.
static std::string markdown(const std::string &text) {
    std::string out;
    for (char c : text) {
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

int main(int argc, char **argv) {
    const std::uint64_t samples = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1'000'000;
    if (samples == 0) {
        std::fprintf(stderr, "usage: subrf_accuracy [SAMPLES_PER_REGION >= 1]\n");
        return 2;
    }
    std::printf("| routine | region | against | samples | max error (ulps) | at input | results from | to |\n");
    std::printf("|---|---|---|---:|---:|---|---:|---:|\n");
    const unsigned threads = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 0;
    for (const auto &r : subrf_accuracy::measure(samples, threads)) {
        char input[64];
        const double x = subrf_conformance::float_of(r.worst_x);
        if (r.complex_input)
            std::snprintf(input, sizeof input, "%.9g%+.9gi", x,
                          static_cast<double>(subrf_conformance::float_of(r.worst_im)));
        else
            std::snprintf(input, sizeof input, "%.9g", x);
        std::printf("| `%s` | %s | %s | %llu | %.3f | %s | %.9g | %.9g |\n", r.routine.c_str(),
                    markdown(r.region).c_str(), r.against.c_str(), static_cast<unsigned long long>(r.samples),
                    r.worst_ulps, input, r.result_min, r.result_max);
    }
    return 0;
}
