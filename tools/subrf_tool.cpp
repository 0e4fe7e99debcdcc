// SPDX-License-Identifier: MIT
// subrf: shows what the library computes, and checks that a build of it
// gives the specified bits.
#include "cli.h"
#include "conformance.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char **argv) {
    return subrf_cli::run(argc, argv, stdout, stderr, [](subrf_conformance::CheckOptions options) {
        options.progress_bar = isatty(STDERR_FILENO) != 0;
        std::fflush(stdout);
        return subrf_conformance::run_check(stdout, options) ? EXIT_SUCCESS : EXIT_FAILURE;
    });
}
