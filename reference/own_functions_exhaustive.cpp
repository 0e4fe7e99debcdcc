// SPDX-License-Identifier: MIT
// Every float through the library's own _expf, _coshf, _sinhf and
// _half_expf, and through _cchshf, against correctly rounded values, on
// each path of the exponential this machine has (every operation separate,
// and fused multiply-adds where the CPU has them; a path it lacks is
// skipped with a message).
//
// The reference for each input is the C library's double function rounded
// to float wherever every value within 2^-40 of it (some 2^11 times that
// function's documented error) rounds to the same float; everywhere else,
// MPFR decides. Prints the number of wrong results per function, the
// digests of the correct results for strides 1, 61 and 997 (computed from the
// reference values, not from the library), and how many _cchshf results
// differ, per branch, from the same formulas on the platform's expf, coshf
// and sinhf; with --list-changes, each such input too. With --hardest it
// prints instead, as the rows of conformance/hardest_cases.h, the inputs
// whose exact values lie closest to a midpoint between two floats: for each
// function the closest of all, and the closest among the inputs that read
// each entry of the exponential's tables.
//
//   subrf_own_functions_exhaustive [--list-changes | --hardest] [--threads N]
//
// Exit status 0 when every result is correctly rounded.
#include "bits.h"
#include "cases.h"
#include "sweep.h"
#include "float_landmarks.h"
#include "mpfr_reference.h"
#include "own_functions.h"

#include <exp_tables.h>
#include <subrf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

namespace {

using subrf_conformance::bits_of;
using subrf_conformance::digest_term;
using subrf_conformance::float_of;
using subrf_conformance::same_result;

constexpr double SCREEN_MARGIN = 0x1p-40;
using subrf_landmarks::CCHSH_SMALL_LIMIT;
using subrf_landmarks::LAST_FINITE_EXP;

// The float nearest the value that d approximates, if the screen can tell.
bool screened(double d, float &f) {
    f = static_cast<float>(d);
    if (std::isinf(d) || d == 0.0) return true;
    const double margin = std::fabs(d) * SCREEN_MARGIN;
    return static_cast<float>(d - margin) == static_cast<float>(d + margin);
}

constexpr std::size_t OWN = 4;  // _expf, _coshf, _sinhf, _half_expf

// The correctly rounded values, and how far each exact value lies from the
// nearest midpoint between two floats, in ulps (0 to 0.5; 1 where the
// result is not a finite nonzero float, which no midpoint concerns).
struct Reference {
    float exp, cosh, sinh, half_exp;
    std::array<double, OWN> distance{1.0, 1.0, 1.0, 1.0};
};

// From a double within 2^-52 of the exact value: 0.5 less its distance
// from the correctly rounded float, good to 2^-28 ulps, which is plenty
// where the screen decided (the distance is then above 2^-16).
double distance_from_double(double d, float correct) {
    if (!std::isfinite(correct) || correct == 0.0f) return 1.0;
    const int ulp_exponent = std::max(std::ilogb(static_cast<double>(correct)) - 23, -149);
    return 0.5 - std::ldexp(std::fabs(d - static_cast<double>(correct)), -ulp_exponent);
}

double distance_from_mpfr(double error_ulps, float correct) {
    if (!std::isfinite(correct) || correct == 0.0f) return 1.0;
    return 0.5 - error_ulps;
}

Reference reference_at(float x, std::uint64_t &mpfr_calls) {
    Reference r{};
    const double xd = static_cast<double>(x);
    if (std::isnan(x)) return {x, x, x, x};
    const double e = std::exp(xd), c = std::cosh(xd), s = std::sinh(xd), h = 0.5 * std::exp(xd);
    if (screened(e, r.exp)) {
        r.distance[0] = distance_from_double(e, r.exp);
    } else {
        r.exp = mpfr_reference::exp(x), ++mpfr_calls;
        r.distance[0] = distance_from_mpfr(mpfr_reference::exp_error_ulps(x, r.exp), r.exp);
    }
    if (screened(c, r.cosh)) {
        r.distance[1] = distance_from_double(c, r.cosh);
    } else {
        r.cosh = mpfr_reference::cosh(x), ++mpfr_calls;
        r.distance[1] = distance_from_mpfr(mpfr_reference::cosh_error_ulps(x, r.cosh), r.cosh);
    }
    if (screened(s, r.sinh)) {
        r.distance[2] = distance_from_double(s, r.sinh);
    } else {
        r.sinh = mpfr_reference::sinh(x), ++mpfr_calls;
        r.distance[2] = distance_from_mpfr(mpfr_reference::sinh_error_ulps(x, r.sinh), r.sinh);
    }
    if (screened(h, r.half_exp)) {
        r.distance[3] = distance_from_double(h, r.half_exp);
    } else {
        r.half_exp = mpfr_reference::half_exp(x), ++mpfr_calls;
        r.distance[3] = distance_from_mpfr(mpfr_reference::half_exp_error_ulps(x, r.half_exp), r.half_exp);
    }
    return r;
}

enum Branch : std::size_t { SMALL, EXPONENTIAL, WINDOW, BRANCHES };
const char *const BRANCH_NAMES[BRANCHES] = {"|x| <= 0.5 (coshf, sinhf)",
                                            "exponential (expf)",
                                            "overflow window (0.5 exp in double)"};

Branch branch_of(float x) {
    if (std::fabs(x) <= CCHSH_SMALL_LIMIT) return SMALL;
    if (x > LAST_FINITE_EXP && x < INFINITY) return WINDOW;
    return EXPONENTIAL;
}

// What _cchshf gives on correctly rounded functions: its one answer.
subrf_conformance::CchshfPair correct_cchshf(float x, const Reference &r) {
    switch (branch_of(x)) {
    case SMALL: return {bits_of(r.cosh), bits_of(r.sinh)};
    case WINDOW: return {bits_of(r.half_exp), bits_of(r.half_exp)};
    default: return subrf_conformance::cchshf_exponential_rule(r.exp);
    }
}

// The same formulas on the platform's functions: _cchshf as built with
// SUBRF_HOST_LIBM on this platform.
subrf_conformance::CchshfPair platform_cchshf(float x) {
    switch (branch_of(x)) {
    case SMALL: return {bits_of(std::cosh(x)), bits_of(std::sinh(x))};
    case WINDOW: {
        const float h = static_cast<float>(0.5 * std::exp(static_cast<double>(x)));
        return {bits_of(h), bits_of(h)};
    }
    default: return subrf_conformance::cchshf_exponential_rule(std::exp(x));
    }
}

constexpr std::size_t FUNCTIONS = 5;
const char *const FUNCTION_NAMES[FUNCTIONS] = {"_expf", "_coshf", "_sinhf", "_half_expf", "_cchshf"};

// The closest input to a midpoint seen so far, of some set of inputs.
struct Closest {
    double distance = 1.0;
    std::uint32_t x = 0;
    void offer(double d, std::uint32_t xb) {
        if (d < distance || (d == distance && xb < x)) distance = d, x = xb;
    }
};

// For each function: the closest overall (the first few), and the closest
// among the inputs that read each table entry, as e^x reads those of k
// and cosh and sinh (above 0.5) those of k and -k for |x|.
constexpr std::size_t OVERALL = 8;
constexpr std::size_t INTEGER_ENTRIES = std::size(subrf_internal::EXP_OF_INTEGER);
constexpr std::size_t FRACTION_ENTRIES = std::size(subrf_internal::EXP_OF_128THS);
struct Hardest {
    std::array<std::array<Closest, OVERALL>, OWN> overall{};
    std::array<std::array<Closest, INTEGER_ENTRIES>, OWN> by_integer{};
    std::array<std::array<Closest, FRACTION_ENTRIES>, OWN> by_fraction{};

    void offer_overall(std::size_t f, double d, std::uint32_t xb) {
        auto &list = overall[f];
        if (!(d < list.back().distance)) return;
        list.back() = {d, xb};
        std::sort(list.begin(), list.end(), [](const Closest &a, const Closest &b) {
            return a.distance < b.distance || (a.distance == b.distance && a.x < b.x);
        });
    }
    void offer_entries(std::size_t f, std::int32_t k, double d, std::uint32_t xb) {
        by_integer[f][static_cast<std::size_t>((k >> 7) - subrf_internal::EXP_INTEGER_FIRST)].offer(d, xb);
        by_fraction[f][static_cast<std::size_t>(k & 127)].offer(d, xb);
    }
    void offer(float x, std::uint32_t xb, const Reference &r) {
        for (std::size_t f = 0; f < OWN; ++f) {
            if (r.distance[f] < 1.0) offer_overall(f, r.distance[f], xb);
        }
        constexpr float TABLE_LOW = -150.0f, TABLE_HIGH = 89.5f;
        if (!(x >= TABLE_LOW && x <= TABLE_HIGH)) return;
        const std::int32_t k = subrf_internal::exp_reduce_single(x).k;
        if (r.distance[0] < 1.0) offer_entries(0, k, r.distance[0], xb);
        if (r.distance[3] < 1.0) offer_entries(3, k, r.distance[3], xb);
        const float a = std::fabs(x);
        const std::int32_t ka = subrf_internal::exp_reduce_single(a).k;
        for (std::size_t f : {std::size_t{1}, std::size_t{2}}) {
            if (!(r.distance[f] < 1.0) || (f == 2 && a <= CCHSH_SMALL_LIMIT)) continue;
            offer_entries(f, ka, r.distance[f], xb);
            offer_entries(f, -ka, r.distance[f], xb);
        }
    }
    void merge(const Hardest &o) {
        for (std::size_t f = 0; f < OWN; ++f) {
            for (const Closest &c : o.overall[f]) offer_overall(f, c.distance, c.x);
            for (std::size_t i = 0; i < INTEGER_ENTRIES; ++i) by_integer[f][i].offer(o.by_integer[f][i].distance, o.by_integer[f][i].x);
            for (std::size_t j = 0; j < FRACTION_ENTRIES; ++j) by_fraction[f][j].offer(o.by_fraction[f][j].distance, o.by_fraction[f][j].x);
        }
    }
};

struct Tally {
    Hardest hardest;
    std::array<std::uint64_t, FUNCTIONS> wrong{};
    std::array<std::uint64_t, FUNCTIONS> digest_1{};
    std::array<std::uint64_t, FUNCTIONS> digest_61{};
    std::array<std::uint64_t, FUNCTIONS> digest_997{};
    std::array<std::uint64_t, BRANCHES> changed{};
    std::uint64_t mpfr_calls = 0;
};

std::mutex print_lock;
int reported = 0;

void report_wrong(const char *name, std::uint32_t x, std::uint32_t got, std::uint32_t want) {
    std::lock_guard<std::mutex> lock(print_lock);
    if (++reported > 20) return;
    std::printf("WRONG %s(%.9g [0x%08X]) = 0x%08X, correctly rounded 0x%08X\n", name,
                static_cast<double>(float_of(x)), x, got, want);
}

void visit(std::uint32_t xb, Tally &t, bool list_changes) {
    const float x = float_of(xb);
    const Reference r = reference_at(x, t.mpfr_calls);
    t.hardest.offer(x, xb, r);
    const std::uint32_t want[4] = {bits_of(r.exp), bits_of(r.cosh), bits_of(r.sinh), bits_of(r.half_exp)};
    const std::uint32_t got[4] = {bits_of(subrf_internal::_expf(x)), bits_of(subrf_internal::_coshf(x)),
                                  bits_of(subrf_internal::_sinhf(x)), bits_of(subrf_internal::_half_expf(x))};
    const bool in_stride_61 = (xb & 0x7FFF'FFFF) % 61 == 0;
    const bool in_stride_997 = (xb & 0x7FFF'FFFF) % 997 == 0;
    for (std::size_t f = 0; f < 4; ++f) {
        if (!same_result(got[f], want[f])) {
            ++t.wrong[f];
            report_wrong(FUNCTION_NAMES[f], xb, got[f], want[f]);
        }
        const std::uint64_t term = digest_term(xb, want[f]);
        t.digest_1[f] += term;
        if (in_stride_61) t.digest_61[f] += term;
        if (in_stride_997) t.digest_997[f] += term;
    }
    const auto correct = correct_cchshf(x, r);
    float cosh_x = 0.0f;
    float sinh_x = 0.0f;
    _cchshf(x, &cosh_x, &sinh_x);
    if (!same_result(bits_of(cosh_x), correct.cosh) || !same_result(bits_of(sinh_x), correct.sinh)) {
        ++t.wrong[4];
        report_wrong("_cchshf", xb, bits_of(cosh_x), correct.cosh);
    }
    const std::uint64_t term = digest_term(xb, correct.cosh) + digest_term(~xb, correct.sinh);
    t.digest_1[4] += term;
    if (in_stride_61) t.digest_61[4] += term;
    if (in_stride_997) t.digest_997[4] += term;

    const auto platform = platform_cchshf(x);
    if (!same_result(platform.cosh, correct.cosh) || !same_result(platform.sinh, correct.sinh)) {
        ++t.changed[static_cast<std::size_t>(branch_of(x))];
        if (list_changes) {
            std::lock_guard<std::mutex> lock(print_lock);
            std::printf("changed %.9g [0x%08X]: cosh 0x%08X -> 0x%08X, sinh 0x%08X -> 0x%08X\n",
                        static_cast<double>(x), xb, platform.cosh, correct.cosh, platform.sinh, correct.sinh);
        }
    }
}


// One sweep of every float on the path taken now: its tally, every
// thread's merged.
Tally sweep_every_float(unsigned threads, bool list_changes) {
    std::vector<Tally> tallies(threads);
    // Every float: position i visits i and i | 0x8000'0000.
    subrf_conformance::for_each_block(
        subrf_conformance::sweep_positions(1), threads,
        [&](unsigned thread, std::uint64_t begin, std::uint64_t end) {
            for (std::uint64_t p = begin; p < end; ++p) {
                visit(static_cast<std::uint32_t>(p), tallies[thread], list_changes);
                visit(static_cast<std::uint32_t>(p) | 0x8000'0000, tallies[thread], list_changes);
            }
        },
        {}, mpfr_reference::release_thread_caches);
    Tally total;
    for (const Tally &t : tallies) {
        for (std::size_t f = 0; f < FUNCTIONS; ++f) {
            total.wrong[f] += t.wrong[f];
            total.digest_1[f] += t.digest_1[f];
            total.digest_61[f] += t.digest_61[f];
            total.digest_997[f] += t.digest_997[f];
        }
        for (std::size_t b = 0; b < BRANCHES; ++b) total.changed[b] += t.changed[b];
        total.mpfr_calls += t.mpfr_calls;
        total.hardest.merge(t.hardest);
    }
    return total;
}

// The rows of conformance/hardest_cases.h: each input once, with the
// correctly rounded value of every function there and why it is listed.
void print_hardest(const Hardest &h) {
    std::set<std::uint32_t> inputs;
    for (std::size_t f = 0; f < OWN; ++f) {
        for (const Closest &c : h.overall[f]) if (c.distance < 1.0) inputs.insert(c.x);
        for (const Closest &c : h.by_integer[f]) if (c.distance < 1.0) inputs.insert(c.x);
        for (const Closest &c : h.by_fraction[f]) if (c.distance < 1.0) inputs.insert(c.x);
    }
    for (std::uint32_t xb : inputs) {
        const float x = float_of(xb);
        std::uint64_t calls = 0;
        const Reference r = reference_at(x, calls);
        // The function whose value lies closest to a midpoint here.
        std::size_t f = 0;
        for (std::size_t g = 1; g < OWN; ++g) if (r.distance[g] < r.distance[f]) f = g;
        std::printf("    {0x%08X, 0x%08X, 0x%08X, 0x%08X, 0x%08X},  // %s %.3g ulp from a midpoint\n", xb,
                    bits_of(r.exp), bits_of(r.cosh), bits_of(r.sinh), bits_of(r.half_exp), FUNCTION_NAMES[f],
                    r.distance[f]);
    }
}

}  // namespace

int main(int argc, char **argv) {
    bool list_changes = false;
    bool hardest = false;
    unsigned threads = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--list-changes") == 0) {
            list_changes = true;
        } else if (std::strcmp(argv[i], "--hardest") == 0) {
            hardest = true;
        } else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
            threads = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else {
            std::fprintf(stderr, "usage: %s [--list-changes | --hardest] [--threads N]\n", argv[0]);
            return 2;
        }
    }
    if (subrf_conformance::cchshf_follows_platform()) {
        std::fprintf(stderr, "this build takes expf, coshf and sinhf from the platform "
                             "(SUBRF_HOST_LIBM): nothing of the library's own to check\n");
        return 2;
    }
    threads = subrf_conformance::sweep_threads(threads);
    if (hardest) {
        print_hardest(sweep_every_float(threads, false).hardest);
        return 0;
    }
    using subrf_internal::ExpPath;
    const ExpPath own_path = subrf_internal::exp_path_taken();
    struct NamedPath {
        ExpPath path;
        const char *name;
    };
    bool all_right = true;
    bool first = true;
    for (const NamedPath p : {NamedPath{ExpPath::separate, "every operation separate"},
                              NamedPath{ExpPath::fused, "fused multiply-adds"}}) {
        if (!subrf_internal::take_exp_path(p.path)) {
            std::printf("path: %s: skipped, this build or CPU does not have it\n", p.name);
            continue;
        }
        std::printf("path: %s\n", p.name);
        const Tally total = sweep_every_float(threads, list_changes && first);
        for (std::size_t f = 0; f < FUNCTIONS; ++f) {
            std::printf("%-10s over all 2^32 floats: %llu wrong; digest of the correct results "
                        "0x%016llX (stride 1), 0x%016llX (stride 61), 0x%016llX (stride 997)\n",
                        FUNCTION_NAMES[f], static_cast<unsigned long long>(total.wrong[f]),
                        static_cast<unsigned long long>(total.digest_1[f]),
                        static_cast<unsigned long long>(total.digest_61[f]),
                        static_cast<unsigned long long>(total.digest_997[f]));
            all_right = all_right && total.wrong[f] == 0;
        }
        if (first) {
            for (std::size_t b = 0; b < BRANCHES; ++b) {
                std::printf("_cchshf results that differ from the platform's functions, %s: %llu\n",
                            BRANCH_NAMES[b], static_cast<unsigned long long>(total.changed[b]));
            }
        }
        std::printf("decided by MPFR: %llu of the reference values\n",
                    static_cast<unsigned long long>(total.mpfr_calls));
        first = false;
    }
    subrf_internal::take_exp_path(own_path);
    std::printf("%s\n", all_right ? "every result is correctly rounded" : "FAIL");
    return all_right ? 0 : 1;
}
