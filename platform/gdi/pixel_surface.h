#pragma once

#include <vector>

#include "platform/types.h"

namespace vx {

// Rows of 32-bit pixels, 0x00BBGGRR, top row first.
struct PixelSurface {
    int32 width = 0;
    int32 height = 0;
    std::vector<ColorRef> pixels;

    ColorRef at(int32 x, int32 y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

}  // namespace vx
