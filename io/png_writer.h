#pragma once

#include <cstdio>

#include "platform/gdi/pixel_surface.h"

namespace vx {

// How hard the compressor works. Standard is libpng's default (and what the
// window-sized pictures of the tool have always been written with); Fast
// trades some size for speed on large pictures, whose flat runs of one
// colour compress well anyway.
enum class PngCompression { Standard, Fast };

// Writes the surface as an 8-bit RGB PNG, top row first. No time stamp or
// other varying chunk, so the same pixels give the same bytes.
bool writePng(std::FILE* out, const PixelSurface& surface, PngCompression compression = PngCompression::Standard);

}  // namespace vx
