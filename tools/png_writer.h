#pragma once

#include <cstdio>

#include "platform/gdi/pixel_surface.h"

namespace vx {

// Writes the surface as an 8-bit RGB PNG, top row first. No time stamp or
// other varying chunk, so the same pixels give the same bytes.
bool writePng(std::FILE* out, const PixelSurface& surface);

}  // namespace vx
