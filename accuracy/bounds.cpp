// SPDX-License-Identifier: MIT
#include "bounds.h"

#include "float_landmarks.h"
#include "sweep.h"
#include "prove.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace subrf_accuracy {
namespace {

// Turns accuracy measurements into rows, keeps them in a tab-separated text file and renders them
// as a Markdown table and sentences. measure_bounds flattens an exhaustive sweep and a two-pass
// search into BoundRow values; it leaves proven_ulps unset. write_bounds and read_bounds are
// mirror images: they share the column line, the field order and "-" for an absent value, so a
// change to one needs the same change in the other. markdown_table and header_statements work from
// the rows alone and measure nothing again.
constexpr const char *COLUMNS =
    "routine\tregion\tagainst\tmethod\tbound_ulps\tre\tim\tcount\tnot_correctly_rounded\tbeyond_half_pi\tb_lo\tb_hi\treduced_max\tproven_ulps\thalf_budget_ulps";
// Must equal the number of names in COLUMNS, of conversions in write_bounds's row format, and of
// the fields f[0] to f[14] that read_bounds takes apart.
constexpr std::size_t COLUMN_COUNT = 15;
constexpr const char *EMPTY = "-";

// Holds at most 511 characters and cuts off the rest, so longer text is joined from several calls.
// The values go straight to snprintf: strings must be passed as c_str().
std::string text_of(const char *format, auto... values) {
    char text[512];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

double value_of(std::uint32_t bits) { return static_cast<double>(std::bit_cast<float>(bits)); }

template <typename T, typename Format>
std::string optional_text(const std::optional<T> &v, Format format) {
    return v ? format(*v) : EMPTY;
}

// Keeps empty fields, so the count can be checked against COLUMN_COUNT: "a\t\tb" gives three
// fields, and an empty line gives one. After the last tab, find returns npos; npos - from is still
// larger than what remains, and substr stops at the end of the line.
std::vector<std::string> split_tabs(const std::string &line) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', from);
        fields.push_back(line.substr(from, tab - from));
        if (tab == std::string::npos) return fields;
        from = tab + 1;
    }
}

// Whole-field parses; false on anything else.
bool parse_unsigned(const std::string &text, int base, std::uint64_t *out) {
    // strtoull would take a sign and wrap "-1" round to the largest value, so a sign is refused
    // first.
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    char *end = nullptr;
    *out = std::strtoull(text.c_str(), &end, base);
    return *end == '\0';
}
// strtod also reads "inf", which is how write_bounds prints an infinite error, so such a row
// survives the round trip.
bool parse_double(const std::string &text, double *out) {
    if (text.empty()) return false;
    char *end = nullptr;
    *out = std::strtod(text.c_str(), &end);
    return *end == '\0';
}

// For "-" this succeeds and leaves *out alone, so the caller must pass an optional that is still
// empty. A field that fails to parse does not touch *out either, since the value goes through v
// first.
template <typename T>
bool parse_optional(const std::string &text, std::optional<T> *out, bool (*parse)(const std::string &, T *)) {
    if (text == EMPTY) return true;
    T v{};
    if (!parse(text, &v)) return false;
    *out = v;
    return true;
}
bool parse_bits(const std::string &text, std::uint32_t *out) {
    std::uint64_t v = 0;
    // The range is tested before the cast, which would otherwise cut 0x1FFFFFFFF down to
    // 0xFFFFFFFF. Text too long for 64 bits is caught here as well, because strtoull then returns
    // its largest value.
    if (!text.starts_with("0x") || !parse_unsigned(text.substr(2), 16, &v) || v > 0xFFFF'FFFF) return false;
    *out = static_cast<std::uint32_t>(v);
    return true;
}
bool parse_count(const std::string &text, std::uint64_t *out) { return parse_unsigned(text, 10, out); }

// Gives nine significant digits, enough to tell any two floats apart, and the exact bits beside
// them: 0x3FC90FDB becomes "1.57079637 [0x3FC90FDB]". A row without an input gives empty text, not
// "-".
std::string input_text(const BoundRow &r) {
    if (!r.re) return "";
    if (!r.im) return text_of("%.9g [0x%08X]", value_of(*r.re), *r.re);
    return text_of("%.9g + %.9gi [0x%08X 0x%08X]", value_of(*r.re), value_of(*r.im), *r.re, *r.im);
}

// A bound in text with this many decimals, rounded up, so that it states
// no less than was proven.
std::string rounded_up(double u, int decimals) {
    std::string t = text_of("%.*f", decimals, u);
    // printf rounds to nearest, so the text can fall short of u by up to half a unit of the last
    // decimal; adding that half unit lifts it past u. With three decimals, 0.5012 first gives
    // "0.501", which is too low, and then 0.5017 gives "0.502". A text already at or above u stays
    // as it is.
    if (std::strtod(t.c_str(), nullptr) < u) t = text_of("%.*f", decimals, u + 0.5 * std::pow(10.0, -decimals));
    return t;
}
std::string proven_text(double u) { return rounded_up(u, 3); }

// The row with the largest bound among those the test accepts; ties to the
// first.
const BoundRow *largest(const std::vector<BoundRow> &rows, auto accept) {
    // Stays null if no accepted row has a bound. The result points into rows, so it lasts only as
    // long as that vector is unchanged.
    const BoundRow *worst = nullptr;
    for (const BoundRow &r : rows)
        if (r.bound_ulps && accept(r) && (worst == nullptr || *r.bound_ulps > *worst->bound_ulps)) worst = &r;
    return worst;
}

}  // namespace

std::vector<BoundRow> measure_bounds(const SearchBudget &budget, unsigned threads, std::FILE *progress,
                                     double *half_seconds) {
    using subrf_conformance::clear_progress_bar;
    using subrf_conformance::progress_bar;
    std::vector<BoundRow> rows;
    const auto every_float = exhaustive_one_argument(threads, progress_bar(progress, "every float"));
    clear_progress_bar(progress);
    // Half the budget first: beside the full one's figure, it shows where a
    // figure still rises with the budget.
    const auto half_start = std::chrono::steady_clock::now();
    const auto half = search_ctansf(budget.halved(), threads, progress_bar(progress, "_ctansf, half the budget"));
    clear_progress_bar(progress);
    if (half_seconds != nullptr)
        *half_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - half_start).count();
    // The full budget's search refines the half's worst points again, so
    // that it finds at least what the half did.
    auto searched = search_ctansf(budget, threads, progress_bar(progress, "_ctansf search"), &half);
    clear_progress_bar(progress);
    // The two searches are matched by index, which needs both to return the same regions in the
    // same order. A region measured at every float gets no half-budget figure.
    for (std::size_t i = 0; i < searched.size(); ++i)
        if (!searched[i].every_float) searched[i].half_budget_ulps = half[i].worst_ulps;
    for (const ExhaustiveRegion &e : every_float) {
        BoundRow r;
        r.routine = e.routine;
        r.region = e.region;
        const bool redupif = e.routine == "_redupif";
        r.against = redupif ? "x - n*pi" : "cosh x, sinh x";
        r.method = "every float";
        r.bound_ulps = e.worst_ulps;
        r.re = e.worst_x;
        r.count = e.floats;
        r.not_correctly_rounded = e.not_correctly_rounded;
        // Left unset for _cchshf, so that the file shows "-" and not a count of 0 for something
        // that was not tested.
        if (redupif) r.beyond_half_pi = e.beyond_half_pi;
        if (e.within_reach) r.reduced_max = e.largest_result;
        rows.push_back(r);
    }
    for (const SearchRegion &s : searched) {
        BoundRow r;
        r.routine = "_ctansf";
        r.region = s.region;
        r.against = s.against;
        r.method = s.every_float ? "every float" : "search";
        r.bound_ulps = s.worst_ulps;
        r.re = s.worst_re;
        r.im = s.worst_im;
        r.count = s.evaluations;
        r.half_budget_ulps = s.half_budget_ulps;
        // Other regions leave both edges unset, and they are written as "-".
        if (s.band) {
            r.b_lo = s.b_lo;
            r.b_hi = s.b_hi;
        }
        rows.push_back(r);
    }
    // Regions listed without an error figure. Their method "none" makes measured_ctansf_row false,
    // which keeps them out of header_statements, and makes markdown_table print "-" in place of
    // their count of 0.
    const struct {
        const std::string &region;
        const char *against;
    } without_bound[] = {
        {BEYOND_REACH_REGION, "cosh 2b -+ cos 2a"},
        {INFINITE_RESULT_REGION, "cosh 2b -+ cos 2a"},
        {INFINITE_RE_REGION, "-"},
        {NAN_INPUT_REGION, "-"},
    };
    for (const auto &w : without_bound) {
        BoundRow r;
        r.routine = "_ctansf";
        r.region = w.region;
        r.against = w.against;
        r.method = "none";
        rows.push_back(r);
    }
    return rows;
}

// Nothing is escaped: a newline in a comment would start a line without the "#" that read_bounds
// looks for, and a tab in a region name would shift the fields after it.
void write_bounds(std::FILE *out, const std::vector<std::string> &comments, const std::vector<BoundRow> &rows) {
    for (const std::string &c : comments) std::fprintf(out, "# %s\n", c.c_str());
    std::fprintf(out, "%s\n", COLUMNS);
    auto bits = [](std::uint32_t b) { return text_of("0x%08X", b); };
    auto count = [](std::uint64_t c) { return text_of("%" PRIu64, c); };
    auto ulps = [](double u) { return text_of("%.6f", u); };
    auto edge = [](double e) { return text_of("%.9g", e); };
    // Measured errors are rounded to nearest, but a proven bound goes through rounded_up, since a
    // smaller figure would claim more than the proof gives.
    auto upper = [](double u) { return rounded_up(u, 6); };
    for (const BoundRow &r : rows) {
        std::fprintf(out, "%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", r.routine.c_str(),
                     r.region.c_str(),
                     r.against.c_str(), r.method.c_str(), optional_text(r.bound_ulps, ulps).c_str(),
                     optional_text(r.re, bits).c_str(), optional_text(r.im, bits).c_str(), count(r.count).c_str(),
                     optional_text(r.not_correctly_rounded, count).c_str(),
                     optional_text(r.beyond_half_pi, count).c_str(), optional_text(r.b_lo, edge).c_str(),
                     optional_text(r.b_hi, edge).c_str(), optional_text(r.reduced_max, edge).c_str(),
                     optional_text(r.proven_ulps, upper).c_str(), optional_text(r.half_budget_ulps, ulps).c_str());
    }
}

// All or nothing: the first bad line ends the reading with a message and no rows. Comments
// gathered up to then stay in *comments. Column names with no rows below them are valid and give
// an empty vector.
std::optional<std::vector<BoundRow>> read_bounds(const std::string &path, std::string *error,
                                                 std::vector<std::string> *comments) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path;
        return std::nullopt;
    }
    std::vector<BoundRow> rows;
    std::string line;
    bool columns_seen = false;
    // Comment lines are counted too, so the number in a message is the line's place in the file.
    for (int number = 1; std::getline(in, line); ++number) {
        auto fail = [&](const std::string &why) {
            *error = path + ":" + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        if (line.starts_with("#")) {
            // Takes off just the one space that write_bounds adds, so that comments read and
            // written again do not change.
            if (comments != nullptr) comments->push_back(line.starts_with("# ") ? line.substr(2) : line.substr(1));
            continue;
        }
        if (!columns_seen) {
            // The whole line must match, so a file with renamed or reordered columns is refused
            // instead of being read into the wrong fields.
            if (line != COLUMNS) return fail("expected the column names");
            columns_seen = true;
            continue;
        }
        const auto f = split_tabs(line);
        if (f.size() != COLUMN_COUNT) return fail("expected " + std::to_string(COLUMN_COUNT) + " fields");
        // A new row for each line: parse_optional skips "-" and relies on the fields being empty
        // beforehand.
        BoundRow r;
        r.routine = f[0];
        r.region = f[1];
        r.against = f[2];
        r.method = f[3];
        if (!parse_optional(f[4], &r.bound_ulps, parse_double) || !parse_optional(f[5], &r.re, parse_bits) ||
            !parse_optional(f[6], &r.im, parse_bits) || !parse_count(f[7], &r.count) ||
            !parse_optional(f[8], &r.not_correctly_rounded, parse_count) ||
            !parse_optional(f[9], &r.beyond_half_pi, parse_count) || !parse_optional(f[10], &r.b_lo, parse_double) ||
            !parse_optional(f[11], &r.b_hi, parse_double) || !parse_optional(f[12], &r.reduced_max, parse_double) ||
            !parse_optional(f[13], &r.proven_ulps, parse_double) ||
            !parse_optional(f[14], &r.half_budget_ulps, parse_double))
            return fail("a field does not parse");
        rows.push_back(r);
    }
    if (!columns_seen) {
        *error = path + ": no column names";
        return std::nullopt;
    }
    return rows;
}

// Both names must match exactly. Returns a pointer into rows, or null if there is no such row.
const BoundRow *find_row(const std::vector<BoundRow> &rows, const std::string &routine, const std::string &region) {
    for (const BoundRow &r : rows)
        if (r.routine == routine && r.region == region) return &r;
    return nullptr;
}

// im matters to _ctansf alone. A routine name that no region carries gives an empty string.
std::string region_of(const std::string &routine, float re, float im) {
    if (routine == "_ctansf") return ctansf_region_of(re, im);
    return one_argument_region_of(routine, re);
}

// The name is not checked: whatever is neither _redupif nor _ctansf is measured as _cchshf, where
// the figure is the larger of the cosh and sinh errors.
double error_at(const std::string &routine, float re, float im) {
    if (routine == "_redupif") return redupif_error_at(re);
    if (routine == "_ctansf") return ctansf_error_at(re, im);
    return cchshf_error_at(re);
}

// For example, "|x| <= 0.5" becomes "\|x\| <= 0.5".
std::string markdown(const std::string &text) {
    std::string out;
    for (char c : text) {
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

std::string markdown_table(const std::vector<BoundRow> &rows) {
    std::string out =
        "| routine | region | against | measured | max error (ulps) | proven bound (ulps) | at input | floats or "
        "evaluations | not correctly rounded | beyond ±π/2 |\n"
        "|---|---|---|---|---:|---:|---|---:|---:|---:|\n";
    auto count = [](std::uint64_t c) { return text_of("%" PRIu64, c); };
    for (const BoundRow &r : rows) {
        // Of the text cells, only the region goes through markdown(); the others are inserted as
        // they stand. The measured error is rounded to nearest and the proven bound upwards.
        out += "| `" + r.routine + "` | " + markdown(r.region) + " | " + r.against + " | " + r.method + " | " +
               optional_text(r.bound_ulps, [](double u) { return text_of("%.3f", u); }) + " | " +
               optional_text(r.proven_ulps, proven_text) + " | " + input_text(r) + " | " +
               (r.method == "none" ? std::string(EMPTY) : count(r.count)) + " | " +
               optional_text(r.not_correctly_rounded, count) + " | " + optional_text(r.beyond_half_pi, count) +
               " |\n";
    }
    return out;
}

std::vector<std::string> header_statements(const std::vector<BoundRow> &rows) {
    std::vector<std::string> out;
    for (const char *routine : {"_redupif", "_cchshf"}) {
        const BoundRow *worst = largest(rows, [&](const BoundRow &r) { return r.routine == routine; });
        // A routine with no measured row gets no sentence.
        if (worst == nullptr) continue;
        // Summed over all of the routine's regions, while the error quoted beside it comes from
        // the single worst one.
        std::uint64_t not_correctly_rounded = 0;
        for (const BoundRow &r : rows)
            if (r.routine == routine) not_correctly_rounded += r.not_correctly_rounded.value_or(0);
        out.push_back(text_of("%s: Measured over every float: at most %.3f ulps, at %s; %" PRIu64
                              " results not correctly rounded.",
                              routine, *worst->bound_ulps, input_text(*worst).c_str(), not_correctly_rounded));
    }
    // _ctansf: each proof domain (a band of |b| for both multiples, the
    // poles, the lines), its proven bound and the worst found in it.
    std::string sentence = text_of("_ctansf: Proven over |2a| <= 2^24 and |b| <= %.9g by an error analysis "
                                   "(accuracy/ctansf_error_analysis.md), beside the largest error a search found, "
                                   "for either multiple:",
                                   static_cast<double>(subrf_landmarks::LAST_FINITE_SERIES_IM));
    // Domains already described, in order of first appearance. Several regions can share one
    // domain, and it must be stated once.
    std::vector<std::string> domains;
    for (const BoundRow &r : rows) {
        if (!measured_ctansf_row(r) || !r.proven_ulps) continue;
        const std::string domain = proof_domain_of(r.region);
        if (std::find(domains.begin(), domains.end(), domain) != domains.end()) continue;
        domains.push_back(domain);
        const BoundRow *worst = largest(rows, [&](const BoundRow &s) {
            return measured_ctansf_row(s) && proof_domain_of(s.region) == domain;
        });
        // The largest proven bound of the domain's regions, so that the one figure holds for all
        // of them: bounds of 0.9 and 1.2 are stated as 1.2.
        double proven = 0.0;
        for (const BoundRow &s : rows)
            if (s.routine == "_ctansf" && s.proven_ulps && proof_domain_of(s.region) == domain)
                proven = std::max(proven, *s.proven_ulps);
        // The domain was added to the list just above, so a size of 1 marks the first clause,
        // which follows the colon without a semicolon.
        sentence += text_of("%s %s: at most %s ulps (proven); %.3f found, at %s", domains.size() == 1 ? "" : ";",
                            domain.c_str(), proven_text(proven).c_str(), *worst->bound_ulps,
                            input_text(*worst).c_str());
    }
    // Without a proven domain the opening words would stand with no figures after them, so the
    // sentence is dropped.
    if (!domains.empty()) out.push_back(sentence + ".");
    return out;
}

}  // namespace subrf_accuracy
