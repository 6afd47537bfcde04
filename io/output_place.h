#pragma once

#include <string>

namespace vx {

// Where the bytes written to a path end up, found before anything is written:
// an open descriptor of this process (standard output), a stream that is
// written through (a pipe, a terminal, a device), or a regular file (there
// or still to be made) that is replaced whole.
struct OutputPlace {
    enum class Kind { Descriptor, Stream, File, Refused };
    Kind kind = Kind::Refused;
    int descriptor = -1;  // Descriptor: the one written through
    // Stream and File: the path the bytes go to, the links followed; for a
    // File its folder is resolved too, so that two spellings of one file
    // (a linked folder, "a/../b") give the same path.
    std::string path;
    int error = 0;  // Refused: why (EISDIR, ELOOP, ...)
};

// "-", /dev/stdout, /dev/stderr, /dev/fd/N and /proc/self/fd/N name a
// descriptor this process already has: N (1 for "-"), or -1 for any other
// path. Reopening such a name would start at its beginning and lose the
// appending the shell asked for; its descriptor is written instead.
int descriptorNamed(const std::string& path);

// Where `path` leads: a chain of links is followed to its end, a link that
// ends at a descriptor's name is that descriptor.
OutputPlace outputPlace(const std::string& path);

// Two places that are one file or one descriptor: the same path, the same
// file under two names (a hard link), or a descriptor open on that file.
bool samePlace(const OutputPlace& a, const OutputPlace& b);

}  // namespace vx
