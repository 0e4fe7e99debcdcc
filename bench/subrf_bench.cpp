// SPDX-License-Identifier: MIT
// Throughput and latency of the three routines, next to what a user would
// call instead, and of the library's own expf, coshf and sinhf next to the
// platform's, measured in the same run; and the array entry points on
// every path this CPU runs, next to the loop of the scalar routine and the
// loop of what a user would call instead. bench/ratios.py turns the
// results into ratios; no figure here is a pass or fail.
#include <subrf.h>

#include "array_paths.h"
#include "baselines.h"
#include "c_caller.h"
#include "mpfr_reference.h"
#include "on_path.h"
#include "vector_baselines.h"
#include "input_sets.h"
#include "own_functions.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>

#if __has_include(<gnu/libc-version.h>)
#include <gnu/libc-version.h>
#define SUBRF_BENCH_GLIBC 1
#endif

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t INPUTS = 4096;

// A zero the compiler cannot see through: it ties each call's argument to
// the previous result without changing it.
volatile float runtime_zero_source = 0.0f;

// The set follows from the seed alone, so runs of one build time the same inputs. The standard
// fixes the sequence of mt19937 but not the algorithm of the distribution, so another standard
// library may give other values.
std::vector<float> uniform(float lo, float hi, std::uint32_t seed) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<float> d(lo, hi);
    std::vector<float> v(INPUTS);
    for (float &x : v) x = d(g);
    return v;
}

// Uniform magnitude in (lo, hi], random sign.
std::vector<float> magnitude(float lo, float hi, std::uint32_t seed) {
    std::vector<float> v = uniform(lo, hi, seed);
    // The signs come from a generator of their own, so they do not depend on the bits that made
    // the magnitudes.
    std::mt19937 g(seed + 1);
    for (float &x : v) {
        // The distribution draws from [lo, hi), so a draw equal to lo is moved to hi: with lo =
        // 0.5 it would belong to the other branch of _cchshf. This has to come before the sign,
        // since a negative x would pass the test as well.
        if (x <= lo) x = hi;
        if (g() & 1) x = -x;
    }
    return v;
}

using namespace subrf_baselines;

// These three give the library's routines the plain function types that the loops below take as
// template arguments.
float reduce(float x) { return _redupif(x); }
float series(std::complex<float> z) { return _ctansf(z); }
void pair(float x, float *c, float *s) { _cchshf(x, c, s); }

// Each benchmark of the library's own functions runs on the path it names;
// the process's own is restored after it.
class OnPath {
public:
    // saved_ is initialised before the body runs, so it holds the path that was in use before the
    // switch.
    explicit OnPath(subrf_internal::ExpPath path) : saved_(subrf_internal::exp_path_taken()) {
        subrf_internal::take_exp_path(path);
    }
    ~OnPath() { subrf_internal::take_exp_path(saved_); }
    // A copy would restore the path a second time, at the end of its own life.
    OnPath(const OnPath &) = delete;
    OnPath &operator=(const OnPath &) = delete;

private:
    subrf_internal::ExpPath saved_;
};

template <float (*F)(float)>
void throughput(benchmark::State &state, const std::vector<float> &in) {
    // No call waits for the result of the one before, so the CPU can overlap them. DoNotOptimize
    // makes each result count as used, without which a call could be dropped.
    for (auto _ : state) {
        for (float x : in) benchmark::DoNotOptimize(F(x));
    }
    // One iteration is a pass over the whole set, so 10 iterations over 4096 inputs count as 40960
    // items and the rate is per element.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.size()));
}

template <float (*F)(float)>
void latency(benchmark::State &state, const std::vector<float> &in) {
    // Read once, outside the timed loop, so that the volatile load is not part of each call's
    // time.
    const float zero = runtime_zero_source;
    float r = 0.0f;
    for (auto _ : state) {
        // For a finite r the added term is a zero, so x keeps its value but cannot be formed
        // before the previous call ends. An infinite or NaN r would turn this and all later
        // arguments into NaN, so the sets used here must give finite results.
        for (float x : in) r = F(x + r * zero);
    }
    // One use at the end is enough, as each result feeds the next call.
    benchmark::DoNotOptimize(r);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.size()));
}

template <float (*F)(std::complex<float>)>
void throughput_complex(benchmark::State &state, const std::vector<std::complex<float>> &in) {
    for (auto _ : state) {
        for (auto z : in) benchmark::DoNotOptimize(F(z));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.size()));
}

template <float (*F)(std::complex<float>)>
void latency_complex(benchmark::State &state, const std::vector<std::complex<float>> &in) {
    const float zero = runtime_zero_source;
    float r = 0.0f;
    for (auto _ : state) {
        // The chain runs through the real part. Work on the imaginary part alone may start before
        // the previous call is done.
        for (auto z : in) r = F(std::complex<float>(z.real() + r * zero, z.imag()));
    }
    benchmark::DoNotOptimize(r);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.size()));
}

template <void (*F)(float, float *, float *)>
void throughput_pair(benchmark::State &state, const std::vector<float> &in) {
    for (auto _ : state) {
        for (float x : in) {
            float c, s;
            F(x, &c, &s);
            // Both outputs are marked as used, so that neither half of the work can be dropped.
            benchmark::DoNotOptimize(c);
            benchmark::DoNotOptimize(s);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.size()));
}

template <void (*F)(float, float *, float *)>
void latency_pair(benchmark::State &state, const std::vector<float> &in) {
    const float zero = runtime_zero_source;
    float c = 0.0f, s = 0.0f;
    for (auto _ : state) {
        // The sum makes the next call wait for the later of the two outputs. The argument is
        // computed before the call, so F may then overwrite c and s.
        for (float x : in) F(x + (c + s) * zero, &c, &s);
    }
    benchmark::DoNotOptimize(c);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.size()));
}

// The C++ overload in the shape of the C caller's loops (c_caller.c), so
// that the two differ only in the type passed.
[[gnu::noinline]] void cxx_throughput(std::size_t n, const float *z, float *result) {
    for (std::size_t i = 0; i < n; ++i) result[i] = _ctansf(std::complex<float>(z[2 * i], z[2 * i + 1]));
}

[[gnu::noinline]] float cxx_latency(std::size_t n, const float *z, float zero) {
    float r = 0.0f;
    for (std::size_t i = 0; i < n; ++i) r = _ctansf(std::complex<float>(z[2 * i] + r * zero, z[2 * i + 1]));
    return r;
}

template <void (*F)(std::size_t, const float *, float *)>
void throughput_parts(benchmark::State &state, const std::vector<std::complex<float>> &in) {
    std::vector<float> out(in.size());
    for (auto _ : state) {
        F(in.size(), reinterpret_cast<const float *>(in.data()), out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.size()));
}

template <float (*F)(std::size_t, const float *, float)>
void latency_parts(benchmark::State &state, const std::vector<std::complex<float>> &in) {
    const float zero = runtime_zero_source;
    for (auto _ : state) benchmark::DoNotOptimize(F(in.size(), reinterpret_cast<const float *>(in.data()), zero));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.size()));
}

std::vector<std::complex<float>> near_poles(std::uint32_t seed) {
    // With a within 0.07 of pi/2, 2a lies within about 0.14 of pi, an odd multiple, and |2b| is at
    // most 0.6. The reduced arguments are small and the series is short.
    const auto a = uniform(-0.07f, 0.07f, seed);
    // With a's own seed, b would be a times a constant and the points would lie on one line.
    const auto b = uniform(-0.3f, 0.3f, seed + 2);
    std::vector<std::complex<float>> z(INPUTS);
    for (std::size_t i = 0; i < INPUTS; ++i)
        z[i] = {static_cast<float>(PI_DOUBLE / 2) + a[i], b[i]};
    return z;
}

std::vector<std::complex<float>> away_from_poles(std::uint32_t seed) {
    // |2a| stays below 1.2, so it reduces to itself with multiple 0, while |2b| reaches 4 and
    // lengthens the series.
    const auto a = uniform(-0.6f, 0.6f, seed);
    const auto b = uniform(-2.0f, 2.0f, seed + 2);
    std::vector<std::complex<float>> z(INPUTS);
    for (std::size_t i = 0; i < INPUTS; ++i) z[i] = {a[i], b[i]};
    return z;
}

// The arrays: 4096 elements a call, on one path (from the hook), or a
// loop of a user's alternative over the same elements.
template <class Call>
void array_loop(benchmark::State &state, int path, Call call) {
    if (path >= 0 && !subrf_internal_array_path_runs(path)) {
        state.SkipWithError("this CPU does not run the path");
        return;
    }
    time_on_path(state, path, static_cast<std::int64_t>(INPUTS), call);
}

// The passes _ctansf's series takes at z, by the routine's own steps; its
// sum must be the routine's result, or the model is wrong and the program
// stops. Only the measure of idle lanes uses it.
int series_passes(std::complex<float> z) {
    // Signs do not matter below, since x and y enter only as squares.
    float x = _redupif(std::fabs(z.real() + z.real()));
    const float y = std::fabs(z.imag() + z.imag());
    const float X = x * x;
    const float Y = y * y;
    // The sum tends to cosh y - cos x. The constant terms 1 and -1 cancel, so it starts at 0, and
    // the first term added is (Y + X)/2!. For an odd multiple cos x is -cos 2a, which gives cosh
    // 2b + cos 2a.
    float xp = 1.0f, yp = 1.0f, fact = 1.0f, k = 0.0f, sum = 0.0f;
    int pass = 1;
    for (;; ++pass) {
        // Each pass adds two terms. In the first pass k goes to 2 and fact to 2, then k to 4 and
        // fact to 24; the second pass divides by 6! and 8!.
        k = k + 1.0f; fact = fact * k; k = k + 1.0f; fact = fact * k;
        xp = xp * X; yp = yp * Y;
        sum = sum + (yp + xp) / fact;
        // The ninth pass ends after its first half, where fact is 34!, about 2.95e38 and still a
        // finite float. The second half would need 36!, which overflows.
        if (pass == 9) break;
        k = k + 1.0f; fact = fact * k; k = k + 1.0f; fact = fact * k;
        xp = xp * X; yp = yp * Y;
        sum = sum + (yp - xp) / fact;
        // The test takes the powers added, not the difference just used: where |x| is near y the
        // difference almost cancels and would end the sum too soon.
        if (!subrf_internal::series_continues((yp + xp) / fact, sum)) break;
    }
    // Compared as bits, so +0 and -0 differ. NaN is matched by class, because it equals nothing
    // and its bits may vary.
    const float want = _ctansf(z);
    if (!(std::bit_cast<std::uint32_t>(sum) == std::bit_cast<std::uint32_t>(want) ||
          (std::isnan(sum) && std::isnan(want)))) {
        std::fprintf(stderr, "series_passes: the model's sum differs from _ctansf\n");
        std::abort();
    }
    // The half pass at the end of the nine counts as a whole one.
    return pass;
}

// The fraction of lane passes that a block of `lanes` consecutive
// elements spends on lanes already done: each block runs as many passes
// as its slowest lane.
double idle_lanes(const std::vector<std::complex<float>> &z, std::size_t lanes) {
    // With four lanes taking 3, 4, 4 and 7 passes, busy grows by 18 and run by 4 * 7 = 28, so
    // 10/28 or about 0.36 is idle. One lane gives 0. The lane count must be at least 1 for the
    // loop to advance.
    double busy = 0.0;
    double run = 0.0;
    for (std::size_t i = 0; i < z.size(); i += lanes) {
        int slowest = 0;
        for (std::size_t j = i; j < std::min(z.size(), i + lanes); ++j) {
            const int passes = series_passes(z[j]);
            busy += passes;
            slowest = std::max(slowest, passes);
        }
        // A short last block still counts all its lanes. There is none when the lane count divides
        // 4096.
        run += static_cast<double>(lanes) * slowest;
    }
    return 1.0 - busy / run;
}

std::vector<float> wide_mix_reduce(std::uint32_t seed) {
    // Magnitudes from 2^-10 to 2^30, every binade alike, random signs.
    std::mt19937 g(seed);
    // The exponent is drawn, not the value, so each of the 40 binades gets about 102 of the 4096
    // inputs. Uniform values up to 2^30 would put half of them in the top binade.
    std::uniform_real_distribution<float> exponent(-10.0f, 30.0f);
    std::vector<float> v(INPUTS);
    for (float &x : v) x = std::exp2(exponent(g)) * ((g() & 1) ? -1.0f : 1.0f);
    return v;
}

std::vector<std::complex<float>> uniform_complex(float a_max, float b_max, std::uint32_t seed) {
    // The points fill a rectangle. The mixed set keeps |b| within 6.79, just under the 6.796 where
    // the powers of 2b overflow.
    const auto a = uniform(-a_max, a_max, seed);
    const auto b = uniform(-b_max, b_max, seed + 2);
    std::vector<std::complex<float>> z(INPUTS);
    for (std::size_t i = 0; i < INPUTS; ++i) z[i] = {a[i], b[i]};
    return z;
}

// The lambdas registered here run later, from main, and hold plain pointers into these sets. The
// sets are static so that they still exist then.
void register_arrays() {
    struct Range {
        const char *name;
        std::vector<float> in;
    };
    struct ComplexRange {
        const char *name;
        std::vector<std::complex<float>> in;
    };
    static const Range reduce_sets[] = {
        {"abs<=4", magnitude(0.0f, 4.0f, 51)},
        {"abs<=100", magnitude(0.0f, 100.0f, 52)},
        {"wide_mix", wide_mix_reduce(53)},
    };
    // Near the poles; the uniform square; and a mix over |a| <= 100 and
    // the whole finite range of |b|.
    static const ComplexRange series_sets[] = {
        {"near_poles", near_poles(61)},
        {"abs<=2", uniform_complex(2.0f, 2.0f, 62)},
        {"wide_mix", uniform_complex(100.0f, 6.79f, 63)},
    };
    static const Range pair_sets[] = {
        {"abs<=0.5", magnitude(0.0f, 0.5f, 71)},
        {"0.5<abs<=10", magnitude(0.5f, 10.0f, 72)},
        {"wide_mix", magnitude(0.0f, 90.0f, 73)},
    };
    // Shared by the array benchmarks, which write them and do not read them back. Being static,
    // they are used by the lambdas without a capture.
    static std::vector<float> out(INPUTS);
    static std::vector<float> out2(INPUTS);
    // This lists paths the CPU does not run as well; array_loop then reports those as skipped.
    const auto paths = subrf_conformance::array_paths();

    for (const Range &r : reduce_sets) {
        const float *x = r.in.data();
        const std::string set = r.name;
        for (const auto &p : paths)
            benchmark::RegisterBenchmark(("array/redupif/" + p.name + "/" + set).c_str(), [=](benchmark::State &s) {
                array_loop(s, p.index, [=] { subrf_redupif_array(INPUTS, x, out.data()); });
            });
        benchmark::RegisterBenchmark(("array/redupif/remainderf/" + set).c_str(), [=](benchmark::State &s) {
            array_loop(s, -1, [=] {
                for (std::size_t i = 0; i < INPUTS; ++i) out[i] = remainder_by_pi(x[i]);
            });
        });
    }
    for (const ComplexRange &r : series_sets) {
        const std::complex<float> *z = r.in.data();
        const std::string set = r.name;
        for (const auto &p : paths) {
            // Worked out at registration, so it costs no timed pass. It also compares the series
            // model with _ctansf on each element of the set.
            const double idle = idle_lanes(r.in, static_cast<std::size_t>(subrf_internal_array_path_lanes(p.index, "ctansf")));
            benchmark::RegisterBenchmark(("array/ctansf/" + p.name + "/" + set).c_str(), [=](benchmark::State &s) {
                // The standard lays std::complex<float> out as real part then imaginary part,
                // which allows this cast. The length counts complex elements, not floats.
                array_loop(s, p.index, [=] { subrf_ctansf_array(INPUTS, reinterpret_cast<const float *>(z), out.data()); });
                s.counters["idle_lanes"] = idle;
            });
        }
        benchmark::RegisterBenchmark(("array/ctansf/cos_cosh_double/" + set).c_str(), [=](benchmark::State &s) {
            array_loop(s, -1, [=] {
                for (std::size_t i = 0; i < INPUTS; ++i) out[i] = tan_denominator_in_double(z[i]);
            });
        });
    }
    for (const Range &r : pair_sets) {
        const float *x = r.in.data();
        const std::string set = r.name;
        for (const auto &p : paths)
            benchmark::RegisterBenchmark(("array/cchshf/" + p.name + "/" + set).c_str(), [=](benchmark::State &s) {
                array_loop(s, p.index, [=] { subrf_cchshf_array(INPUTS, x, out.data(), out2.data()); });
            });
        benchmark::RegisterBenchmark(("array/cchshf/coshf+sinhf/" + set).c_str(), [=](benchmark::State &s) {
            array_loop(s, -1, [=] {
                for (std::size_t i = 0; i < INPUTS; ++i) cosh_and_sinh_apart(x[i], &out[i], &out2[i]);
            });
        });
    }
}

// Against the vector libraries: per element, sets P (near the poles), U
// (uniform) and W (a wide mix), each over 1M fresh inputs, streamed from
// memory, and over 4096 inputs reshuffled before every call, so that no
// branch predictor learns them. The largest error of each alternative on
// the set's first 4096 inputs, against MPFR, is the counter max_ulps.
constexpr std::size_t FRESH = std::size_t{1} << 20;


double pair_error(float x, float c, float s) {
    auto one = [x](float computed, bool of_sinh) {
        const float want = of_sinh ? mpfr_reference::sinh(x) : mpfr_reference::cosh(x);
        if (!std::isfinite(computed) || !std::isfinite(want))
            return computed == want ? 0.0 : std::numeric_limits<double>::infinity();
        return of_sinh ? mpfr_reference::sinh_error_ulps(x, computed) : mpfr_reference::cosh_error_ulps(x, computed);
    };
    return std::max(one(c, false), one(s, true));
}

// Times one call over n elements: over the fresh set, a window of n
// that moves through it; over the small set, after a reshuffle outside
// the timing.
// An alternative by name: an array path of the library (its index), or
// something else (-1), and one call over INPUTS elements.
template <class Element>
struct Alternative {
    std::string name;
    int path;
    std::function<void(const Element *)> call;
};

template <class Element, class Call>
void vector_loop(benchmark::State &state, int path, std::vector<Element> &fresh, std::vector<Element> &small,
                 bool reshuffle, Call call) {
    // The path is taken once: asking the CPU what it runs (cpuid) costs
    // tens of microseconds in a virtual machine.
    const auto held = hold_array_path(path);
    std::mt19937 g(99);
    std::size_t at = 0;
    for (auto _ : state) {
        const Element *in;
        if (reshuffle) {
            state.PauseTiming();
            std::shuffle(small.begin(), small.end(), g);
            state.ResumeTiming();
            in = small.data();
        } else {
            in = fresh.data() + at;
            at = (at + INPUTS) % fresh.size();
        }
        call(in);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(INPUTS));
}

void register_vector_sets() {
    static std::vector<float> out(INPUTS);
    static std::vector<float> out2(INPUTS);
    const auto paths = subrf_conformance::array_paths();
    for (char set : {'P', 'U', 'W'}) {
        // Each set's inputs from seeds of their own, the set's letter among them.
        const std::uint32_t letter = static_cast<unsigned char>(set);
        // _ctansf and cos 2a + cosh 2b.
        auto *fresh = new std::vector<std::complex<float>>(tangent_set(set, FRESH, 81 + letter));
        auto *small = new std::vector<std::complex<float>>(tangent_set(set, INPUTS, 91 + letter));
        std::vector<Alternative<std::complex<float>>> tangent;
        for (const auto &p : paths) {
            if (!p.runs) continue;
            tangent.push_back({p.name == "scalar" ? "scalar_loop" : p.name, p.index, [](const std::complex<float> *z) {
                subrf_ctansf_array(INPUTS, reinterpret_cast<const float *>(z), out.data());
            }});
        }
        for (const auto &d : subrf_vector_baselines::denominators()) {
            if (!d.runs) continue;
            tangent.push_back({d.name, -1, [call = d.call](const std::complex<float> *z) {
                call(INPUTS, reinterpret_cast<const float *>(z), out.data());
            }});
        }
        tangent.push_back({"glibc_loop", -1, [](const std::complex<float> *z) {
            for (std::size_t i = 0; i < INPUTS; ++i) out[i] = tan_denominator_in_double(z[i]);
        }});
        for (const auto &[name, path, call] : tangent) {
            {
                const auto held = hold_array_path(path);
                call(small->data());
            }
            // The series' own function for the library's paths, the
            // denominator for the formulas in double.
            const bool series = path >= 0;
            double worst = 0.0;
            for (std::size_t i = 0; i < INPUTS; ++i) {
                const float a = (*small)[i].real();
                const float b = (*small)[i].imag();
                bool odd;
                worst = std::max(worst, series ? mpfr_reference::ctansf_error_ulps(a, b, out[i], &odd)
                                               : mpfr_reference::tangent_denominator_error_ulps(a, b, out[i]));
            }
            for (bool reshuffle : {false, true}) {
                const std::string n = "vector/ctansf/" + name + "/" + set + (reshuffle ? "/reshuffled" : "/fresh");
                benchmark::RegisterBenchmark(n.c_str(), [=, path = path, call = call](benchmark::State &s) {
                    vector_loop(s, path, *fresh, *small, reshuffle, call);
                    s.counters["max_ulps"] = worst;
                });
            }
        }
        // _cchshf and cosh, sinh apart.
        auto *pfresh = new std::vector<float>(pair_set(set, FRESH, 181 + letter));
        auto *psmall = new std::vector<float>(pair_set(set, INPUTS, 191 + letter));
        std::vector<Alternative<float>> pair;
        for (const auto &p : paths) {
            if (!p.runs) continue;
            pair.push_back({p.name == "scalar" ? "scalar_loop" : p.name, p.index, [](const float *x) {
                subrf_cchshf_array(INPUTS, x, out.data(), out2.data());
            }});
        }
        for (const auto &v : subrf_vector_baselines::pairs()) {
            if (!v.runs) continue;
            pair.push_back({v.name, -1, [call = v.call](const float *x) { call(INPUTS, x, out.data(), out2.data()); }});
        }
        pair.push_back({"glibc_loop", -1, [](const float *x) {
            for (std::size_t i = 0; i < INPUTS; ++i) cosh_and_sinh_apart(x[i], &out[i], &out2[i]);
        }});
        for (const auto &[name, path, call] : pair) {
            {
                const auto held = hold_array_path(path);
                call(psmall->data());
            }
            double worst = 0.0;
            for (std::size_t i = 0; i < INPUTS; ++i) worst = std::max(worst, pair_error((*psmall)[i], out[i], out2[i]));
            for (bool reshuffle : {false, true}) {
                const std::string n = "vector/cchshf/" + name + "/" + set + (reshuffle ? "/reshuffled" : "/fresh");
                benchmark::RegisterBenchmark(n.c_str(), [=, path = path, call = call](benchmark::State &s) {
                    vector_loop(s, path, *pfresh, *psmall, reshuffle, call);
                    s.counters["max_ulps"] = worst;
                });
            }
        }
    }
}

void register_all() {
    struct Range {
        const char *name;
        std::vector<float> in;
    };
    static const Range reduce_ranges[] = {
        {"abs<=100", magnitude(0.0f, 100.0f, 11)},
        {"abs<=1e4", magnitude(0.0f, 1e4f, 12)},
    };
    for (const Range &r : reduce_ranges) {
        const auto &in = r.in;
        const std::string n = r.name;
        benchmark::RegisterBenchmark(("throughput/redupif/" + n).c_str(), throughput<reduce>, in);
        benchmark::RegisterBenchmark(("throughput/remainderf/" + n).c_str(), throughput<remainder_by_pi>, in);
        benchmark::RegisterBenchmark(("throughput/nearbyint_double/" + n).c_str(), throughput<nearbyint_in_double>, in);
        benchmark::RegisterBenchmark(("latency/redupif/" + n).c_str(), latency<reduce>, in);
        benchmark::RegisterBenchmark(("latency/remainderf/" + n).c_str(), latency<remainder_by_pi>, in);
        benchmark::RegisterBenchmark(("latency/nearbyint_double/" + n).c_str(), latency<nearbyint_in_double>, in);
    }
    struct ComplexRange {
        const char *name;
        std::vector<std::complex<float>> in;
    };
    static const ComplexRange series_ranges[] = {
        {"near_poles", near_poles(21)},
        {"away_from_poles", away_from_poles(22)},
    };
    for (const ComplexRange &r : series_ranges) {
        const auto &in = r.in;
        const std::string n = r.name;
        benchmark::RegisterBenchmark(("throughput/ctansf/" + n).c_str(), throughput_complex<series>, in);
        benchmark::RegisterBenchmark(("throughput/cos_cosh_double/" + n).c_str(), throughput_complex<tan_denominator_in_double>, in);
        benchmark::RegisterBenchmark(("latency/ctansf/" + n).c_str(), latency_complex<series>, in);
        benchmark::RegisterBenchmark(("latency/cos_cosh_double/" + n).c_str(), latency_complex<tan_denominator_in_double>, in);
        benchmark::RegisterBenchmark(("throughput/ctansf_cxx/" + n).c_str(), throughput_parts<cxx_throughput>, in);
        benchmark::RegisterBenchmark(("throughput/ctansf_c/" + n).c_str(), throughput_parts<subrf_bench_c_throughput>, in);
        benchmark::RegisterBenchmark(("latency/ctansf_cxx/" + n).c_str(), latency_parts<cxx_latency>, in);
        benchmark::RegisterBenchmark(("latency/ctansf_c/" + n).c_str(), latency_parts<subrf_bench_c_latency>, in);
    }
    // The library's own functions against the platform's, on the ranges
    // _cchshf takes them on, and the other side of 0.5 for the pair.
    static const Range function_ranges[] = {
        {"abs<=0.5", magnitude(0.0f, 0.5f, 41)},
        {"0.5<abs<=80", magnitude(0.5f, 80.0f, 42)},
    };
    // Each path the CPU has: "expf" on the fused one, "expf_separate" on
    // the other, and so on.
    struct OnEachPath {
        subrf_internal::ExpPath path;
        const char *suffix;
    };
    static const OnEachPath paths[] = {{subrf_internal::ExpPath::fused, ""},
                                       {subrf_internal::ExpPath::separate, "_separate"}};
    for (const Range &r : function_ranges) {
        const auto &in = r.in;
        const std::string n = r.name;
        for (const OnEachPath &p : paths) {
            if (!subrf_internal::exp_path_available(p.path)) continue;
            const std::string s = p.suffix;
            using Loop = void (*)(benchmark::State &, const std::vector<float> &);
            auto reg = [&in, path = p.path](const std::string &name, Loop loop) {
                benchmark::RegisterBenchmark(
                    name.c_str(),
                    [path, loop](benchmark::State &state, const std::vector<float> &v) {
                        const OnPath on(path);
                        loop(state, v);
                    },
                    in);
            };
            reg("throughput/expf" + s + "/" + n, throughput<subrf_internal::_expf>);
            reg("latency/expf" + s + "/" + n, latency<subrf_internal::_expf>);
            reg("throughput/coshf" + s + "/" + n, throughput<subrf_internal::_coshf>);
            reg("latency/coshf" + s + "/" + n, latency<subrf_internal::_coshf>);
            reg("throughput/sinhf" + s + "/" + n, throughput<subrf_internal::_sinhf>);
            reg("latency/sinhf" + s + "/" + n, latency<subrf_internal::_sinhf>);
        }
        benchmark::RegisterBenchmark(("throughput/libm_expf/" + n).c_str(), throughput<platform_expf>, in);
        benchmark::RegisterBenchmark(("latency/libm_expf/" + n).c_str(), latency<platform_expf>, in);
        benchmark::RegisterBenchmark(("throughput/libm_coshf/" + n).c_str(), throughput<platform_coshf>, in);
        benchmark::RegisterBenchmark(("latency/libm_coshf/" + n).c_str(), latency<platform_coshf>, in);
        benchmark::RegisterBenchmark(("throughput/libm_sinhf/" + n).c_str(), throughput<platform_sinhf>, in);
        benchmark::RegisterBenchmark(("latency/libm_sinhf/" + n).c_str(), latency<platform_sinhf>, in);
    }
    static const Range pair_ranges[] = {
        {"abs<=0.5", magnitude(0.0f, 0.5f, 31)},
        {"0.5<abs<=10", magnitude(0.5f, 10.0f, 32)},
    };
    for (const Range &r : pair_ranges) {
        const auto &in = r.in;
        const std::string n = r.name;
        benchmark::RegisterBenchmark(("throughput/cchshf/" + n).c_str(), throughput_pair<pair>, in);
        benchmark::RegisterBenchmark(("throughput/coshf+sinhf/" + n).c_str(), throughput_pair<cosh_and_sinh_apart>, in);
        benchmark::RegisterBenchmark(("latency/cchshf/" + n).c_str(), latency_pair<pair>, in);
        benchmark::RegisterBenchmark(("latency/coshf+sinhf/" + n).c_str(), latency_pair<cosh_and_sinh_apart>, in);
        benchmark::RegisterBenchmark(("throughput/bare_formula/" + n).c_str(), throughput_pair<bare_formula>, in);
        benchmark::RegisterBenchmark(("latency/bare_formula/" + n).c_str(), latency_pair<bare_formula>, in);
    }
}

// What the ratios depend on besides the CPU, for bench/ratios.py to print.
std::string compiler_text() {
#if defined(__clang__)
    // Tested before GCC because clang defines __GNUC__ as well.
    return "clang " __clang_version__;
#elif defined(__GNUC__)
    return "GCC " __VERSION__;
#else
    return "unknown compiler";
#endif
}

std::string c_library_text() {
#if SUBRF_BENCH_GLIBC
    // This asks the library that is loaded, which may be newer than the headers of the build.
    return std::string("glibc ") + gnu_get_libc_version();
#else
    return "unknown C library";
#endif
}

}  // namespace

#if SUBRF_BENCH_VECTOR_LOOPS
void register_vector_loops();  // vector_loops_bench.cpp
#endif

int main(int argc, char **argv) {
    benchmark::AddCustomContext("compiler", compiler_text());
    benchmark::AddCustomContext("c_library", c_library_text());
    benchmark::AddCustomContext("exp_path", subrf_internal::exp_path_taken() == subrf_internal::ExpPath::fused
                                                ? "fused multiply-adds"
                                                : "separate operations");
    if (!subrf_vector_baselines::left_out().empty())
        benchmark::AddCustomContext("left_out", subrf_vector_baselines::left_out());
    register_all();
    register_arrays();
    register_vector_sets();
#if SUBRF_BENCH_VECTOR_LOOPS
    register_vector_loops();
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
