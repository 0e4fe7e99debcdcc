// SPDX-License-Identifier: MIT
#include "output.h"

#include "bits.h"
#include "cli.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <dirent.h>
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

std::string name_of(const std::string &path) { return path.substr(path.rfind('/') + 1); }

// The temporary is named for the process that writes it, TARGET.partial-PID,
// so that one left by a run killed where no handler runs (SIGKILL, a
// crash) is told from a live run's, and is ignored by git.
constexpr std::string_view PARTIAL = ".partial-";

std::string temporary_name(const std::string &target, pid_t pid) {
    return target + std::string(PARTIAL) + std::to_string(pid);
}

// The process whose temporary of the file target_name a file of that name
// is, or nothing.
std::optional<pid_t> writer_of(const std::string &name, const std::string &target_name) {
    const std::string prefix = target_name + std::string(PARTIAL);
    if (!name.starts_with(prefix)) return std::nullopt;
    const auto pid = subrf_conformance::parse_whole_number(name.c_str() + prefix.size(), 1, INT_MAX);
    if (!pid || temporary_name(target_name, static_cast<pid_t>(*pid)) != name) return std::nullopt;
    return static_cast<pid_t>(*pid);
}

// A writer that no longer runs. This process has not made its own yet: a
// file named for it is an earlier process's that had its number.
bool has_ended(pid_t pid) { return pid == getpid() || (kill(pid, 0) != 0 && errno == ESRCH); }

// Removes the temporaries of target whose writers have ended; a live
// run's stays.
void remove_stale_temporaries(const std::string &target) {
    DIR *folder = opendir(folder_of(target).c_str());
    if (folder == nullptr) return;
    const std::string target_name = name_of(target);
    while (const dirent *entry = readdir(folder)) {
        const auto writer = writer_of(entry->d_name, target_name);
        if (writer && has_ended(*writer)) unlinkat(dirfd(folder), entry->d_name, 0);
    }
    closedir(folder);
}

// The temporary that SIGINT, SIGTERM or SIGHUP removes before the process
// ends, held where the handler can pass it to unlink as it stands: the
// handler may neither allocate nor lock.
char temporary_on_signal[PATH_MAX];
std::atomic<bool> removal_armed{false};
static_assert(std::atomic<bool>::is_always_lock_free);

constexpr int INTERRUPTIONS[] = {SIGINT, SIGTERM, SIGHUP};

void remove_temporary_and_stop(int signal) {
    if (removal_armed.load()) unlink(temporary_on_signal);
    // SA_RESETHAND gave the signal its default action back: raised again,
    // it ends the process as it would have, and the exit status says so.
    raise(signal);
}

void arm_removal_on_signal(const std::string &temporary) {
    // A longer path cannot be made: there is nothing to remove.
    if (temporary.size() >= sizeof temporary_on_signal) return;
    std::memcpy(temporary_on_signal, temporary.c_str(), temporary.size() + 1);
    removal_armed.store(true);
    for (const int signal : INTERRUPTIONS) {
        struct sigaction action {};
        // A signal that whoever started the run ignores stays ignored.
        if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
        action.sa_handler = remove_temporary_and_stop;
        sigemptyset(&action.sa_mask);
        action.sa_flags = static_cast<int>(SA_RESETHAND);  // the bit is an unsigned literal
        sigaction(signal, &action, nullptr);
    }
}

void disarm_removal_on_signal() { removal_armed.store(false); }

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
    remove_temporary();
}

void Output::close_file() {
    if (file_ != nullptr && !target_.empty()) std::fclose(file_);
    file_ = nullptr;
    kept_.descriptor = -1;
}

void Output::remove_temporary() {
    if (temporary_.empty()) return;
    unlink(temporary_.c_str());
    disarm_removal_on_signal();
    temporary_.clear();
}

bool Output::fail(const std::string &what, int error) {
    std::fprintf(stderr, "subrf_accuracy: write error: %s%s\n", what.empty() ? "" : (what + ": ").c_str(),
                 std::strerror(error != 0 ? error : EIO));
    close_file();
    remove_temporary();
    return false;
}

bool Output::open() {
    if (target_.empty()) {
        if (!subrf_cli::standard_output_writable("subrf_accuracy")) return false;
        file_ = subrf_cli::standard_output();
        return true;
    }
    remove_stale_temporaries(target_);
    // Beside the target, so that the rename stays within one file system.
    // Armed before it is made, so that no signal leaves it behind.
    const std::string temporary = temporary_name(target_, getpid());
    arm_removal_on_signal(temporary);
    kept_.descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (kept_.descriptor == -1) {
        const int error = errno;
        disarm_removal_on_signal();
        return fail(target_, error);
    }
    temporary_ = temporary;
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
    if (fchmod(kept_.descriptor, mode) != 0 ||
        (file_ = subrf_cli::stream_keeping_write_error(kept_)) == nullptr) {
        const int error = errno;
        close(kept_.descriptor);
        return fail(target_, error);
    }
    return true;
}

int Output::close_written() {
    errno = 0;
    const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
    int error = kept_.error != 0 ? kept_.error : flushed ? 0 : errno;
    // On the disk before the rename: a crash leaves the old file or the
    // whole new one.
    const bool synced = flushed && fsync(kept_.descriptor) == 0;
    if (flushed && !synced && error == 0) error = errno;
    const bool closed = std::fclose(file_) == 0;
    if (!closed && error == 0) error = errno;
    file_ = nullptr;
    kept_.descriptor = -1;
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
        remove_temporary();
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
    // Renamed: a signal now has nothing to remove.
    disarm_removal_on_signal();
    temporary_.clear();
    return status;
}

}  // namespace subrf_accuracy
