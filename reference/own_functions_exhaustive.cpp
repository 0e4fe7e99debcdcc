// SPDX-License-Identifier: MIT
// Every float through the library's own _expf, _coshf, _sinhf and
// _half_expf, and through _cchshf, against correctly rounded values.
//
// The reference for each input is the C library's double function rounded
// to float wherever every value within 2^-40 of it (some 2^11 times that
// function's documented error) rounds to the same float; everywhere else,
// MPFR decides. Prints the number of wrong results per function, the
// digests of the correct results for strides 1, 61 and 997 (computed from the
// reference values, not from the library), and how many _cchshf results
// differ, per branch, from the same formulas on the platform's expf, coshf
// and sinhf; with --list-changes, each such input too.
//
//   subrf_own_functions_exhaustive [--list-changes] [--threads N]
//
// Exit status 0 when every result is correctly rounded.
#include "bits.h"
#include "cases.h"
#include "sweep.h"
#include "float_landmarks.h"
#include "mpfr_reference.h"
#include "own_functions.h"

#include <subrf.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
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

struct Reference {
    float exp, cosh, sinh, half_exp;
};

Reference reference_at(float x, std::uint64_t &mpfr_calls) {
    Reference r{};
    const double xd = static_cast<double>(x);
    if (std::isnan(x)) return {x, x, x, x};
    if (!screened(std::exp(xd), r.exp)) r.exp = mpfr_reference::exp(x), ++mpfr_calls;
    if (!screened(std::cosh(xd), r.cosh)) r.cosh = mpfr_reference::cosh(x), ++mpfr_calls;
    if (!screened(std::sinh(xd), r.sinh)) r.sinh = mpfr_reference::sinh(x), ++mpfr_calls;
    if (!screened(0.5 * std::exp(xd), r.half_exp)) r.half_exp = mpfr_reference::half_exp(x), ++mpfr_calls;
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

struct Tally {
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

}  // namespace

int main(int argc, char **argv) {
    bool list_changes = false;
    unsigned threads = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--list-changes") == 0) {
            list_changes = true;
        } else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
            threads = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else {
            std::fprintf(stderr, "usage: %s [--list-changes] [--threads N]\n", argv[0]);
            return 2;
        }
    }
    if (subrf_conformance::cchshf_follows_platform()) {
        std::fprintf(stderr, "this build takes expf, coshf and sinhf from the platform "
                             "(SUBRF_HOST_LIBM): nothing of the library's own to check\n");
        return 2;
    }
    threads = subrf_conformance::sweep_threads(threads);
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
    }
    bool all_right = true;
    for (std::size_t f = 0; f < FUNCTIONS; ++f) {
        std::printf("%-10s over all 2^32 floats: %llu wrong; digest of the correct results "
                    "0x%016llX (stride 1), 0x%016llX (stride 61), 0x%016llX (stride 997)\n",
                    FUNCTION_NAMES[f], static_cast<unsigned long long>(total.wrong[f]),
                    static_cast<unsigned long long>(total.digest_1[f]),
                    static_cast<unsigned long long>(total.digest_61[f]),
                    static_cast<unsigned long long>(total.digest_997[f]));
        all_right = all_right && total.wrong[f] == 0;
    }
    for (std::size_t b = 0; b < BRANCHES; ++b) {
        std::printf("_cchshf results that differ from the platform's functions, %s: %llu\n",
                    BRANCH_NAMES[b], static_cast<unsigned long long>(total.changed[b]));
    }
    std::printf("decided by MPFR: %llu of the reference values\n",
                static_cast<unsigned long long>(total.mpfr_calls));
    std::printf("%s\n", all_right ? "every result is correctly rounded" : "FAIL");
    return all_right ? 0 : 1;
}
