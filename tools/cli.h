// SPDX-License-Identifier: MIT
// The subrf tool's command line, apart from its main so that the fuzzer
// can drive it: number parsing and command dispatch.
#ifndef SUBRF_CLI_H
#define SUBRF_CLI_H

#include "check.h"

#include <cstdio>
#include <optional>

namespace subrf_cli {

// A refused command line: its one line is on standard error.
inline constexpr int EXIT_USAGE = 2;
// Output that did not reach its file is a failure of its own: a verdict or
// a table lost on a full disk must not read as a success.
inline constexpr int EXIT_WRITE_ERROR = 3;

// Standard output as the tools write it: the same stream on every call.
// Where the platform lets a stream be built on a descriptor, it keeps the
// errno of its first write that failed, which close_standard_output
// reports: stdio drops the buffer of a write that failed, the flush after
// it succeeds, and later calls overwrite errno, so that the reason the
// system gave (ENOSPC on a full disk) would be lost.
std::FILE *standard_output();

// True where standard output is open for writing; else false with one
// line "PROGRAM: write error: REASON" on standard error. For a tool to ask
// before work whose result could not be written.
bool standard_output_writable(const char *program);

// Flushes and closes standard output: true, or false with one line
// "PROGRAM: write error: REASON" on standard error, REASON being the error
// of the first write, flush or close that failed.
bool close_standard_output(const char *program);

#ifndef _WIN32
// The descriptor a stream writes to, and the errno of its first write that
// failed (0 while none has).
struct KeptWriteError {
    int descriptor = -1;
    int error = 0;
};

// A stream that writes to kept.descriptor and closes it at fclose, keeping
// kept.error; kept outlives the stream. On a platform without such
// streams, fdopen's, which keeps no error.
std::FILE *stream_keeping_write_error(KeptWriteError &kept);
#endif

// Decimal or hex-float, rounded once to the nearest float; inf and nan; or
// the bits of a float as "bits:" and one to eight hex digits. Nothing else:
// no leading space, no trailing characters, no finite value beyond the
// float range. text is NUL-terminated.
std::optional<float> parse_number(const char *text);

// What a command line comes to: done, with its exit status (0 done, 2
// refused), or the conformance check to run, with its options.
struct CheckRequest {
    subrf_conformance::CheckOptions options;
    bool json = false;
};
struct Outcome {
    int status = 0;
    std::optional<CheckRequest> check;
};

// Runs the command line argv[0..argc): prints results to out and refusals
// to err. A refused command line prints nothing to out. The check is left
// to the caller.
Outcome run(int argc, char **argv, std::FILE *out, std::FILE *err);

}  // namespace subrf_cli

#endif
