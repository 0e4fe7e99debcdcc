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

namespace {

// The folder that a file of that name is in.
std::string folder_of(const std::string &path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::optional<std::string> unusable_target(const std::string &target) {
    struct stat status {};
    if (stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) return "not a regular file";
    // The temporary is made in the target's folder and renamed there.
    const std::string folder = folder_of(target);
    const bool found = stat(folder.c_str(), &status) == 0;
    if (!found && errno == ENOENT) return "its folder does not exist";
    if ((!found && errno == ENOTDIR) || (found && !S_ISDIR(status.st_mode))) return "its folder is not a folder";
    if (!found || access(folder.c_str(), W_OK | X_OK) != 0)
        return std::string("its folder cannot be written to (") + std::strerror(errno) + ")";
    return std::nullopt;
}

Output::~Output() {
    close_file();
    if (!temporary_.empty()) unlink(temporary_.c_str());
}

void Output::close_file() {
    if (file_ != nullptr && !target_.empty()) std::fclose(file_);
    file_ = nullptr;
    descriptor_ = -1;
}

bool Output::fail(const std::string &what, int error) {
    std::fprintf(stderr, "subrf_accuracy: write error: %s%s\n", what.empty() ? "" : (what + ": ").c_str(),
                 std::strerror(error != 0 ? error : EIO));
    close_file();
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
    return false;
}

bool Output::open() {
    if (target_.empty()) {
        if (!subrf_cli::standard_output_writable("subrf_accuracy")) return false;
        file_ = subrf_cli::standard_output();
        return true;
    }
    // Beside the target, so that the rename stays within one file system.
    temporary_ = target_ + ".XXXXXX";
    descriptor_ = mkstemp(temporary_.data());
    if (descriptor_ == -1) {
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
    if (fchmod(descriptor_, mode) != 0 ||
        (file_ = subrf_cli::stream_keeping_write_error(descriptor_, &write_error_)) == nullptr) {
        const int error = errno;
        close(descriptor_);
        return fail(target_, error);
    }
    return true;
}

int Output::close_written() {
    errno = 0;
    const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
    int error = write_error_ != 0 ? write_error_ : flushed ? 0 : errno;
    // On the disk before the rename: a crash leaves the old file or the
    // whole new one.
    const bool synced = flushed && fsync(descriptor_) == 0;
    if (flushed && !synced && error == 0) error = errno;
    const bool closed = std::fclose(file_) == 0;
    if (!closed && error == 0) error = errno;
    file_ = nullptr;
    descriptor_ = -1;
    if (synced && closed) return 0;
    return error != 0 ? error : EIO;
}

int Output::finish(int status) {
    if (file_ == nullptr) return status;  // never opened: refused before
    if (target_.empty()) {
        file_ = nullptr;
        return subrf_cli::close_standard_output("subrf_accuracy") ? status : subrf_cli::EXIT_WRITE_ERROR;
    }
    const int error = close_written();
    // A mode that failed leaves the target as it was.
    if (status != 0) {
        unlink(temporary_.c_str());
        temporary_.clear();
        return status;
    }
    if (error != 0) {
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
