// SPDX-License-Identifier: MIT
#include "array_paths.h"

#if SUBRF_CHECK_EACH_PATH
#include "own_functions.h"
#endif

namespace subrf_conformance {

std::vector<ArrayPath> array_paths() {
    std::vector<ArrayPath> paths;
    // The null name past the last path ends the loop. Paths this CPU cannot run are listed too,
    // with runs false.
    for (int p = 0; const char *name = subrf_internal_array_path_name(p); ++p)
        paths.push_back({p, name, subrf_internal_array_path_runs(p) != 0});
    return paths;
}

ArrayPath chosen_array_path() {
    // The choice shows only as the value a second switch returns: with path 2 held and 3 the CPU's
    // own, this call returns 2, and the next puts 2 back and returns 3.
    const int before = subrf_internal_use_array_path(-1);
    const int chosen = subrf_internal_use_array_path(before);
    return {chosen, subrf_internal_array_path_name(chosen), true};
}

#if SUBRF_CHECK_EACH_PATH
bool fused_exponential_built() { return subrf_internal::exp_path_built(subrf_internal::ExpPath::fused); }

// The path in use must be read before the body switches it, or the destructor would restore the
// wrong one.
UsingExponentialPath::UsingExponentialPath(bool fused)
    : before_fused_(subrf_internal::exp_path_taken() == subrf_internal::ExpPath::fused) {
    taken_ = subrf_internal::take_exp_path(fused ? subrf_internal::ExpPath::fused : subrf_internal::ExpPath::separate);
}

UsingExponentialPath::~UsingExponentialPath() {
    subrf_internal::take_exp_path(before_fused_ ? subrf_internal::ExpPath::fused : subrf_internal::ExpPath::separate);
}
#else
// A shared library keeps its choice to itself.
bool fused_exponential_built() { return false; }
// taken_ keeps its default false, which tells callers that no switch happened.
UsingExponentialPath::UsingExponentialPath(bool) {}
UsingExponentialPath::~UsingExponentialPath() {}
#endif

}  // namespace subrf_conformance
