// SPDX-License-Identifier: MIT
#include "array_paths.h"

namespace subrf_conformance {

std::vector<ArrayPath> array_paths() {
    std::vector<ArrayPath> paths;
    // The null name ends the loop, so the paths number from 0 without gaps.
    for (int p = 0; const char *name = subrf_internal_array_path_name(p); ++p)
        paths.push_back({p, name, subrf_internal_array_path_runs(p) != 0});
    return paths;
}

ArrayPath chosen_array_path() {
    // Asking for -1 makes a fresh choice and returns the old path; restoring that returns the
    // choice.
    const int before = subrf_internal_use_array_path(-1);
    const int chosen = subrf_internal_use_array_path(before);
    return {chosen, subrf_internal_array_path_name(chosen), true};
}

}  // namespace subrf_conformance
