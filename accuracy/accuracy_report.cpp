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
//   subrf_accuracy bounds [STARTS [THREADS]]
//       the stated accuracy: every float of _redupif and _cchshf, and
//       _ctansf's worst-case search with STARTS random starts a region
//       (default 1,000,000), in the format of accuracy/bounds.tsv
//   subrf_accuracy prove [COARSENESS [THREADS [DOMAIN]]]
//       accuracy/bounds.tsv again, with each searched region of _ctansf given
//       the bound its error analysis proves (cells of y 2^COARSENESS times
//       wider than the proof's own: quicker, looser); what each
//       domain's bound is made of goes to stderr. With DOMAIN, only the
//       domains whose names hold it (the others' proven_ulps left empty).
//   subrf_accuracy table | statements
//       from accuracy/bounds.tsv: the README's accuracy table, or the
//       sentences the header states about each routine
//   subrf_accuracy at ROUTINE RE [IM]
//       the error at one input and the bound of the region that holds it,
//       as one JSON object (ROUTINE _redupif, _ctansf or _cchshf)
//
// The samples depend on the numbers given (0 threads: every core).
#include "accuracy.h"
#include "bits.h"
#include "bounds.h"
#include "check.h"
#include "cli.h"
#include "float_landmarks.h"
#include "prove.h"
#include "sweep.h"

#include <subrf.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <complex>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <unistd.h>

namespace {

constexpr const char *USAGE =
    "usage: subrf_accuracy [SAMPLES_PER_REGION [THREADS]]\n"
    "       subrf_accuracy map GRID [THREADS]\n"
    "       subrf_accuracy pair POINTS [THREADS]\n"
    "       subrf_accuracy switch GRID [THREADS]\n"
    "       subrf_accuracy exhaustive [THREADS]\n"
    "       subrf_accuracy landmarks\n"
    "       subrf_accuracy bounds [STARTS [THREADS]]\n"
    "       subrf_accuracy prove [COARSENESS [THREADS [DOMAIN]]]\n"
    "       subrf_accuracy table | statements\n"
    "       subrf_accuracy at ROUTINE RE [IM]\n"
    "       subrf_accuracy help\n"
    "ROUTINE is redupif, ctansf or cchshf, with or without a leading '_'.\n";

using subrf_conformance::parse_whole_number;

using subrf_accuracy::markdown;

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

// Standard error, where it is a terminal: where the long runs show their
// progress.
std::FILE *progress_stream() { return isatty(STDERR_FILENO) != 0 ? stderr : nullptr; }

void print_exhaustive(unsigned threads) {
    std::FILE *progress = progress_stream();
    const auto regions =
        subrf_accuracy::exhaustive_one_argument(threads, subrf_conformance::progress_bar(progress, "every float"));
    subrf_conformance::clear_progress_bar(progress);
    std::printf("| routine | region | floats | max error (ulps) | at input | not correctly rounded | beyond +-pi/2 |\n");
    std::printf("|---|---|---:|---:|---|---:|---:|\n");
    for (const auto &r : regions) {
        const bool redupif = r.routine == "_redupif";
        std::printf("| `%s` | %s | %llu | %.3f | %.9g [0x%08X] | %llu | %s |\n", r.routine.c_str(),
                    markdown(r.region).c_str(), static_cast<unsigned long long>(r.floats), r.worst_ulps,
                    static_cast<double>(std::bit_cast<float>(r.worst_x)), r.worst_x,
                    static_cast<unsigned long long>(r.not_correctly_rounded),
                    redupif ? std::to_string(r.beyond_half_pi).c_str() : "");
    }
}

// The committed bounds, which 'bounds' writes.
std::optional<std::vector<subrf_accuracy::BoundRow>> committed_bounds() {
    std::string error;
    auto rows = subrf_accuracy::read_bounds(SUBRF_BOUNDS_FILE, &error);
    if (!rows) std::fprintf(stderr, "subrf_accuracy: %s\n", error.c_str());
    return rows;
}

void print_bounds(const subrf_accuracy::SearchBudget &budget, unsigned threads) {
    const auto start = std::chrono::steady_clock::now();
    const auto rows = subrf_accuracy::measure_bounds(budget, threads, progress_stream());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char timing[768];
    std::snprintf(timing, sizeof timing,
                  "Measured in %.0f s on %u threads; the search: %llu starts a region and a quarter as many "
                  "beyond pi/2, %u floats of b scanned a band and %u at the farthest a, %u b next to powers of "
                  "two, %u a whose b is next to them, and so a at a stride of %u floats over 0.25 <= a <= pi below "
                  "|b| = 0.5 and near the pole at pi/2, %u a against each of the scan's worst b, sweeps of %u "
                  "floats of a and %u of b each side, seed 0x%llX; the lines: every float of a.",
                  seconds, subrf_conformance::sweep_threads(threads), static_cast<unsigned long long>(budget.starts),
                  budget.b_scan_points, budget.b_scan_every, budget.b_targeted, budget.a_targeted,
                  budget.first_period_stride, budget.a_against_worst_b, budget.a_sweep_half_width, budget.b_sweep_half_width,
                  static_cast<unsigned long long>(budget.seed));
    subrf_accuracy::write_bounds(
        stdout,
        {"SPDX-License-Identifier: MIT",
         "The accuracy of _redupif, _ctansf and _cchshf, in ulps of the float spacing at the true value,",
         "region by region. Written by 'subrf_accuracy bounds'; the header, the README and the tests read it.",
         "method: 'every float' counts each float of the region; 'search' is the largest error a seeded",
         "search found; 'none': no accuracy is promised there. re, im: the bits of the input of the largest.",
         timing},
        rows);
}

int print_proof(const subrf_accuracy::ProofBudget &budget, unsigned threads) {
    std::string error;
    std::vector<std::string> comments;
    const auto rows = subrf_accuracy::read_bounds(SUBRF_BOUNDS_FILE, &error, &comments);
    if (!rows) {
        std::fprintf(stderr, "subrf_accuracy: %s\n", error.c_str());
        return 1;
    }
    if (!subrf_accuracy::upward_rounding_in_force()) {
        std::fprintf(stderr, "subrf_accuracy: this build does not round upward where the proof asks it to\n");
        return 1;
    }
    const auto facts = subrf_accuracy::reduction_facts(*rows, &error);
    if (!facts) {
        std::fprintf(stderr, "subrf_accuracy: %s\n", error.c_str());
        return 1;
    }
    const float off_zero = subrf_accuracy::smallest_reduced_with_multiple();
    if (!(off_zero > subrf_accuracy::TINY_CORNER)) {
        std::fprintf(stderr, "subrf_accuracy: a nonzero multiple reduces to %.9g, inside the tiny corner\n",
                     static_cast<double>(off_zero));
        return 1;
    }
    // A DOMAIN that names none would write a file with every proven bound
    // emptied: refused, with the names that can be given.
    const auto domains = subrf_accuracy::proof_domains(*facts);
    if (std::none_of(domains.begin(), domains.end(),
                     [&](const auto &d) { return d.name.find(budget.only) != std::string::npos; })) {
        std::fprintf(stderr, "subrf_accuracy: prove: no domain's name holds '%.40s'; the domains:\n",
                     budget.only.c_str());
        for (const auto &d : domains) std::fprintf(stderr, "  %s\n", d.name.c_str());
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<subrf_accuracy::ProvenDomain> proofs;
    const auto proven = subrf_accuracy::prove_bounds(*rows, subrf_accuracy::ctansf_series_model(), *facts, budget,
                                                     threads, &proofs);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "domain\tproven_ulps\tx_lo\tx_hi\ty_lo\ty_hi\tterms\tpowers\tfactorials\troundings\ttail\t"
                         "reduction\tboxes\tcells\trefined\n");
    for (std::size_t i = 0; i < proofs.size(); ++i) {
        const auto &p = proofs[i];
        std::fprintf(stderr, "%s\t%.6f\t%.9g\t%.9g\t%.9g\t%.9g\t%d\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%llu\t%llu\t%llu\n",
                     domains[i].name.c_str(), p.bound_ulps, static_cast<double>(p.x_lo), static_cast<double>(p.x_hi),
                     static_cast<double>(p.y_lo), static_cast<double>(p.y_hi), p.stop_terms, p.powers, p.factorials,
                     p.roundings, p.tail, p.reduction, static_cast<unsigned long long>(p.boxes),
                     static_cast<unsigned long long>(p.cells), static_cast<unsigned long long>(p.refined_cells));
    }
    // The comments of 'bounds' stay; the proof's own line is replaced.
    constexpr std::string_view PROOF_LINE = "proven_ulps: ";
    std::erase_if(comments, [&](const std::string &c) { return c.starts_with(PROOF_LINE); });
    char line[400];
    std::snprintf(line, sizeof line,
                  "%.*sthe error analysis of accuracy/ctansf_error_analysis.md evaluated with upward rounding, "
                  "from the reduction's %.6f ulps and largest |x| %.9g above; cells of 2^%u floats of y, %.0f s on %u "
                  "threads.",
                  static_cast<int>(PROOF_LINE.size()), PROOF_LINE.data(), facts->error_ulps,
                  static_cast<double>(facts->reduced_max), budget.coarseness, seconds,
                  subrf_conformance::sweep_threads(threads));
    comments.push_back(line);
    subrf_accuracy::write_bounds(stdout, comments, proven);
    return 0;
}

// A JSON number, or null for what JSON cannot hold.
std::string json_number(double v, const char *format) {
    if (!std::isfinite(v)) return "null";
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

int print_at(const std::string &routine, float re, float im) {
    const auto rows = committed_bounds();
    if (!rows) return 1;
    const std::string region = subrf_accuracy::region_of(routine, re, im);
    const auto *row = subrf_accuracy::find_row(*rows, routine, region);
    if (row == nullptr) {
        std::fprintf(stderr, "subrf_accuracy: accuracy/bounds.tsv has no row for %s %s\n", routine.c_str(),
                     region.c_str());
        return 1;
    }
    const double error = subrf_accuracy::error_at(routine, re, im);
    using subrf_conformance::json_string;
    auto field = [](const char *name, const std::string &text) {
        std::printf("\"%s\": ", name);
        json_string(stdout, text);
        std::printf(", ");
    };
    auto shown = [](float f) { return subrf_conformance::bits_text(subrf_conformance::bits_of(f)); };
    std::printf("{");
    field("routine", routine);
    field("re", shown(re));
    if (routine == "_ctansf") {
        field("im", shown(im));
        field("result", shown(_ctansf(std::complex<float>(re, im))));
    } else if (routine == "_redupif") {
        field("result", shown(_redupif(re)));
    } else {
        float c = 0.0f;
        float s = 0.0f;
        _cchshf(re, &c, &s);
        field("cosh", shown(c));
        field("sinh", shown(s));
    }
    std::printf("\"error_ulps\": %s, \"bound_ulps\": %s, \"proven_ulps\": %s, ", json_number(error, "%.6g").c_str(),
                row->bound_ulps ? json_number(*row->bound_ulps, "%.6f").c_str() : "null",
                row->proven_ulps ? json_number(*row->proven_ulps, "%.6f").c_str() : "null");
    field("region", region);
    std::printf("\"measured\": ");
    json_string(stdout, row->method);
    std::printf("}\n");
    return 0;
}

// One line naming what was refused, and where the usage is, as the subrf
// tool refuses. An argument longer than a line is echoed as its beginning.
int refuse(const char *message, std::string_view argument) {
    std::fprintf(stderr, "subrf_accuracy: %s '%.40s%s'\nrun 'subrf_accuracy help' for usage\n", message,
                 std::string(argument.substr(0, 40)).c_str(), argument.size() > 40 ? "..." : "");
    return 2;
}

// The arguments after the mode: at most MAX of them, each read in turn.
struct Arguments {
    int argc;
    char **argv;
    int next = 2;

    bool more() const { return next < argc; }
    // A whole number in [min, max] where one is left, else FALLBACK.
    std::optional<unsigned long> whole(const char *what, unsigned long min, unsigned long max,
                                       unsigned long fallback) {
        if (!more()) return fallback;
        const char *text = argv[next++];
        const auto value = parse_whole_number(text, min, max);
        if (!value) {
            char message[96];
            std::snprintf(message, sizeof message, "%s is a whole number from %lu to %lu, not", what, min, max);
            refuse(message, text);
        }
        return value;
    }
};

// The routine names that 'subrf' takes, with or without the underscore.
std::optional<std::string> routine_named(std::string_view name) {
    if (name.starts_with("_")) name.remove_prefix(1);
    for (const char *routine : {"_redupif", "_ctansf", "_cchshf"})
        if (name == routine + 1) return std::string(routine);
    return std::nullopt;
}

}  // namespace

int main(int argc, char **argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    Arguments args{argc, argv};
    // What is left after a mode has read all it takes is refused.
    auto extra = [&](const char *mode_name) {
        char message[64];
        std::snprintf(message, sizeof message, "%s: extra argument", mode_name);
        return refuse(message, argv[args.next]);
    };
    if (mode == "help" || mode == "--help" || mode == "-h") {
        if (args.more()) return extra("help");
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (mode == "bounds") {
        subrf_accuracy::SearchBudget budget;
        const auto starts = args.whole("bounds: STARTS", 1, 1'000'000'000, budget.starts);
        if (!starts) return 2;
        const auto threads = args.whole("bounds: THREADS", 0, 4096, 0);
        if (!threads) return 2;
        if (args.more()) return extra("bounds");
        budget.starts = *starts;
        print_bounds(budget, static_cast<unsigned>(*threads));
        return 0;
    }
    if (mode == "prove") {
        const auto coarseness = args.whole("prove: COARSENESS", 0, 23, 0);
        if (!coarseness) return 2;
        const auto threads = args.whole("prove: THREADS", 0, 4096, 0);
        if (!threads) return 2;
        subrf_accuracy::ProofBudget budget;
        if (args.more()) budget.only = argv[args.next++];
        if (args.more()) return extra("prove");
        budget.coarseness = static_cast<unsigned>(*coarseness);
        return print_proof(budget, static_cast<unsigned>(*threads));
    }
    if (mode == "table" || mode == "statements") {
        if (args.more()) return extra(argv[1]);
        const auto rows = committed_bounds();
        if (!rows) return 1;
        if (mode == "table") std::fputs(subrf_accuracy::markdown_table(*rows).c_str(), stdout);
        else
            for (const auto &line : subrf_accuracy::header_statements(*rows)) std::printf("%s\n", line.c_str());
        return 0;
    }
    if (mode == "at") {
        if (argc < 4) return refuse("at needs ROUTINE and RE (and IM for ctansf) after", "at");
        const auto routine = routine_named(argv[2]);
        if (!routine) return refuse("at: not a routine (redupif, ctansf or cchshf):", argv[2]);
        const bool complex_input = *routine == "_ctansf";
        if (complex_input && argc < 5) return refuse("at ctansf needs IM after", argv[3]);
        args.next = complex_input ? 5 : 4;
        if (args.more()) return extra("at");
        for (int i = 3; i < args.next; ++i)
            if (!subrf_cli::parse_number(argv[i])) return refuse("at: not a float:", argv[i]);
        const float re = *subrf_cli::parse_number(argv[3]);
        const float im = complex_input ? *subrf_cli::parse_number(argv[4]) : 0.0f;
        return print_at(*routine, re, im);
    }
    if (mode == "exhaustive") {
        const auto threads = args.whole("exhaustive: THREADS", 0, 4096, 0);
        if (!threads) return 2;
        if (args.more()) return extra("exhaustive");
        print_exhaustive(static_cast<unsigned>(*threads));
        return 0;
    }
    if (mode == "landmarks") {
        if (args.more()) return extra("landmarks");
        print_landmarks();
        return 0;
    }
    if (mode == "map" || mode == "pair" || mode == "switch") {
        if (!args.more()) return refuse("a GRID or POINTS count must follow", argv[1]);
        const auto count = args.whole(mode == "pair" ? "POINTS" : "GRID", 2, 100'000, 0);
        if (!count) return 2;
        const auto threads = args.whole("THREADS", 0, 4096, 0);
        if (!threads) return 2;
        if (args.more()) return extra(argv[1]);
        const auto n = static_cast<unsigned>(*count);
        const auto t = static_cast<unsigned>(*threads);
        if (mode == "map") print_map(n, t);
        else if (mode == "pair") print_pair(n, t);
        else print_switch(n, t);
        return 0;
    }
    // No mode: the sampled report, whose first argument is a number.
    args.next = 1;
    if (args.more() && !parse_whole_number(argv[1], 0, ~0ul))
        return refuse("not a mode or a sample count:", argv[1]);
    const auto samples = args.whole("SAMPLES_PER_REGION", 1, 1'000'000'000'000, 1'000'000);
    if (!samples) return 2;
    const auto threads = args.whole("THREADS", 0, 4096, 0);
    if (!threads) return 2;
    if (args.more()) return extra("the report");
    print_table(*samples, static_cast<unsigned>(*threads));
    return 0;
}
