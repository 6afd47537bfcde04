#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/allocation_gate.h"
#include "platform/types.h"

// The pixels of every surface (a window's client area, the canvas, the
// off-screen pictures of exports) are allocated here: through the allocation
// gate and without exceptions, so a size the machine cannot hold is an
// answer the caller handles, never an abort.
namespace vx {

// Makes `pixels` hold `count` pixels of `fill`. False, with `pixels` left
// exactly as it was, when the gate refuses `site` or the memory cannot be
// had. When `count` is below half of what `pixels` holds, the rest is given
// back, so a surface that grew large once does not keep its memory for good.
// A count of 0 empties `pixels` and gives back all of it without asking.
bool fillPixels(std::vector<ColorRef>& pixels, std::size_t count, ColorRef fill, AllocationSite site);

// Gives back what newPixels took.
struct PixelRelease {
    void operator()(ColorRef* pixels) const { std::free(pixels); }
};
using PixelBlock = std::unique_ptr<ColorRef[], PixelRelease>;

// Storage of `count` pixels set to 0, or nullptr when the gate refuses
// `site`, `count` is 0 or the memory cannot be had. A large block comes
// from the system already zero and is not written here, so its pages take
// memory only as they are first written.
//
// Neither ever holds more than 2^32 pixels: a larger count is refused as
// memory that cannot be had.
PixelBlock newPixels(std::size_t count, AllocationSite site);

}  // namespace vx
