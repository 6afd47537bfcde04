/*
 * Saves the current view as a PNG through writeExport, or hands its pixels to the caller; both
 * ways draw with drawCurrentView.
 */
#include "app/picture_export.h"

#include "app/offscreen_view.h"

namespace vx {

ExportOutcome savePicture(const std::string& path, int width, int height, PngCompression compression,
                          const WriteFault& fault, const ExportProgress& progress) {
    const std::string problem = pictureSizeProblem(width, height);
    // A bad size is refused before writeExport is called with the path.
    if (!problem.empty()) return ExportOutcome{ExportOutcome::Result::Failed, "cannot save the picture: " + problem};
    return writeExport(
        path, "picture",
        [&](std::FILE* out, std::string& why, bool& cancelled) {
            const auto rowsWritten = [&](int rows) {
                // With a height of 100, progress is told at rows 64 and 100. A false answer sets
                // `cancelled`, and the false returned from here passes that on to the PNG writer.
                const bool report = rows % pictureRowsPerProgress == 0 || rows == height;
                if (progress && report && !progress(rows, height)) cancelled = true;
                return !cancelled;
            };
            bool written = false;
            const bool drawn = drawCurrentView(
                width, height,
                [&](const PixelSurface& picture) { return written = writePng(out, picture, compression, rowsWritten); },
                why);
            return drawn && written;
        },
        fault);
}

bool currentPicture(int width, int height, PixelSurface& out, std::string& error) {
    return drawCurrentView(
        width, height,
        [&](const PixelSurface& picture) {
            // Assigned inside the callback because the offscreen view no longer exists once
            // drawCurrentView returns.
            out = picture;
            return true;
        },
        error);
}

}  // namespace vx
