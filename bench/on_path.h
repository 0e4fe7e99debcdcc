// SPDX-License-Identifier: MIT
// The benchmarks' timed loop over array calls: on one array path, or on
// the entry points' own choice.
#ifndef SUBRF_BENCH_ON_PATH_H
#define SUBRF_BENCH_ON_PATH_H

#include "array_paths.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>

// The array entry points held to `path` while the result lives; -1 leaves
// them their own choice.
inline std::optional<subrf_conformance::UsingArrayPath> hold_array_path(int path) {
    if (path < 0) return std::nullopt;
    return std::optional<subrf_conformance::UsingArrayPath>(std::in_place, path);
}

// Times call(), `elements` an iteration, on `path`.
template <class Call>
void time_on_path(benchmark::State &state, int path, std::int64_t elements, Call call) {
    const auto held = hold_array_path(path);
    for (auto _ : state) {
        call();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * elements);
}

#endif
