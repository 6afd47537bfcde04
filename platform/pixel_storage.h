#pragma once

#include <cstddef>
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

// Storage of `count` pixels set to 0, or nullptr when the gate refuses
// `site`, `count` is 0 or the memory cannot be had.
//
// Neither ever holds more than 2^32 pixels: a larger count is refused as
// memory that cannot be had.
std::unique_ptr<ColorRef[]> newPixels(std::size_t count, AllocationSite site);

}  // namespace vx
