#include "io/whole_file_writer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace vx {

namespace {

// The temporary being written now, for a signal handler to remove: set once
// its name is complete, cleared once it is renamed or removed. One output is
// written at a time.
char pendingTemporary[4096];
volatile std::sig_atomic_t temporaryPending = 0;

void notePendingTemporary(const std::string& name) {
    if (name.size() >= sizeof pendingTemporary) return;  // left to the usual cleanup
    name.copy(pendingTemporary, name.size());
    pendingTemporary[name.size()] = '\0';
    std::atomic_signal_fence(std::memory_order_seq_cst);
    temporaryPending = 1;
}

void clearPendingTemporary() {
    temporaryPending = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

// Only async-signal-safe calls: the handler was reset to the default on
// entry, so the signal raised again ends the program once this returns.
extern "C" void removeTemporaryAndEnd(int signal) {
    if (temporaryPending != 0) ::unlink(pendingTemporary);
    ::raise(signal);
}

// The stream the content is written through: the temporary's descriptor,
// with a byte budget that the testing aid can set.
struct Budgeted {
    int fd = -1;
    long long left = -1;  // -1: no limit
};

ssize_t budgetedWrite(void* cookie, const char* data, size_t size) {
    auto* sink = static_cast<Budgeted*>(cookie);
    const bool overBudget = sink->left >= 0 && static_cast<unsigned long long>(sink->left) < size;
    const size_t allowed = overBudget ? static_cast<size_t>(sink->left) : size;
    size_t done = 0;
    while (done < allowed) {
        const ssize_t n = ::write(sink->fd, data + done, allowed - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;  // errno says why
        }
        done += static_cast<size_t>(n);
    }
    if (sink->left >= 0) sink->left -= static_cast<long long>(done);
    // A short count marks the stream as failed; errno keeps the reason.
    if (overBudget && done == allowed) errno = ENOSPC;
    if (done == 0 && size > 0) return -1;
    return static_cast<ssize_t>(done);
}

// Encoders that patch what they wrote (a video's index sizes) seek back.
int budgetedSeek(void* cookie, off64_t* offset, int whence) {
    auto* sink = static_cast<Budgeted*>(cookie);
    const off64_t at = ::lseek64(sink->fd, *offset, whence);
    if (at < 0) return -1;
    *offset = at;
    return 0;
}

// The permissions a new file gets from this process, or those of the file
// being replaced.
mode_t modeFor(const std::string& path) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

std::string temporaryTemplate(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + ".XXXXXX";
}

WriteOutcome failure(int error) { return WriteOutcome{false, std::strerror(error)}; }

// The name a chain of symbolic links leads to, so that the file it names is
// replaced and the links stay links; the name itself when it is no link or
// does not exist yet.
bool followLinks(std::string& path, int& error) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat entry {};
        if (::lstat(path.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) return true;
        std::error_code failed;
        const std::filesystem::path leadsTo = std::filesystem::read_symlink(path, failed);
        if (failed) {
            error = failed.value();
            return false;
        }
        const std::size_t slash = path.rfind('/');
        path = leadsTo.is_absolute() || slash == std::string::npos
                   ? leadsTo.string()
                   : path.substr(0, slash + 1) + leadsTo.string();
    }
    error = ELOOP;
    return false;
}

// Writes the content into `fd` through the budgeted stream and flushes it;
// the reason in `error` when a byte did not get there. Closes nothing.
bool writeThrough(int fd, const ContentWriter& write, const WriteFault& fault, int& error) {
    Budgeted sink{fd, fault.failAfterBytes};
    cookie_io_functions_t functions{};
    functions.write = budgetedWrite;
    functions.seek = budgetedSeek;
    std::FILE* out = ::fopencookie(&sink, "w", functions);
    if (out == nullptr) {
        error = errno;
        return false;
    }
    errno = 0;
    bool ok = write(out);
    error = errno;
    if (ok && std::fflush(out) != 0) {
        ok = false;
        error = errno;
    }
    if (ok && std::ferror(out) != 0) {
        ok = false;
        error = errno != 0 ? errno : EIO;
    }
    std::fclose(out);  // the descriptor is the caller's to close
    return ok;
}

// A pipe, a terminal or a device (/dev/stdout) cannot be replaced, and must
// not be: the bytes go straight into it, as a shell's redirection sends them.
WriteOutcome writeIntoStream(const std::string& path, const ContentWriter& write, const WriteFault& fault) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return failure(errno);
    int error = 0;
    bool ok = writeThrough(fd, write, fault, error);
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) return failure(error != 0 ? error : EIO);
    return WriteOutcome{true, {}};
}

}  // namespace

WriteOutcome writeFileWhole(const std::string& given, const ContentWriter& write, const WriteFault& fault) {
    if (given.empty()) return WriteOutcome{false, "no file name"};
    std::string path = given;
    int error = 0;
    if (!followLinks(path, error)) return failure(error);
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        if (S_ISDIR(existing.st_mode)) return failure(EISDIR);
        return writeIntoStream(path, write, fault);
    }

    std::string name = temporaryTemplate(path);
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0) return failure(errno);
    name.assign(buffer.data());
    notePendingTemporary(name);

    bool ok = writeThrough(fd, write, fault, error);
    if (ok && ::fchmod(fd, modeFor(path)) != 0) {
        ok = false;
        error = errno;
    }
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(name.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) ::unlink(name.c_str());
    // Only now: a signal before this finds the name gone (renamed or
    // removed), which is harmless.
    clearPendingTemporary();
    if (!ok) return failure(error != 0 ? error : EIO);
    return WriteOutcome{true, {}};
}

void removeTemporaryOnEndingSignals() {
    struct sigaction action {};
    action.sa_handler = removeTemporaryAndEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (const int signal : {SIGINT, SIGHUP, SIGTERM}) ::sigaction(signal, &action, nullptr);
}

}  // namespace vx
