// SPDX-License-Identifier: MIT
// The accuracy of the routines against MPFR.
//
//   subrf_accuracy [SAMPLES_PER_REGION [THREADS]]
//       the largest error of each routine, region by region, as a Markdown
//       table (default 1,000,000 samples a region, every core)
//   subrf_accuracy map GRID [THREADS]
//       the tangent denominator's error map around a pole, as CSV
//   subrf_accuracy pair POINTS [THREADS]
//       _cchshf's error against x, as CSV
//   subrf_accuracy exhaustive [THREADS]
//       _redupif and _cchshf at every float, region by region, as a
//       Markdown table
//   subrf_accuracy landmarks
//       the floats where _cchshf changes character, as CSV, for the pictures
//   subrf_accuracy switch GRID [THREADS]
//       the example tangent's largest error for each threshold at which it
//       may switch to the series denominator, as CSV
//
// The samples depend on the numbers given (0 threads: every core).
#include "accuracy.h"
#include "bits.h"
#include "float_landmarks.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char *USAGE =
    "usage: subrf_accuracy [SAMPLES_PER_REGION [THREADS]]\n"
    "       subrf_accuracy map GRID [THREADS]\n"
    "       subrf_accuracy pair POINTS [THREADS]\n"
    "       subrf_accuracy switch GRID [THREADS]\n"
    "       subrf_accuracy exhaustive [THREADS]\n"
    "       subrf_accuracy landmarks\n";

using subrf_conformance::parse_whole_number;

// A bar inside a cell would end it.
std::string markdown(const std::string &text) {
    std::string out;
    for (char c : text) {
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

void print_table(std::uint64_t samples, unsigned threads) {
    std::printf("| routine | region | against | samples | max error (ulps) | at input | results from | to |\n");
    std::printf("|---|---|---|---:|---:|---|---:|---:|\n");
    for (const auto &r : subrf_accuracy::measure(samples, threads)) {
        char input[64];
        const double x = std::bit_cast<float>(r.worst_x);
        if (r.complex_input)
            std::snprintf(input, sizeof input, "%.9g%+.9gi", x,
                          static_cast<double>(std::bit_cast<float>(r.worst_im)));
        else
            std::snprintf(input, sizeof input, "%.9g", x);
        std::printf("| `%s` | %s | %s | %llu | %.3f | %s | %.9g | %.9g |\n", r.routine.c_str(),
                    markdown(r.region).c_str(), r.against.c_str(),
                    static_cast<unsigned long long>(r.samples), r.worst_ulps, input, r.result_min,
                    r.result_max);
    }
}

void print_map(unsigned grid, unsigned threads) {
    std::printf("a,b,series_ulps,direct_ulps,unmended_ulps\n");
    for (const auto &p : subrf_accuracy::denominator_map(grid, threads))
        std::printf("%.9g,%.9g,%.6g,%.6g,%.6g\n", static_cast<double>(p.a), static_cast<double>(p.b),
                    p.series_ulps, p.direct_ulps, p.unmended_ulps);
}

void print_pair(unsigned points, unsigned threads) {
    std::printf("x,cosh_ulps,sinh_ulps\n");
    for (const auto &p : subrf_accuracy::pair_curve(points, threads))
        std::printf("%.9g,%.6g,%.6g\n", static_cast<double>(p.x), p.cosh_ulps, p.sinh_ulps);
}

void print_switch(unsigned grid, unsigned threads) {
    std::printf("threshold,worst_ulps,a,b\n");
    for (const auto &p : subrf_accuracy::switch_points(grid, threads))
        std::printf("%.9g,%.6g,%.9g,%.9g\n", static_cast<double>(p.threshold), p.worst_ulps,
                    static_cast<double>(p.a), static_cast<double>(p.b));
}

void print_landmarks() {
    using namespace subrf_landmarks;
    std::printf("name,value\n");
    const struct {
        const char *name;
        float value;
    } marks[] = {{"last_finite_exp", LAST_FINITE_EXP},         {"first_overflowing_exp", FIRST_OVERFLOWING_EXP},
                 {"last_finite_cosh", LAST_FINITE_COSH},       {"first_infinite_cosh", FIRST_INFINITE_COSH},
                 {"subnormal_exp_below", SUBNORMAL_EXP_BELOW}};
    for (const auto &m : marks) std::printf("%s,%.9g\n", m.name, static_cast<double>(m.value));
}

void print_exhaustive(unsigned threads) {
    std::printf("| routine | region | floats | max error (ulps) | at input | not correctly rounded | beyond +-pi/2 |\n");
    std::printf("|---|---|---:|---:|---|---:|---:|\n");
    for (const auto &r : subrf_accuracy::exhaustive_one_argument(threads)) {
        const bool redupif = r.routine == "_redupif";
        std::printf("| `%s` | %s | %llu | %.3f | %.9g [0x%08X] | %llu | %s |\n", r.routine.c_str(),
                    markdown(r.region).c_str(), static_cast<unsigned long long>(r.floats), r.worst_ulps,
                    static_cast<double>(std::bit_cast<float>(r.worst_x)), r.worst_x,
                    static_cast<unsigned long long>(r.not_correctly_rounded),
                    redupif ? std::to_string(r.beyond_half_pi).c_str() : "");
    }
}

int usage() {
    std::fputs(USAGE, stderr);
    return 2;
}

}  // namespace

int main(int argc, char **argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "exhaustive") {
        if (argc > 3) return usage();
        const auto threads = argc == 3 ? parse_whole_number(argv[2], 0, 4096) : 0ul;
        if (!threads) return usage();
        print_exhaustive(static_cast<unsigned>(*threads));
        return 0;
    }
    if (mode == "landmarks") {
        if (argc != 2) return usage();
        print_landmarks();
        return 0;
    }
    if (mode == "map" || mode == "pair" || mode == "switch") {
        if (argc < 3 || argc > 4) return usage();
        const auto count = parse_whole_number(argv[2], 2, 100'000);
        const auto threads = argc == 4 ? parse_whole_number(argv[3], 0, 4096) : 0ul;
        if (!count || !threads) return usage();
        const auto n = static_cast<unsigned>(*count);
        const auto t = static_cast<unsigned>(*threads);
        if (mode == "map") print_map(n, t);
        else if (mode == "pair") print_pair(n, t);
        else print_switch(n, t);
        return 0;
    }
    if (argc > 3) return usage();
    const auto samples = argc > 1 ? parse_whole_number(argv[1], 1, 1'000'000'000'000) : 1'000'000ul;
    const auto threads = argc > 2 ? parse_whole_number(argv[2], 0, 4096) : 0ul;
    if (!samples || !threads) return usage();
    print_table(*samples, static_cast<unsigned>(*threads));
    return 0;
}
