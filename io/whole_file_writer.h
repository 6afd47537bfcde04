#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace vx {

// Writes the bytes of an output to `out`; false when a write failed. `out`
// is seekable (fseeko, ftello), for formats whose sizes are patched in last.
using ContentWriter = std::function<bool(std::FILE* out)>;

// A testing aid: the file system fills up after this many bytes of the
// content have been written (the write that crosses it fails with ENOSPC).
struct WriteFault {
    long long failAfterBytes = -1;  // -1: never
};

struct WriteOutcome {
    bool ok = false;
    std::string reason;  // why not, in a user's words ("No space left on device")
};

// Writes a file whole or not at all: the content goes to a temporary file in
// the same folder, which is flushed to the disk and renamed over `path` only
// when every byte reached it. On failure the temporary is removed and a file
// already at `path` is left exactly as it was. A symbolic link stays a link:
// the file it leads to is the one replaced. A pipe or a device at `path`
// (/dev/stdout) is written straight through, since it cannot be replaced.
WriteOutcome writeFileWhole(const std::string& path, const ContentWriter& write, const WriteFault& fault = {});

// Makes an interrupt, a hang-up or a termination (SIGINT, SIGHUP, SIGTERM)
// remove the temporary of the file being written before the program ends
// as the signal would end it, so an interrupted output leaves nothing. A
// program calls it once, at its start.
void removeTemporaryOnEndingSignals();

}  // namespace vx
