// SPDX-License-Identifier: MIT
// Standard output for the tools, and how its write errors are told.

#include "cli.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace subrf_cli {
namespace {

// Standard output's descriptor and the errno of its first write that
// failed, and its stream.
#ifndef _WIN32
KeptWriteError standard_output_kept{STDOUT_FILENO, 0};
#endif
std::FILE *standard_output_stream = nullptr;

void report_write_error(const char *program, int error) {
    std::fprintf(stderr, "%s: write error: %s\n", program, std::strerror(error != 0 ? error : EIO));
}

#ifdef __GLIBC__
// Writes all of data, or keeps why it could not. A short count tells stdio
// that the write failed.
ssize_t write_keeping_error(void *cookie, const char *data, std::size_t size) {
    auto *kept = static_cast<KeptWriteError *>(cookie);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = write(kept->descriptor, data + done, size - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written != 0 && errno == EINTR) {
            continue;
        } else {
            if (kept->error == 0) kept->error = written == 0 ? EIO : errno;
            break;
        }
    }
    return static_cast<ssize_t>(done);
}

int close_kept_descriptor(void *cookie) { return close(static_cast<const KeptWriteError *>(cookie)->descriptor); }
#endif

}  // namespace

#ifndef _WIN32
std::FILE *stream_keeping_write_error(KeptWriteError &kept) {
    kept.error = 0;
#ifdef __GLIBC__
    return fopencookie(&kept, "w", {nullptr, write_keeping_error, nullptr, close_kept_descriptor});
#else
    return fdopen(kept.descriptor, "w");
#endif
}
#endif

std::FILE *standard_output() {
#ifdef __GLIBC__
    if (standard_output_stream == nullptr) {
        standard_output_stream = stream_keeping_write_error(standard_output_kept);
        // Buffered as stdio buffers standard output: by lines on a terminal.
        if (standard_output_stream != nullptr && isatty(STDOUT_FILENO) != 0)
            std::setvbuf(standard_output_stream, nullptr, _IOLBF, BUFSIZ);
    }
#endif
    if (standard_output_stream == nullptr) standard_output_stream = stdout;
    return standard_output_stream;
}

bool standard_output_writable(const char *program) {
#ifdef _WIN32
    struct stat status {};
    const int error = fstat(1, &status) == 0 ? 0 : errno;
#else
    // Closed (>&-), or open for reading only (1</dev/null): no write will do.
    const int flags = fcntl(STDOUT_FILENO, F_GETFL);
    const int error = flags == -1 ? errno : (flags & O_ACCMODE) == O_RDONLY ? EBADF : 0;
#endif
    if (error == 0) return true;
    report_write_error(program, error);
    return false;
}

bool close_standard_output(const char *program) {
    std::FILE *out = standard_output();
    errno = 0;
    const bool flushed = std::fflush(out) == 0 && !std::ferror(out);
#ifdef _WIN32
    int error = flushed ? 0 : errno;
#else
    int error = standard_output_kept.error != 0 ? standard_output_kept.error : flushed ? 0 : errno;
#endif
    const bool closed = std::fclose(out) == 0;
    if (!closed && error == 0) error = errno;
    standard_output_stream = nullptr;
    if (flushed && closed) return true;
    report_write_error(program, error);
    return false;
}

}  // namespace subrf_cli
