#include "platform/pixel_storage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace vx {

namespace {

// More pixels than any surface has (a window's is at most 32767 x 32767):
// a request beyond is refused like memory that cannot be had, before it
// reaches an allocator that would give up on it less gracefully.
constexpr std::uint64_t maxPixels = std::uint64_t{1} << 32;

bool tooMany(std::size_t count) { return static_cast<std::uint64_t>(count) > maxPixels; }

// std::vector reports a failed allocation by throwing; this is the one
// place that catches it, at the boundary, and turns it into an answer.
bool freshPixels(std::vector<ColorRef>& pixels, std::size_t count, ColorRef fill) {
    try {
        std::vector<ColorRef> fresh(count, fill);
        pixels.swap(fresh);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

}  // namespace

bool fillPixels(std::vector<ColorRef>& pixels, std::size_t count, ColorRef fill, AllocationSite site) {
    if (count == 0) {
        std::vector<ColorRef>().swap(pixels);
        return true;
    }
    if (tooMany(count) || !allocationAllowed(site)) return false;
    if (count > pixels.capacity()) return freshPixels(pixels, count, fill);
    // Storage of the new size, and the old one given back, when the surface
    // shrinks to less than half; without memory even for that, the old
    // storage serves (filling within the capacity cannot fail).
    if (count < pixels.capacity() / 2 && freshPixels(pixels, count, fill)) return true;
    pixels.assign(count, fill);
    return true;
}

PixelBlock newPixels(std::size_t count, AllocationSite site) {
    if (count == 0 || tooMany(count) || !allocationAllowed(site)) return nullptr;
    return PixelBlock(static_cast<ColorRef*>(std::calloc(count, sizeof(ColorRef))));
}

}  // namespace vx
