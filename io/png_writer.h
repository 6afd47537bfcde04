#pragma once

#include <cstdio>
#include <functional>

#include "platform/gdi/pixel_surface.h"

namespace vx {

// How hard the compressor works. Standard is libpng's default (and what the
// window-sized pictures of the tool have always been written with); Fast
// trades some size for speed on large pictures, whose flat runs of one
// colour compress well anyway.
enum class PngCompression { Standard, Fast };

// Told the number of rows written so far, after each row, for the progress
// of a large picture; answers false to stop the writing.
using PngRowsWritten = std::function<bool(int rows)>;

// Writes the surface as an 8-bit RGB PNG, top row first. No time stamp or
// other varying chunk, so the same pixels give the same bytes. False when
// the file could not be written or `rowsWritten` stopped it.
bool writePng(std::FILE* out, const PixelSurface& surface, PngCompression compression = PngCompression::Standard,
              const PngRowsWritten& rowsWritten = {});

}  // namespace vx
