// SPDX-License-Identifier: MIT
// subrf: shows what the library computes, and checks that a build of it
// gives the specified bits.
#include "cli.h"
#include "conformance.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

// Output that did not reach its file is a failure of its own: a verdict
// lost on a full disk must not read as a pass.
constexpr int EXIT_WRITE_ERROR = 3;

int main(int argc, char **argv) {
    const int status = subrf_cli::run(argc, argv, stdout, stderr, [](subrf_conformance::CheckOptions options) {
        options.progress_bar = isatty(STDERR_FILENO) != 0;
        std::fflush(stdout);
        return subrf_conformance::run_check(stdout, options) ? EXIT_SUCCESS : EXIT_FAILURE;
    });
    errno = 0;
    const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
    const int flush_errno = errno;
    if (std::fclose(stdout) != 0 || !written) {
        const int error = flush_errno != 0 ? flush_errno : errno;
        std::fprintf(stderr, "subrf: write error: %s\n", std::strerror(error != 0 ? error : EIO));
        return EXIT_WRITE_ERROR;
    }
    return status;
}
