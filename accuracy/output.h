// SPDX-License-Identifier: MIT
// Where subrf_accuracy writes: standard output, or a file written beside
// its target and renamed onto it only when whole, so that a full disk or a
// failed run leaves the target as it was. That file, TARGET.partial-PID,
// is removed on SIGINT, SIGTERM and SIGHUP too; one that a run killed
// outright left behind is removed by the next run that writes the target.
#ifndef SUBRF_ACCURACY_OUTPUT_H
#define SUBRF_ACCURACY_OUTPUT_H

#include "cli.h"

#include <cstdio>
#include <optional>
#include <string>

namespace subrf_accuracy {

// Why a target cannot be written to at all (it is not a regular file:
// a directory, a device such as /dev/full), or nothing.
std::optional<std::string> unusable_target(const std::string &target);

class Output {
public:
    // An empty target is standard output.
    explicit Output(std::string target) : target_(std::move(target)) {}
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;
    ~Output();

    // Opens the output before the work: a closed standard output, or a
    // directory that takes no file, fails now rather than after hours.
    // Removes the target's stale temporaries first. On failure, one line on
    // standard error.
    bool open();
    std::FILE *file() const { return file_; }

    // Ends the output of a mode that returned status: the file renamed
    // onto its target when status is 0 and every byte was written, else
    // removed. Returns status, or EXIT_WRITE_ERROR (with one line on
    // standard error) where the output was not written whole.
    int finish(int status);

private:
    bool fail(const std::string &what, int error);
    // Closes the temporary's stream, if open.
    void close_file();
    // Removes the temporary, if made.
    void remove_temporary();
    // Flushes, syncs and closes the temporary: 0, or the errno of the
    // first write, flush, sync or close that failed.
    int close_written();

    std::string target_;
    std::string temporary_;
    std::FILE *file_ = nullptr;
    // The temporary's descriptor, for fsync, and the errno of its first
    // write that failed.
    subrf_cli::KeptWriteError kept_;
};

}  // namespace subrf_accuracy

#endif
