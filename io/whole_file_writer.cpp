#include "io/whole_file_writer.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "io/output_place.h"

namespace vx {

namespace {

// --- named temporaries, for a signal handler to remove ----------------------

// The signals whose default is to end the program and that a handler can
// catch; SIGXFSZ is left to the program (the tool ignores it, and the write
// past the limit then fails with a reason).
constexpr int endingSignals[] = {SIGINT,  SIGHUP,  SIGTERM, SIGQUIT,   SIGPIPE, SIGALRM, SIGUSR1,
                                 SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR};

// The named temporaries being written now: a slot is filled once its name
// is complete and emptied once the name is renamed or removed. The table is
// fixed, as a handler may not allocate; a temporary with no free slot is
// left to the usual cleanup.
constexpr int pendingSlots = 16;
char pendingNames[pendingSlots][PATH_MAX];
volatile std::sig_atomic_t pendingUsed[pendingSlots];

void notePending(const std::string& name) {
    if (name.size() >= PATH_MAX) return;
    for (int k = 0; k < pendingSlots; ++k) {
        if (pendingUsed[k] != 0) continue;
        name.copy(pendingNames[k], name.size());
        pendingNames[k][name.size()] = '\0';
        std::atomic_signal_fence(std::memory_order_seq_cst);
        pendingUsed[k] = 1;
        return;
    }
}

void clearPending(const std::string& name) {
    for (int k = 0; k < pendingSlots; ++k) {
        if (pendingUsed[k] != 0 && name == pendingNames[k]) {
            pendingUsed[k] = 0;
            std::atomic_signal_fence(std::memory_order_seq_cst);
        }
    }
}

// Only async-signal-safe calls: the handler was reset to the default on
// entry, so the signal raised again ends the program once this returns.
extern "C" void removeTemporaryAndEnd(int signal) {
    for (int k = 0; k < pendingSlots; ++k) {
        if (pendingUsed[k] != 0) ::unlink(pendingNames[k]);
    }
    ::raise(signal);
}

// Holds the ending signals back while finished files are put in place, so
// that a batch is replaced as a whole or not at all; one that came in the
// meantime is delivered when this goes.
class EndingSignalsHeld {
public:
    EndingSignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : endingSignals) sigaddset(&held, signal);
        ::pthread_sigmask(SIG_BLOCK, &held, &before_);
    }
    ~EndingSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t before_;
};

// --- the stream the content is written through ------------------------------

// The descriptor, with a byte budget that the testing aid can set.
struct Budgeted {
    int fd = -1;
    long long left = -1;  // -1: no limit
    int error = 0;        // why the first write that failed did: an encoder may lose errno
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
    if (done < size && sink->error == 0) sink->error = errno != 0 ? errno : EIO;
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
    if (!ok && sink.error != 0) error = sink.error;
    if (!ok && error == 0) error = EIO;
    return ok;
}

WriteOutcome failure(int error, const std::string& path = {}) {
    return WriteOutcome{false, std::strerror(error != 0 ? error : EIO), path};
}

// --- temporaries ------------------------------------------------------------

// The permissions a new file gets from this process, or those of the file
// being replaced.
mode_t modeFor(const std::string& path) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

// A hidden name beside `path`, with `suffix` ("XXXXXX" for mkstemp).
std::string siblingName(const std::string& path, const std::string& suffix) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + "." + suffix;
}

// Six random letters, for names made by linking (mkstemp makes only files).
std::string freshSuffix() {
    unsigned long long bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
        timespec now {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        bits = static_cast<unsigned long long>(now.tv_nsec) * 6364136223846793005ULL ^
               static_cast<unsigned long long>(::getpid()) << 32 ^ static_cast<unsigned long long>(now.tv_sec);
    }
    const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string suffix;
    for (int k = 0; k < 6; ++k) {
        suffix += letters[bits % 62];
        bits /= 62;
    }
    return suffix;
}

// Gives `linkFrom` (a descriptor's /proc name, or a file) a new hidden name
// beside `target`; the name, or empty with `error` set.
std::string linkBeside(const std::string& linkFrom, const std::string& target, int flags, int& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = siblingName(target, freshSuffix());
        if (::linkat(AT_FDCWD, linkFrom.c_str(), AT_FDCWD, name.c_str(), flags) == 0) return name;
        if (errno != EEXIST) {
            error = errno;
            return {};
        }
    }
    error = EEXIST;
    return {};
}

std::string procName(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// An unnamed temporary in the target's folder, when the file system makes
// them and the descriptor can be linked into place later; -1 if not.
int unnamedTemporary(const std::string& target) {
#ifdef O_TMPFILE
    const int fd = ::open(folderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    if (::access(procName(fd).c_str(), F_OK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
#else
    (void)target;
    return -1;
#endif
}

// Sets the permissions and sends the bytes to the disk.
bool settle(int fd, const std::string& target, int& error) {
    if (::fchmod(fd, modeFor(target)) != 0 || ::fsync(fd) != 0) {
        error = errno;
        return false;
    }
    return true;
}

// A stream cannot be replaced, and must not be: the bytes go straight into
// it, as a shell's redirection sends them.
WriteOutcome writeIntoDescriptor(int fd, const ContentWriter& write, const WriteFault& fault) {
    // What the program printed before goes first.
    if (fd == 1) std::fflush(stdout);
    if (fd == 2) std::fflush(stderr);
    int error = 0;
    if (!writeThrough(fd, write, fault, error)) return failure(error);
    return WriteOutcome{true, {}, {}};
}

WriteOutcome writeIntoStream(const std::string& path, const ContentWriter& write, const WriteFault& fault) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return failure(errno);
    WriteOutcome outcome = writeIntoDescriptor(fd, write, fault);
    if (::close(fd) != 0 && outcome.ok) outcome = failure(errno);
    return outcome;
}

}  // namespace

FileBatch::~FileBatch() { discard(); }

void FileBatch::discard() {
    for (const Staged& staged : staged_) {
        if (staged.descriptor >= 0) ::close(staged.descriptor);
        if (!staged.temporary.empty()) {
            ::unlink(staged.temporary.c_str());
            clearPending(staged.temporary);
        }
    }
    staged_.clear();
}

WriteOutcome FileBatch::add(const std::string& path, const ContentWriter& write, const WriteFault& fault) {
    WriteOutcome outcome = [&]() -> WriteOutcome {
        if (path.empty()) return WriteOutcome{false, "no file name", {}};
        const OutputPlace place = outputPlace(path);
        switch (place.kind) {
            case OutputPlace::Kind::Refused: return failure(place.error);
            case OutputPlace::Kind::Descriptor: return writeIntoDescriptor(place.descriptor, write, fault);
            case OutputPlace::Kind::Stream: return writeIntoStream(place.path, write, fault);
            case OutputPlace::Kind::File: break;
        }
        Staged staged;
        staged.target = place.path;
        int error = 0;
        const int unnamed = fault.noUnnamedTemporary ? -1 : unnamedTemporary(staged.target);
        if (unnamed >= 0) {
            staged.descriptor = unnamed;
            if (!writeThrough(unnamed, write, fault, error) || !settle(unnamed, staged.target, error)) {
                ::close(unnamed);
                return failure(error);
            }
            staged_.push_back(std::move(staged));
            return WriteOutcome{true, {}, {}};
        }
        std::string name = siblingName(staged.target, "XXXXXX");
        int fd = -1;
        {
            // Held until the handler knows the name: a signal the moment the
            // file appears would otherwise leave it behind.
            const EndingSignalsHeld held;
            fd = ::mkstemp(name.data());
            error = errno;
            if (fd >= 0) notePending(name);
        }
        if (fd < 0) return failure(error);
        bool ok = writeThrough(fd, write, fault, error) && settle(fd, staged.target, error);
        if (::close(fd) != 0 && ok) {
            ok = false;
            error = errno;
        }
        if (!ok) {
            ::unlink(name.c_str());
            clearPending(name);
            return failure(error);
        }
        staged.temporary = name;
        staged_.push_back(std::move(staged));
        return WriteOutcome{true, {}, {}};
    }();
    if (!outcome.ok && failed_.ok) {
        outcome.path = path;
        failed_ = outcome;
    }
    return outcome;
}

WriteOutcome FileBatch::commit(const WriteFault& fault) {
    if (!failed_.ok) {
        discard();
        WriteOutcome failed = failed_;
        failed_ = WriteOutcome{true, {}, {}};
        return failed;
    }
    const EndingSignalsHeld held;
    // Every temporary gets its name beside its file first: linking is the
    // step that fails on a full folder, before anything is replaced.
    for (Staged& staged : staged_) {
        if (staged.descriptor < 0) continue;
        int error = 0;
        staged.temporary = linkBeside(procName(staged.descriptor), staged.target, AT_SYMLINK_FOLLOW, error);
        ::close(staged.descriptor);
        staged.descriptor = -1;
        // Held signals reach this thread later; another thread may take one
        // now, and its handler removes what is named here.
        if (!staged.temporary.empty()) notePending(staged.temporary);
        if (staged.temporary.empty()) {
            const std::string target = staged.target;
            discard();
            return failure(error, target);
        }
    }
    // With several files, each one replaced keeps a second name until all
    // are in place, so that a rename failing half-way can put them back
    // (on a file system without hard links it cannot: the renames done stay).
    const std::size_t count = staged_.size();
    std::vector<std::string> kept(count);
    std::vector<bool> existed(count, false);
    for (std::size_t k = 0; k < count; ++k) {
        struct stat entry {};
        existed[k] = ::lstat(staged_[k].target.c_str(), &entry) == 0;
        if (count > 1 && existed[k]) {
            int ignored = 0;
            kept[k] = linkBeside(staged_[k].target, staged_[k].target, 0, ignored);
            if (!kept[k].empty()) notePending(kept[k]);  // a second name only: removing it loses nothing
        }
    }
    const auto dropKept = [&] {
        for (const std::string& name : kept) {
            if (name.empty()) continue;
            ::unlink(name.c_str());
            clearPending(name);
        }
    };
    for (std::size_t k = 0; k < count; ++k) {
        const Staged& staged = staged_[k];
        const bool faulted = static_cast<int>(k) == fault.failAtRename;
        if (!faulted && ::rename(staged.temporary.c_str(), staged.target.c_str()) == 0) {
            clearPending(staged.temporary);
            continue;
        }
        const int error = faulted ? EIO : errno;
        for (std::size_t j = 0; j < k; ++j) {
            if (!kept[j].empty()) {
                ::rename(kept[j].c_str(), staged_[j].target.c_str());
                clearPending(kept[j]);
                kept[j].clear();
            } else if (!existed[j]) {
                ::unlink(staged_[j].target.c_str());
            }
            staged_[j].temporary.clear();  // renamed: nothing of it is left to remove
        }
        dropKept();
        const std::string target = staged.target;
        discard();
        return failure(error, target);
    }
    dropKept();
    staged_.clear();
    return WriteOutcome{true, {}, {}};
}

WriteOutcome writeFileWhole(const std::string& path, const ContentWriter& write, const WriteFault& fault) {
    FileBatch batch;
    const WriteOutcome added = batch.add(path, write, fault);
    if (!added.ok) return WriteOutcome{false, added.reason, {}};
    WriteOutcome committed = batch.commit(fault);
    committed.path.clear();
    return committed;
}

void removeTemporaryOnEndingSignals() {
    struct sigaction action {};
    action.sa_handler = removeTemporaryAndEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (const int signal : endingSignals) {
        // A signal the program was started with ignored stays ignored
        // (nohup, a shell's trap ''): the user asked for that.
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace vx
