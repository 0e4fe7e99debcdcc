// SPDX-License-Identifier: MIT
// The subrf tool's command line, apart from its main so that the fuzzer
// can drive it: number parsing and command dispatch.
#ifndef SUBRF_CLI_H
#define SUBRF_CLI_H

#include "conformance.h"

#include <cstdio>
#include <functional>
#include <optional>

namespace subrf_cli {

// Decimal or hex-float, rounded once to the nearest float; inf and nan; or
// the bits of a float as "bits:" and one to eight hex digits. Nothing else:
// no leading space, no trailing characters, no finite value beyond the
// float range. text is NUL-terminated.
std::optional<float> parse_number(const char *text);

// Runs the conformance check with the options parsed from the command line
// and returns the exit status.
using CheckRunner = std::function<int(const subrf_conformance::CheckOptions &)>;

// Runs the command line argv[0..argc): prints results to out and refusals
// to err, and returns the exit status (0 done, 2 refused, or the check's).
// A refused command line prints nothing to out.
int run(int argc, char **argv, std::FILE *out, std::FILE *err, const CheckRunner &check);

}  // namespace subrf_cli

#endif
