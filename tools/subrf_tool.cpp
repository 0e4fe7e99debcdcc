// SPDX-License-Identifier: MIT
// subrf: shows what the library computes, and checks that a build of it
// gives the specified bits.
#include "cli.h"
#include "check.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// What the JSON report says of this build.
const subrf_conformance::BuildDescription BUILD{SUBRF_VERSION_TEXT, SUBRF_COMPILER_TEXT, SUBRF_TARGET_TEXT};

int run_check(std::FILE *out, const subrf_cli::CheckRequest &request) {
    subrf_conformance::CheckOptions options = request.options;
    if (isatty(STDERR_FILENO) != 0) options.progress = stderr;
    subrf_conformance::CheckReport report = subrf_conformance::run_check_cases();
    if (request.json) {
        subrf_conformance::run_check_sweeps(report, options);
        subrf_conformance::print_check_json(out, report, BUILD);
    } else {
        // The cases' findings take a moment and the sweeps minutes: show
        // the findings before the sweeps' bars.
        subrf_conformance::print_check_cases(out, report);
        std::fflush(out);
        subrf_conformance::run_check_sweeps(report, options);
        subrf_conformance::print_check_sweeps(out, report);
    }
    return report.pass ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

int main(int argc, char **argv) {
    std::FILE *out = subrf_cli::standard_output();
    const subrf_cli::Outcome outcome = subrf_cli::run(argc, argv, out, stderr);
    // A refused command line wrote nothing to standard output, and its
    // status says what went wrong, closed output or not.
    if (!outcome.check && outcome.status == subrf_cli::EXIT_USAGE) return outcome.status;
    // The check takes minutes: output that could not take its verdict is
    // told before them, not after.
    if (outcome.check && !subrf_cli::standard_output_writable("subrf")) return subrf_cli::EXIT_WRITE_ERROR;
    const int status = outcome.check ? run_check(out, *outcome.check) : outcome.status;
    return subrf_cli::close_standard_output("subrf") ? status : subrf_cli::EXIT_WRITE_ERROR;
}
