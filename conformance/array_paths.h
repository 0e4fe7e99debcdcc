// SPDX-License-Identifier: MIT
// The paths of the array entry points, for the tests and the check. The
// library exports these four functions, but they are not part of its
// interface: the header does not declare them, and they may change in any
// release.
#ifndef SUBRF_CONFORMANCE_ARRAY_PATHS_H
#define SUBRF_CONFORMANCE_ARRAY_PATHS_H

#include <string>
#include <vector>

extern "C" {
// The name of path `path` (0 is the loop of the scalar routine, then this
// build's vector paths, narrowest first), or null past the last.
const char *subrf_internal_array_path_name(int path);
// 1 where this CPU runs the path.
int subrf_internal_array_path_runs(int path);
// The elements the path takes at once for "redupif", "ctansf" or
// "cchshf": 1 for a loop of the scalar routine, 0 for none such.
int subrf_internal_array_path_lanes(int path, const char *routine);
// The entry points take `path` from now on (-1: choose as a first call
// does); returns the path taken until now, or -1, changing nothing, for
// a path this CPU does not run.
int subrf_internal_use_array_path(int path);
}

namespace subrf_conformance {

struct ArrayPath {
    int index;
    std::string name;
    bool runs;
};

// Every path of this build, in order.
std::vector<ArrayPath> array_paths();

// The path the entry points choose by themselves on this CPU.
ArrayPath chosen_array_path();

// While it lives, the entry points take the given path (which must run);
// then they take the one they took before.
class UsingArrayPath {
public:
    explicit UsingArrayPath(int path) : before_(subrf_internal_use_array_path(path)) {}
    ~UsingArrayPath() { subrf_internal_use_array_path(before_); }
    UsingArrayPath(const UsingArrayPath &) = delete;
    UsingArrayPath &operator=(const UsingArrayPath &) = delete;

private:
    int before_;
};

// Whether this build has the exponential's fused path and the tests can
// take it (a static library on x86-64), whatever the CPU.
bool fused_exponential_built();

// While it lives, the library's own exponential, and with it the pair's
// AVX2 and AVX-512 lanes, take the fused path (fused) or the separate one,
// where the CPU has it and a static build lets the tests choose; then the
// path taken before. taken() says whether it did.
class UsingExponentialPath {
public:
    explicit UsingExponentialPath(bool fused);
    ~UsingExponentialPath();
    UsingExponentialPath(const UsingExponentialPath &) = delete;
    UsingExponentialPath &operator=(const UsingExponentialPath &) = delete;
    bool taken() const { return taken_; }

private:
    bool taken_ = false;
    bool before_fused_ = false;
};

}  // namespace subrf_conformance

#endif
