#pragma once

#include <functional>
#include <string>

#include <memory>

#include "platform/gdi/pixel_surface.h"
#include "render/frame_records.h"
#include "render/look.h"
#include "viewer/viewer.h"

namespace vx {

// The largest picture or animation frame drawn off the window, each way:
// the canvas's pixel limit.
constexpr int maxPictureSide = 8192;

// A size for a picture, checked: empty when it is fine, else why not.
std::string pictureSizeProblem(int width, int height);

// A picture of a chosen size with the look of the main window's canvas (its
// shading ramps and colour mode), drawn by drawRibbon: no window, and every
// record of the program left as it was. The ribbon drawn is the last
// build's.
class OffscreenView {
public:
    OffscreenView(int width, int height);
    ~OffscreenView();
    OffscreenView(const OffscreenView&) = delete;
    OffscreenView& operator=(const OffscreenView&) = delete;

    // Empty when the view can draw; otherwise why it cannot.
    const std::string& problem() const { return problem_; }

    // The current view adapted to this size as a resize of the window would
    // adapt it, the lens angle spanning the new width; the program's own
    // viewer is not touched.
    Viewer currentView() const;
    // Draws the ribbon as `view` sees it; the picture stays valid until the
    // next draw.
    const PixelSurface& draw(const Viewer& view);

private:
    int width_;
    int height_;
    PixelSurface surface_;
    Look look_;
    std::unique_ptr<FrameRecords> scratch_;
    std::string problem_;
};

// One picture of the current view at width x height, handed to `use`.
// False with `error` when it could not be drawn (or `use` said false).
bool drawCurrentView(int width, int height, const std::function<bool(const PixelSurface&)>& use,
                     std::string& error);

// The tumble from the current view: frame k is the view turned k tumble
// steps, as k idle cycles would turn it (32 make one full turn), each handed
// to `use` as it is drawn, with its index; only one frame exists at a time.
// `use` answers false to stop. False with `error` when a frame could not be
// drawn; stopping is no error of this function's.
bool drawTumble(int width, int height, int frames, const std::function<bool(const PixelSurface&, int)>& use,
                std::string& error);

// The frames of one full turn of the tumble.
constexpr int framesPerTurn = 32;

}  // namespace vx
