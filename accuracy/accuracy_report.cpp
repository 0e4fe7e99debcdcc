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
//
// With --out FILE (any mode) the output is written beside FILE and renamed
// onto it only when whole; a write error exits with 3 and one line, and
// counts beyond what a run may take (a day of one core; the memory this
// process may have), like a FILE that could not be written, are refused
// with 2.
#include "accuracy.h"
#include "bits.h"
#include "bounds.h"
#include "check.h"
#include "cli.h"
#include "float_landmarks.h"
#include "output.h"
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
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/resource.h>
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
    "ROUTINE is redupif, ctansf or cchshf, with or without a leading '_'.\n"
    "--out FILE, with any mode: the output goes to a file beside FILE, renamed\n"
    "onto FILE only when whole (bounds --out accuracy/bounds.tsv); it may be\n"
    "given once. A first '--' is taken as the end of the options and skipped.\n"
    "At most (a day of one core, and the memory there is): SAMPLES_PER_REGION\n"
    "1000000000, map GRID 45000, switch GRID 30000, pair POINTS 1000000000,\n"
    "STARTS 10000000, THREADS 4096. See subrf_accuracy(1).\n";

using subrf_conformance::parse_whole_number;

using subrf_accuracy::markdown;

void print_table(std::FILE *out, std::uint64_t samples, unsigned threads) {
    std::fprintf(out, "| routine | region | against | samples | max error (ulps) | at input | results from | to |\n");
    std::fprintf(out, "|---|---|---|---:|---:|---|---:|---:|\n");
    for (const auto &r : subrf_accuracy::measure(samples, threads)) {
        char input[64];
        const double x = std::bit_cast<float>(r.worst_x);
        if (r.complex_input)
            std::snprintf(input, sizeof input, "%.9g%+.9gi", x,
                          static_cast<double>(std::bit_cast<float>(r.worst_im)));
        else
            std::snprintf(input, sizeof input, "%.9g", x);
        std::fprintf(out, "| `%s` | %s | %s | %llu | %.3f | %s | %.9g | %.9g |\n", r.routine.c_str(),
                    markdown(r.region).c_str(), r.against.c_str(),
                    static_cast<unsigned long long>(r.samples), r.worst_ulps, input, r.result_min,
                    r.result_max);
    }
}

void print_map(std::FILE *out, unsigned grid, unsigned threads) {
    std::fprintf(out, "a,b,series_ulps,direct_ulps,unmended_ulps\n");
    for (const auto &p : subrf_accuracy::denominator_map(grid, threads))
        std::fprintf(out, "%.9g,%.9g,%.6g,%.6g,%.6g\n", static_cast<double>(p.a), static_cast<double>(p.b),
                    p.series_ulps, p.direct_ulps, p.unmended_ulps);
}

void print_pair(std::FILE *out, unsigned points, unsigned threads) {
    std::fprintf(out, "x,cosh_ulps,sinh_ulps\n");
    for (const auto &p : subrf_accuracy::pair_curve(points, threads))
        std::fprintf(out, "%.9g,%.6g,%.6g\n", static_cast<double>(p.x), p.cosh_ulps, p.sinh_ulps);
}

void print_switch(std::FILE *out, unsigned grid, unsigned threads) {
    std::fprintf(out, "threshold,worst_ulps,a,b\n");
    for (const auto &p : subrf_accuracy::switch_points(grid, threads))
        std::fprintf(out, "%.9g,%.6g,%.9g,%.9g\n", static_cast<double>(p.threshold), p.worst_ulps,
                    static_cast<double>(p.a), static_cast<double>(p.b));
}

void print_landmarks(std::FILE *out) {
    using namespace subrf_landmarks;
    std::fprintf(out, "name,value\n");
    const struct {
        const char *name;
        float value;
    } marks[] = {{"last_finite_exp", LAST_FINITE_EXP},         {"first_overflowing_exp", FIRST_OVERFLOWING_EXP},
                 {"last_finite_cosh", LAST_FINITE_COSH},       {"first_infinite_cosh", FIRST_INFINITE_COSH},
                 {"subnormal_exp_below", SUBNORMAL_EXP_BELOW}};
    for (const auto &m : marks) std::fprintf(out, "%s,%.9g\n", m.name, static_cast<double>(m.value));
}

// Standard error, where it is a terminal: where the long runs show their
// progress.
std::FILE *progress_stream() { return isatty(STDERR_FILENO) != 0 ? stderr : nullptr; }

void print_exhaustive(std::FILE *out, unsigned threads) {
    std::FILE *progress = progress_stream();
    const auto regions =
        subrf_accuracy::exhaustive_one_argument(threads, subrf_conformance::progress_bar(progress, "every float"));
    subrf_conformance::clear_progress_bar(progress);
    std::fprintf(out, "| routine | region | floats | max error (ulps) | at input | not correctly rounded | beyond +-pi/2 |\n");
    std::fprintf(out, "|---|---|---:|---:|---|---:|---:|\n");
    for (const auto &r : regions) {
        const bool redupif = r.routine == "_redupif";
        std::fprintf(out, "| `%s` | %s | %llu | %.3f | %.9g [0x%08X] | %llu | %s |\n", r.routine.c_str(),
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

void print_bounds(std::FILE *out, const subrf_accuracy::SearchBudget &budget, unsigned threads) {
    const auto start = std::chrono::steady_clock::now();
    double half_seconds = 0.0;
    const auto rows = subrf_accuracy::measure_bounds(budget, threads, progress_stream(), &half_seconds);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char timing[3072];
    std::snprintf(timing, sizeof timing,
                  "Measured in %.0f s on %u threads; the search: %llu starts a region and a quarter as many "
                  "beyond pi/2, %u floats of b scanned a band and %u at the farthest a, %u b next to powers of "
                  "two, %u a whose b is next to them, and so a at a stride of %u floats over 0.25 <= a <= pi below "
                  "|b| = 0.5 and near the pole at pi/2, every a whose reduced |x| lies within %u floats above a "
                  "power of two and %u more up to a sixteenth above below |b| = 0.5 and near the poles, %u a "
                  "against each of the scan's worst b, the worst b at %u far poles, near the poles beyond the first the "
                  "a whose reduction errs by at least 0.4 of a float of x at a stride of %u, sweeps of %u floats of a and "
                  "%u of b each side, each part from a stream of its own, seed 0x%llX; the edges of the binades: every "
                  "float of a from 0.25 up at a stride of %u (near the poles, of their neighbourhoods) and at a stride "
                  "of %u from 2^-10, each with every b whose value lies within 12 ulps below or 2 above a power of two; "
                  "every b of a band at %u a spread beyond pi/2, and %u of the scans' worst b against every a beyond pi/2 "
                  "at a stride of %u; the partial sums' edges: every float of a from 0.25 up at a stride of %u and at "
                  "a stride of %u from 2^-10, each with every b whose partial sum after some term lies within 12 ulps "
                  "below or 2 above a power of two; every b of a band ranked by the part of its error that depends on "
                  "b alone, seen at %u a spread over the reduced range, the %u best-ranked against every a of the "
                  "region's parity from 2^20 up at a stride of %u; half_budget_ulps: the same search with half of "
                  "every count and twice every stride (%.0f s of the time), whose worst point in each region the full "
                  "budget's search refines again; the lines: every float of a.",
                  seconds, subrf_conformance::sweep_threads(threads), static_cast<unsigned long long>(budget.starts),
                  budget.b_scan_points, budget.b_scan_every, budget.b_targeted, budget.a_targeted,
                  budget.first_period_stride, budget.above_power_every, budget.a_above_powers,
                  budget.a_against_worst_b, budget.poles_per_worst_b, budget.far_pole_stride, budget.a_sweep_half_width,
                  budget.b_sweep_half_width, static_cast<unsigned long long>(budget.seed), budget.edge_a_stride,
                  budget.edge_small_a_stride, budget.spread_far_a, budget.worst_b_against_pool, budget.pool_stride,
                  budget.partial_sum_a_stride, budget.partial_sum_small_a_stride, budget.ranking_a, budget.ranked_b,
                  budget.ranked_pool_stride, half_seconds);
    subrf_accuracy::write_bounds(
        out,
        {"SPDX-License-Identifier: MIT",
         "The accuracy of _redupif, _ctansf and _cchshf, in ulps of the float spacing at the true value,",
         "region by region. Written by 'subrf_accuracy bounds'; the header, the README and the tests read it.",
         "method: 'every float' counts each float of the region; 'search' is the largest error a seeded",
         "search found; 'none': no accuracy is promised there. re, im: the bits of the input of the largest.",
         timing},
        rows);
}

int print_proof(std::FILE *out, const subrf_accuracy::ProofBudget &budget, unsigned threads) {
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
    subrf_accuracy::write_bounds(out, comments, proven);
    return 0;
}

// A JSON number, or null for what JSON cannot hold.
std::string json_number(double v, const char *format) {
    if (!std::isfinite(v)) return "null";
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

int print_at(std::FILE *out, const std::string &routine, float re, float im) {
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
    auto field = [out](const char *name, const std::string &text) {
        std::fprintf(out, "\"%s\": ", name);
        json_string(out, text);
        std::fprintf(out, ", ");
    };
    auto shown = [](float f) { return subrf_conformance::bits_text(subrf_conformance::bits_of(f)); };
    std::fprintf(out, "{");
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
    std::fprintf(out, "\"error_ulps\": %s, \"bound_ulps\": %s, \"proven_ulps\": %s, ", json_number(error, "%.6g").c_str(),
                row->bound_ulps ? json_number(*row->bound_ulps, "%.6f").c_str() : "null",
                row->proven_ulps ? json_number(*row->proven_ulps, "%.6f").c_str() : "null");
    field("region", region);
    std::fprintf(out, "\"measured\": ");
    json_string(out, row->method);
    std::fprintf(out, "}\n");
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

// What one run may ask. Time: at most about a day of one core's work (24
// CPU hours; an hour on 24 threads), from the costs measured on one core
// of an AMD EPYC with GCC 12 and MPFR 4.1. Memory: what the points need,
// against what this process may take (memory_refusal).
constexpr unsigned long MAX_SAMPLES = 1'000'000'000;   // 22 regions at 3.6 us a sample: 22 CPU hours
constexpr unsigned long MAX_MAP_GRID = 45'000;         // 41 us a point: 2.0e9 points, 23 CPU hours
constexpr unsigned long MAX_SWITCH_GRID = 30'000;      // 75 us a point (five tangents): 9e8 points, 19 CPU hours
constexpr unsigned long MAX_PAIR_POINTS = 1'000'000'000;  // 2 x 17.5 us a point: 9.7 CPU hours
// 'bounds' with the default 10^6 starts took some 12,200 CPU seconds in
// all (2033 s on 6 threads), the starts a few of them: each is one
// evaluation, 10^6 a region twice over (the half budget and the full) in
// 63 regions, so that ten times as many add about 10^9 evaluations, well
// under a CPU hour.
constexpr unsigned long MAX_STARTS = 10'000'000;
constexpr unsigned long MAX_THREADS = 4096;
// Besides the points: the program, MPFR's caches, each thread's stack.
constexpr double MEMORY_HEADROOM = 256.0 * (1 << 20);

// The memory this process may take: the least of the machine's memory and
// the address-space and data limits, with what limits it.
struct MemoryLimit {
    double bytes;
    const char *what;
};
MemoryLimit memory_limit() {
    MemoryLimit limit{static_cast<double>(sysconf(_SC_PHYS_PAGES)) * static_cast<double>(sysconf(_SC_PAGE_SIZE)),
                      "the machine's memory"};
    const struct {
        int resource;
        const char *what;
    } limits[] = {{RLIMIT_AS, "its address-space limit"}, {RLIMIT_DATA, "its data limit"}};
    for (const auto &l : limits) {
        struct rlimit r {};
        if (getrlimit(l.resource, &r) == 0 && r.rlim_cur != RLIM_INFINITY &&
            static_cast<double>(r.rlim_cur) < limit.bytes)
            limit = {static_cast<double>(r.rlim_cur), l.what};
    }
    return limit;
}

// Refuses a count whose points this process cannot hold: exit status 2
// and one line with the need and the limit, or 0.
int memory_refusal(const char *mode, const char *what, unsigned long count, double points, std::size_t bytes_each) {
    const double need = points * static_cast<double>(bytes_each);
    const MemoryLimit limit = memory_limit();
    if (need + MEMORY_HEADROOM <= limit.bytes) return 0;
    std::fprintf(stderr,
                 "subrf_accuracy: %s: %s %lu needs %.1f GB for its %.0f points, more than the %.1f GB this process "
                 "may take (%s)\n",
                 mode, what, count, need / 1e9, points, limit.bytes / 1e9, limit.what);
    return 2;
}

// Runs the mode that argv names, its output to `output`.
int run(int argc, char **argv, subrf_accuracy::Output &output) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    Arguments args{argc, argv};
    // What is left after a mode has read all it takes is refused.
    auto extra = [&](const char *mode_name) {
        char message[64];
        std::snprintf(message, sizeof message, "%s: extra argument", mode_name);
        return refuse(message, argv[args.next]);
    };
    // Once the command line is taken, the output is opened before the work.
    auto opened = [&]() -> std::FILE * { return output.open() ? output.file() : nullptr; };
    if (mode == "help" || mode == "--help" || mode == "-h") {
        if (args.more()) return extra("help");
        std::FILE *out = opened();
        if (out == nullptr) return subrf_cli::EXIT_WRITE_ERROR;
        std::fputs(USAGE, out);
        return 0;
    }
    if (mode == "bounds") {
        subrf_accuracy::SearchBudget budget;
        const auto starts = args.whole("bounds: STARTS", 1, MAX_STARTS, budget.starts);
        if (!starts) return 2;
        const auto threads = args.whole("bounds: THREADS", 0, MAX_THREADS, 0);
        if (!threads) return 2;
        if (args.more()) return extra("bounds");
        budget.starts = *starts;
        std::FILE *out = opened();
        if (out == nullptr) return subrf_cli::EXIT_WRITE_ERROR;
        print_bounds(out, budget, static_cast<unsigned>(*threads));
        return 0;
    }
    if (mode == "prove") {
        const auto coarseness = args.whole("prove: COARSENESS", 0, 23, 0);
        if (!coarseness) return 2;
        const auto threads = args.whole("prove: THREADS", 0, MAX_THREADS, 0);
        if (!threads) return 2;
        subrf_accuracy::ProofBudget budget;
        if (args.more()) budget.only = argv[args.next++];
        if (args.more()) return extra("prove");
        budget.coarseness = static_cast<unsigned>(*coarseness);
        std::FILE *out = opened();
        if (out == nullptr) return subrf_cli::EXIT_WRITE_ERROR;
        return print_proof(out, budget, static_cast<unsigned>(*threads));
    }
    if (mode == "table" || mode == "statements") {
        if (args.more()) return extra(argv[1]);
        const auto rows = committed_bounds();
        if (!rows) return 1;
        std::FILE *out = opened();
        if (out == nullptr) return subrf_cli::EXIT_WRITE_ERROR;
        if (mode == "table") std::fputs(subrf_accuracy::markdown_table(*rows).c_str(), out);
        else
            for (const auto &line : subrf_accuracy::header_statements(*rows)) std::fprintf(out, "%s\n", line.c_str());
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
        std::FILE *out = opened();
        if (out == nullptr) return subrf_cli::EXIT_WRITE_ERROR;
        return print_at(out, *routine, re, im);
    }
    if (mode == "exhaustive") {
        const auto threads = args.whole("exhaustive: THREADS", 0, MAX_THREADS, 0);
        if (!threads) return 2;
        if (args.more()) return extra("exhaustive");
        std::FILE *out = opened();
        if (out == nullptr) return subrf_cli::EXIT_WRITE_ERROR;
        print_exhaustive(out, static_cast<unsigned>(*threads));
        return 0;
    }
    if (mode == "landmarks") {
        if (args.more()) return extra("landmarks");
        std::FILE *out = opened();
        if (out == nullptr) return subrf_cli::EXIT_WRITE_ERROR;
        print_landmarks(out);
        return 0;
    }
    if (mode == "map" || mode == "pair" || mode == "switch") {
        if (!args.more()) return refuse("a GRID or POINTS count must follow", argv[1]);
        const bool pair = mode == "pair";
        const char *what = pair ? "POINTS" : "GRID";
        char name[32];
        std::snprintf(name, sizeof name, "%s: %s", argv[1], what);
        const auto count = args.whole(name, 2, pair ? MAX_PAIR_POINTS : mode == "map" ? MAX_MAP_GRID : MAX_SWITCH_GRID, 0);
        if (!count) return 2;
        const auto threads = args.whole("THREADS", 0, MAX_THREADS, 0);
        if (!threads) return 2;
        if (args.more()) return extra(argv[1]);
        // The points are held until all are measured: the pair's 2 x
        // POINTS, a map's GRID^2 of them, the switch's GRID^2 of five
        // errors each.
        const double n2 = static_cast<double>(*count) * static_cast<double>(*count);
        const int refused = pair ? memory_refusal("pair", what, *count, 2.0 * static_cast<double>(*count),
                                                  sizeof(subrf_accuracy::PairPoint))
                            : mode == "map" ? memory_refusal("map", what, *count, n2, sizeof(subrf_accuracy::DenominatorPoint))
                                            : memory_refusal("switch", what, *count, n2, 5 * sizeof(double));
        if (refused != 0) return refused;
        std::FILE *out = opened();
        if (out == nullptr) return subrf_cli::EXIT_WRITE_ERROR;
        const auto n = static_cast<unsigned>(*count);
        const auto t = static_cast<unsigned>(*threads);
        if (mode == "map") print_map(out, n, t);
        else if (pair) print_pair(out, n, t);
        else print_switch(out, n, t);
        return 0;
    }
    // No mode: the sampled report, whose first argument is a number.
    args.next = 1;
    if (args.more() && !parse_whole_number(argv[1], 0, ~0ul))
        return refuse("not a mode or a sample count:", argv[1]);
    const auto samples = args.whole("SAMPLES_PER_REGION", 1, MAX_SAMPLES, 1'000'000);
    if (!samples) return 2;
    const auto threads = args.whole("THREADS", 0, MAX_THREADS, 0);
    if (!threads) return 2;
    if (args.more()) return extra("the report");
    std::FILE *out = opened();
    if (out == nullptr) return subrf_cli::EXIT_WRITE_ERROR;
    print_table(out, *samples, static_cast<unsigned>(*threads));
    return 0;
}

// --out FILE, wherever it stands before the first '--', is taken out of
// the arguments into target before the mode's own are read, and refused
// there when FILE could not be written: before any work. That '--', the
// end of the options, is dropped, and what follows it is the mode's
// whatever it looks like. Returns 0, or the status of a refusal.
int take_options(int argc, char **argv, std::string &target, std::vector<char *> &kept) {
    kept.push_back(argv[0]);
    bool out_given = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "--") {
            kept.insert(kept.end(), argv + i + 1, argv + argc);
            break;
        }
        if (arg != "--out") {
            kept.push_back(argv[i]);
            continue;
        }
        if (out_given) return refuse("repeated option", arg);
        if (i + 1 == argc) return refuse("--out needs a FILE after", arg);
        out_given = true;
        target = argv[++i];
        if (target.empty()) return refuse("--out needs a FILE, not", target);
        if (const auto why = subrf_accuracy::unusable_target(target))
            return refuse(("--out: " + *why + ":").c_str(), target);
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    std::string target;
    std::vector<char *> kept;
    if (const int refused = take_options(argc, argv, target, kept); refused != 0) return refused;
    subrf_accuracy::Output output(target);
    int status = 0;
    try {
        status = run(static_cast<int>(kept.size()), kept.data(), output);
    } catch (const std::bad_alloc &) {
        std::fprintf(stderr, "subrf_accuracy: out of memory\n");
        status = 1;
    }
    return output.finish(status);
}
