#pragma once

#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace vx {

// Writes the bytes of an output to `out`; false when a write failed. `out`
// is seekable (fseeko, ftello), for formats whose sizes are patched in last.
using ContentWriter = std::function<bool(std::FILE* out)>;

// A testing aid: the file system fills up after this many bytes of the
// content have been written (the write that crosses it fails with ENOSPC),
// or the rename that puts a finished file in place fails (EIO) at this one,
// counted from 0 over the renames of one commit; or it makes no unnamed
// temporaries, as some do not.
struct WriteFault {
    long long failAfterBytes = -1;  // -1: never
    int failAtRename = -1;          // -1: never
    bool noUnnamedTemporary = false;
};

struct WriteOutcome {
    bool ok = false;
    std::string reason;  // why not, in a user's words ("No space left on device")
    std::string path;    // the file that failed, when it was one of several
};

// Files written together, whole or not at all: each is written to a
// temporary in its own folder as it is added, and only when all of them
// are complete does commit() put them in place. A failure on the way (at
// any byte of any of them, or at any rename) leaves every file that was
// already there exactly as it was, and no temporary. One not committed is
// discarded when this goes.
//
// The temporary has no name where the file system allows it (O_TMPFILE),
// so that even a process killed outright leaves nothing; elsewhere it is a
// hidden name beside the file, removed on an ending signal (see below).
//
// A symbolic link stays a link: the file it leads to is the one replaced.
// Standard output by any of its names ("-", /dev/stdout, /dev/fd/1,
// /proc/self/fd/1), or a pipe, a terminal or a device, even through a link,
// cannot be replaced: its bytes go straight through as they are added, into
// the descriptor the shell opened (appending where it asked for that).
class FileBatch {
public:
    FileBatch() = default;
    ~FileBatch();
    FileBatch(const FileBatch&) = delete;
    FileBatch& operator=(const FileBatch&) = delete;

    // Writes the content for `path`; once it fails, nothing later is
    // committed.
    WriteOutcome add(const std::string& path, const ContentWriter& write, const WriteFault& fault = {});

    // Puts every file added in place; on failure (the first one added that
    // failed, or a rename) nothing is replaced and the reason is returned.
    WriteOutcome commit(const WriteFault& fault = {});

    // Drops every temporary: nothing is replaced.
    void discard();

private:
    struct Staged {
        std::string target;     // the file to replace, links followed
        int descriptor = -1;    // an unnamed temporary, still open
        std::string temporary;  // or a named one beside the target
    };
    std::vector<Staged> staged_;
    WriteOutcome failed_{true, {}, {}};
};

// One file written whole or not at all: a batch of that one file.
WriteOutcome writeFileWhole(const std::string& path, const ContentWriter& write, const WriteFault& fault = {});

// Makes an interrupt, a hang-up, a termination and the other signals whose
// default is to end the program (SIGPIPE, SIGALRM, SIGUSR1, SIGXCPU, ...)
// remove the named temporaries being written before the program ends as
// the signal would end it, so an interrupted output leaves nothing. A
// program calls it once, at its start.
void removeTemporaryOnEndingSignals();

}  // namespace vx
