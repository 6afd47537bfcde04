#include "platform/surface_limit.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vx {

namespace {

constexpr int32 sideCap = 16384;
constexpr int32 sideFloor = 256;
// Four bytes a pixel, four times: the surface, the toolkit's backing store,
// and the old one of each while a larger one is made.
constexpr std::uint64_t bytesPerPixel = 4 * 4;
// What the rest of the program needs beside the surfaces, with room to grow:
// threads' stacks and allocation arenas, the canvas, the libraries' heaps.
constexpr std::uint64_t headroom = std::uint64_t{512} << 20;

// The address space the process uses now (0 where it cannot be read).
std::uint64_t addressSpaceInUse(std::uint64_t pageSize) {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0;
    unsigned long long pages = 0;
    const bool read = std::fscanf(statm, "%llu", &pages) == 1;
    std::fclose(statm);
    return read ? pages * pageSize : 0;
}

// What is left to allocate: the physical memory, or less when a limit on the
// address space (ulimit -v) leaves less of it.
std::uint64_t availableBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    std::uint64_t available = pages > 0 && pageSize > 0
                                  ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize)
                                  : UINT64_MAX;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const std::uint64_t used = addressSpaceInUse(pageSize > 0 ? static_cast<std::uint64_t>(pageSize) : 4096);
        const std::uint64_t cap = static_cast<std::uint64_t>(limit.rlim_cur);
        available = std::min(available, cap > used ? cap - used : 0);
    }
    return available;
}

}  // namespace

int32 largestClientSide(std::uint64_t availableBytes) {
    const std::uint64_t forSurfaces = availableBytes > headroom ? availableBytes - headroom : 0;
    const double side = std::floor(std::sqrt(static_cast<double>(forSurfaces / bytesPerPixel)));
    return side >= sideCap ? sideCap : std::max(sideFloor, static_cast<int32>(side));
}

int32 largestClientSide() { return largestClientSide(availableBytes()); }

}  // namespace vx
