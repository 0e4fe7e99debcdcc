// SPDX-License-Identifier: MIT
// The vector math libraries a user with arrays would call instead of the
// array entry points: glibc's libmvec, and SLEEF where the build found it.
// Each takes arrays as the entry points do; none is bit for bit the same.
#ifndef SUBRF_BENCH_VECTOR_BASELINES_H
#define SUBRF_BENCH_VECTOR_BASELINES_H

#include <cstddef>
#include <string>
#include <vector>

namespace subrf_vector_baselines {

// cosh and sinh of x[i], or cos 2a + cosh 2b in double for z[2i] + z[2i+1] i.
using PairArray = void (*)(std::size_t n, const float *x, float *cosh_x, float *sinh_x);
using DenominatorArray = void (*)(std::size_t n, const float *z, float *result);

struct Pair {
    std::string name;
    PairArray call;
    bool runs;  // on this CPU
};

struct Denominator {
    std::string name;
    DenominatorArray call;
    bool runs;
};

std::vector<Pair> pairs();
std::vector<Denominator> denominators();
// What the build left out, and why, for the benchmark's context.
std::string left_out();

}  // namespace subrf_vector_baselines

#endif
