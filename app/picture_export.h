#pragma once

#include <string>

#include "app/export_outcome.h"
#include "io/png_writer.h"
#include "platform/gdi/pixel_surface.h"

namespace vx {

// The picture presets the window offers; any other size up to
// maxPictureSide each way may be typed.
struct PictureSize {
    int width;
    int height;
};
inline constexpr PictureSize picturePresets[] = {{1280, 720}, {1920, 1080}, {3840, 2160}};

// Writes the current view at width x height as a PNG, drawn off the window
// (the window's picture and the program's state stay as they were). The
// rows written are told every pictureRowsPerProgress rows and at the end;
// cancelling leaves no file.
ExportOutcome savePicture(const std::string& path, int width, int height,
                          PngCompression compression = PngCompression::Fast, const WriteFault& fault = {},
                          const ExportProgress& progress = {});

// A row takes microseconds: telling each one would cost more than it shows.
constexpr int pictureRowsPerProgress = 64;

// The current view at width x height, for the clipboard. False with `error`
// when it could not be drawn.
bool currentPicture(int width, int height, PixelSurface& out, std::string& error);

}  // namespace vx
