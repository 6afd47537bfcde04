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
// Four bytes a pixel, three times: the surface, the toolkit's backing store,
// and the previous surface while a larger one is filled.
constexpr std::uint64_t bytesPerPixel = 3 * 4;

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
    const double side = std::floor(std::sqrt(static_cast<double>(availableBytes / bytesPerPixel)));
    return side >= sideCap ? sideCap : std::max(sideFloor, static_cast<int32>(side));
}

int32 largestClientSide() { return largestClientSide(availableBytes()); }

}  // namespace vx
