#include "io/output_place.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace vx {

namespace {

// The descriptor number at the end of a name such as /dev/fd/12; -1 when
// the rest is not a plain decimal number.
int descriptorNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 6) return -1;
    int n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The folder a path's file is in, resolved through its links, with the
// file's own name: one spelling for every way of naming the same place.
std::string resolvedFolderAndName(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path whole = fs::absolute(fs::path(path), error);
    if (error) return path;
    // The folder as the system resolves it: "link/.." is the link's target's
    // parent, which no reading of the text alone can know.
    char resolved[PATH_MAX];
    if (::realpath(whole.parent_path().c_str(), resolved) == nullptr) return whole.lexically_normal().string();
    return (fs::path(resolved) / whole.filename()).string();
}

bool sameInode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool statOf(const OutputPlace& place, struct stat& out) {
    if (place.kind == OutputPlace::Kind::Descriptor) return ::fstat(place.descriptor, &out) == 0;
    return ::stat(place.path.c_str(), &out) == 0;
}

}  // namespace

int descriptorNamed(const std::string& given) {
    if (given == "-") return 1;
    if (given.empty() || given.front() != '/') return -1;
    const std::string path = std::filesystem::path(given).lexically_normal().string();
    if (path == "/dev/stdout") return 1;
    if (path == "/dev/stderr") return 2;
    const std::string_view name(path);
    for (const std::string_view folder : {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/"}) {
        if (name.substr(0, folder.size()) == folder) return descriptorNumber(name.substr(folder.size()));
    }
    // This process by its number: /proc/4711/fd/1.
    const std::string own = "/proc/" + std::to_string(::getpid()) + "/fd/";
    if (name.substr(0, own.size()) == own) return descriptorNumber(name.substr(own.size()));
    return -1;
}

OutputPlace outputPlace(const std::string& given) {
    OutputPlace place;
    if (given.empty()) {
        place.error = ENOENT;
        return place;
    }
    std::string path = given;
    for (int hops = 0; hops < 40; ++hops) {
        const int descriptor = descriptorNamed(path);
        if (descriptor >= 0) {
            place.kind = OutputPlace::Kind::Descriptor;
            place.descriptor = descriptor;
            return place;
        }
        struct stat entry {};
        if (::lstat(path.c_str(), &entry) != 0 || S_ISREG(entry.st_mode)) {
            // Not there yet (or not reachable, which writing it will say).
            place.kind = OutputPlace::Kind::File;
            place.path = resolvedFolderAndName(path);
            return place;
        }
        if (S_ISDIR(entry.st_mode)) {
            place.error = EISDIR;
            return place;
        }
        if (!S_ISLNK(entry.st_mode)) {
            place.kind = OutputPlace::Kind::Stream;
            place.path = path;
            return place;
        }
        std::error_code failed;
        const std::filesystem::path leadsTo = std::filesystem::read_symlink(path, failed);
        if (failed) {
            place.error = failed.value();
            return place;
        }
        const std::size_t slash = path.rfind('/');
        path = leadsTo.is_absolute() || slash == std::string::npos ? leadsTo.string()
                                                                   : path.substr(0, slash + 1) + leadsTo.string();
    }
    place.error = ELOOP;
    return place;
}

bool samePlace(const OutputPlace& a, const OutputPlace& b) {
    using Kind = OutputPlace::Kind;
    if (a.kind == Kind::Refused || b.kind == Kind::Refused) return false;
    if (a.kind == Kind::Descriptor && b.kind == Kind::Descriptor && a.descriptor == b.descriptor) return true;
    if (a.kind != Kind::Descriptor && a.kind == b.kind && a.path == b.path) return true;
    struct stat first {};
    struct stat second {};
    if (!statOf(a, first) || !statOf(b, second) || !sameInode(first, second)) return false;
    // Two descriptors on one terminal or pipe write into it in turn, as a
    // shell's 2>&1 does; only one file given twice loses an output.
    return S_ISREG(first.st_mode) || (a.kind != Kind::Descriptor && b.kind != Kind::Descriptor);
}

}  // namespace vx
