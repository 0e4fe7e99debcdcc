// SPDX-License-Identifier: MIT
// A caller's own loops over _redupif and _cchshf, which GCC vectorised with
// the library's vector variants (tests/callers/vector_loops.c, built with
// -O2 -fopenmp-simd and -mavx2 or -march=x86-64-v4), per element, beside
// the array entry points
// (as this CPU chooses, and on their AVX2 path, the loop's instruction set)
// and the loops of the scalar routines over the same inputs.
#include "array_paths.h"
#include "on_path.h"

#include <subrf.h>

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

// vector_loops.c, built for AVX2 and for x86-64-v4.
extern "C" void caller_redupif_loop_avx2(std::size_t n, const float *x, float *result);
extern "C" void caller_cchshf_loop_avx2(std::size_t n, const float *x, float *cosh_x, float *sinh_x);
extern "C" void caller_redupif_loop_x86_64_v4(std::size_t n, const float *x, float *result);
extern "C" void caller_cchshf_loop_x86_64_v4(std::size_t n, const float *x, float *cosh_x, float *sinh_x);

namespace {

constexpr std::size_t ELEMENTS = 4096;

std::vector<float> uniform(float low, float high, std::uint32_t seed) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<float> d(low, high);
    std::vector<float> v(ELEMENTS);
    for (float &x : v) x = d(g);
    return v;
}

// The array entry points' AVX2 path, or -1.
int avx2_path() {
    for (const auto &p : subrf_conformance::array_paths())
        if (p.name == "avx2") return p.index;
    return -1;
}

// path: the array path to hold the entry points to, or -1 for their own choice.
template <class Call> void per_element(benchmark::State &state, Call call, int path = -1, bool avx512 = false) {
    if (!__builtin_cpu_supports("avx2") || (avx512 && !__builtin_cpu_supports("avx512f"))) {
        state.SkipWithError("this CPU lacks the loop's instruction set");
        return;
    }
    time_on_path(state, path, static_cast<std::int64_t>(ELEMENTS), call);
}

}  // namespace

void register_vector_loops() {
    static const std::vector<float> reduce_in = uniform(-100.0f, 100.0f, 81);
    static const std::vector<float> pair_in = uniform(-10.0f, 10.0f, 82);
    static std::vector<float> out(ELEMENTS);
    static std::vector<float> out2(ELEMENTS);
    const float *x = reduce_in.data();
    benchmark::RegisterBenchmark("vector_loop/redupif/caller_loop_gcc_avx2/abs<=100", [=](benchmark::State &s) {
        per_element(s, [=] { caller_redupif_loop_avx2(ELEMENTS, x, out.data()); });
    });
    benchmark::RegisterBenchmark("vector_loop/redupif/caller_loop_gcc_x86_64_v4/abs<=100", [=](benchmark::State &s) {
        per_element(s, [=] { caller_redupif_loop_x86_64_v4(ELEMENTS, x, out.data()); }, -1, true);
    });
    benchmark::RegisterBenchmark("vector_loop/redupif/array/abs<=100", [=](benchmark::State &s) {
        per_element(s, [=] { subrf_redupif_array(ELEMENTS, x, out.data()); });
    });
    benchmark::RegisterBenchmark("vector_loop/redupif/array_avx2/abs<=100", [=](benchmark::State &s) {
        per_element(s, [=] { subrf_redupif_array(ELEMENTS, x, out.data()); }, avx2_path());
    });
    benchmark::RegisterBenchmark("vector_loop/redupif/scalar_loop/abs<=100", [=](benchmark::State &s) {
        per_element(s, [=] {
            for (std::size_t i = 0; i < ELEMENTS; ++i) out[i] = _redupif(x[i]);
        });
    });
    const float *p = pair_in.data();
    benchmark::RegisterBenchmark("vector_loop/cchshf/caller_loop_gcc_avx2/abs<=10", [=](benchmark::State &s) {
        per_element(s, [=] { caller_cchshf_loop_avx2(ELEMENTS, p, out.data(), out2.data()); });
    });
    benchmark::RegisterBenchmark("vector_loop/cchshf/caller_loop_gcc_x86_64_v4/abs<=10", [=](benchmark::State &s) {
        per_element(s, [=] { caller_cchshf_loop_x86_64_v4(ELEMENTS, p, out.data(), out2.data()); }, -1, true);
    });
    benchmark::RegisterBenchmark("vector_loop/cchshf/array/abs<=10", [=](benchmark::State &s) {
        per_element(s, [=] { subrf_cchshf_array(ELEMENTS, p, out.data(), out2.data()); });
    });
    benchmark::RegisterBenchmark("vector_loop/cchshf/array_avx2/abs<=10", [=](benchmark::State &s) {
        per_element(s, [=] { subrf_cchshf_array(ELEMENTS, p, out.data(), out2.data()); }, avx2_path());
    });
    benchmark::RegisterBenchmark("vector_loop/cchshf/scalar_loop/abs<=10", [=](benchmark::State &s) {
        per_element(s, [=] {
            for (std::size_t i = 0; i < ELEMENTS; ++i) _cchshf(p[i], &out[i], &out2[i]);
        });
    });
}
