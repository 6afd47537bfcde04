#pragma once

#include <functional>
#include <string>

#include <memory>

#include "app/idle_cycle.h"
#include "platform/gdi/pixel_surface.h"
#include "render/band_pool.h"
#include "render/banded_rungs.h"
#include "render/frame_records.h"
#include "render/look.h"
#include "viewer/viewer.h"

namespace vx {

// What is drawn over a picture once the ribbon is in it (the marks at a
// point of the curve), through the view it was drawn with; empty: nothing.
using PictureMarks = std::function<void(PixelSurface& picture, const Viewer& view)>;

// The largest picture or animation frame drawn off the window, each way:
// the canvas's pixel limit.
constexpr int maxPictureSide = 8192;

// A size for a picture, checked: empty when it is fine, else why not.
std::string pictureSizeProblem(int width, int height);

// A picture of a chosen size with the look of the main window's canvas (its
// shading ramps, colour mode, outlines and background), drawn by drawRibbon:
// no window, and every record of the program left as it was. The ribbon
// drawn is the last build's.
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
    // Draws the ribbon as `view` sees it, then the marks; the picture stays
    // valid until the next draw.
    const PixelSurface& draw(const Viewer& view, const PictureMarks& marks = {});

private:
    int width_;
    int height_;
    PixelSurface surface_;
    Look look_;
    std::unique_ptr<FrameRecords> scratch_;
    // The threads a heavy picture is drawn on, as the window's heavy frames
    // are (none when one thread is chosen or memory is short).
    std::unique_ptr<BandPool> pool_;
    std::unique_ptr<BandScratch> bands_;
    std::string problem_;
};

// One picture of the current view at width x height, handed to `use`.
// False with `error` when it could not be drawn (or `use` said false).
bool drawCurrentView(int width, int height, const std::function<bool(const PixelSurface&)>& use,
                     std::string& error, const PictureMarks& marks = {});

// The frames of one full turn of the tumble.
constexpr int framesPerTurn = 32;

// What an animation turns about: the tumble's axis (the world's y axis, the
// screen's vertical at the start), or the curve's own principal axis, the
// direction of its greatest spread (principalAxes of its points).
enum class TurnAxis { Tumble, PrincipalAxis };

// The turn from one frame to the next when `frames` frames make one whole
// turn: the 32 tumble steps of the window's full turn shared out, so that 32
// frames turn exactly one tumble step each.
constexpr double turnPerFrame(int frames) { return (framesPerTurn * tumbleStep) / frames; }

// One whole turn from the current view in `frames` frames: frame k is the
// view turned k times turnPerFrame(frames) about `axis`, each turn applied
// to the last as the idle cycle applies its tumble step (so a 32-frame turn
// about the tumble's axis is what the next idle cycles draw). Each frame is
// handed to `use` as it is drawn, with its index; only one frame exists at
// a time. `use` answers false to stop. False with `error` when a frame
// could not be drawn; stopping is no error of this function's. Without a
// built curve the principal axis is the tumble's.
bool drawTumble(int width, int height, int frames, const std::function<bool(const PixelSurface&, int)>& use,
                std::string& error, TurnAxis axis = TurnAxis::Tumble, const PictureMarks& marks = {});

}  // namespace vx
