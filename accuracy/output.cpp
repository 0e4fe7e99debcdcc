// SPDX-License-Identifier: MIT
#include "output.h"

#include "cli.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace subrf_accuracy {

std::optional<std::string> unusable_target(const std::string &target) {
    struct stat status {};
    if (stat(target.c_str(), &status) != 0) return std::nullopt;  // a new file
    if (!S_ISREG(status.st_mode)) return "not a regular file";
    return std::nullopt;
}

Output::~Output() {
    if (file_ != nullptr && file_ != stdout) std::fclose(file_);
    if (!temporary_.empty()) unlink(temporary_.c_str());
}

bool Output::fail(const std::string &what, int error) {
    std::fprintf(stderr, "subrf_accuracy: write error: %s%s\n", what.empty() ? "" : (what + ": ").c_str(),
                 std::strerror(error != 0 ? error : EIO));
    if (file_ != nullptr && file_ != stdout) std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
    return false;
}

bool Output::open() {
    if (target_.empty()) {
        if (fcntl(STDOUT_FILENO, F_GETFD) == -1) return fail("", errno);
        file_ = stdout;
        return true;
    }
    // Beside the target, so that the rename stays within one file system.
    temporary_ = target_ + ".XXXXXX";
    const int descriptor = mkstemp(temporary_.data());
    if (descriptor == -1) {
        const int error = errno;
        temporary_.clear();
        return fail(target_, error);
    }
    // The mode of the file it replaces, or of a new file.
    struct stat status {};
    mode_t mode = 0;
    if (stat(target_.c_str(), &status) == 0) {
        mode = status.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(descriptor, mode) != 0 || (file_ = fdopen(descriptor, "w")) == nullptr) {
        const int error = errno;
        close(descriptor);
        return fail(target_, error);
    }
    return true;
}

int Output::finish(int status) {
    if (file_ == nullptr) return status;  // never opened: refused before
    if (file_ == stdout) {
        file_ = nullptr;
        return subrf_cli::close_standard_output("subrf_accuracy") ? status : subrf_cli::EXIT_WRITE_ERROR;
    }
    errno = 0;
    bool written = std::fflush(file_) == 0 && !std::ferror(file_);
    int error = errno;
    // On the disk before the rename: a crash leaves the old file or the
    // whole new one.
    if (written && fsync(fileno(file_)) != 0) {
        written = false;
        error = errno;
    }
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (written && closed != 0) {
        written = false;
        error = errno;
    }
    // A mode that failed leaves the target as it was.
    if (status != 0) {
        unlink(temporary_.c_str());
        temporary_.clear();
        return status;
    }
    if (!written) {
        fail(target_, error);
        return subrf_cli::EXIT_WRITE_ERROR;
    }
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        fail(target_, errno);
        return subrf_cli::EXIT_WRITE_ERROR;
    }
    temporary_.clear();
    return status;
}

}  // namespace subrf_accuracy
