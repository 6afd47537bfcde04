#include "app/offscreen_view.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "app/app_state.h"
#include "app/idle_cycle.h"
#include "app/view_commands.h"
#include "platform/window/offscreen_window.h"
#include "platform/window/window.h"
#include "render/window_bitmap.h"
#include "viewer/look_along.h"
#include "viewer/viewer_motion.h"

namespace vx {

std::string pictureSizeProblem(int width, int height) {
    if (width >= 1 && height >= 1 && width <= maxPictureSide && height <= maxPictureSide) return {};
    return "the size " + std::to_string(width) + "x" + std::to_string(height) + " is outside 1x1 to " +
           std::to_string(maxPictureSide) + "x" + std::to_string(maxPictureSide);
}

OffscreenView::OffscreenView(int width, int height) : width_(width), height_(height) {
    problem_ = pictureSizeProblem(width, height);
    if (!problem_.empty()) return;
    const WindowBitmap* look = appState.canvas;
    if (look == nullptr || !look->isComplete()) {
        problem_ = "the window has no picture to draw from (its canvas could not be made)";
        return;
    }
    const std::string noMemory =
        "not enough memory for a " + std::to_string(width) + "x" + std::to_string(height) + " picture";
    window_ = createOffscreenWindow(static_cast<int16>(width), static_cast<int16>(height));
    if (window_ == nullptr) {
        problem_ = noMemory;
        return;
    }
    canvas_ = new (std::nothrow) WindowBitmap(window_, static_cast<int16>(width), static_cast<int16>(height));
    if (canvas_ == nullptr || !canvas_->isComplete()) {
        problem_ = noMemory;
        return;
    }
    const int rungs = std::max(ribbonArrays.ribbonCount - 1, 1);
    ladder_ = new (std::nothrow) Quadrilateral[static_cast<size_t>(rungs)];
    if (ladder_ == nullptr) {
        problem_ = noMemory;
        return;
    }
    // The main canvas's look: its ramps (exact or nearest colours) and mode.
    std::memcpy(canvas_->greyRamp, look->greyRamp, sizeof look->greyRamp);
    std::memcpy(canvas_->frontRamp, look->frontRamp, sizeof look->frontRamp);
    std::memcpy(canvas_->backRamp, look->backRamp, sizeof look->backRamp);
    canvas_->twoColor = look->twoColor;
    canvas_->outlines = look->outlines;
    canvas_->setBackgroundColor(look->backgroundColor);
}

OffscreenView::~OffscreenView() {
    delete[] ladder_;
    delete canvas_;
    if (window_ != nullptr) destroyOffscreenWindow(window_);
}

Viewer OffscreenView::currentView() const {
    Viewer view = theViewer;
    if (window_ == nullptr) return view;
    // As the window's Size handler does it.
    DcHandle dc = getDC(window_);
    const int16 dpiX = getDeviceCaps(dc, DeviceCap::LogPixelsX);
    const int16 dpiY = getDeviceCaps(dc, DeviceCap::LogPixelsY);
    if (dc != nullptr) releaseDC(window_, dc);
    resizeViewer(view, static_cast<int16>(width_), static_cast<int16>(height_), dpiX, dpiY);
    // A resize alone keeps the focal length of the old width until the next
    // fit; a picture of another size keeps the lens angle across its own
    // width instead, as the window started at that size shows it. At the
    // window's own size the view is the window's, to the bit.
    if (width_ != theViewer.clientWidth || height_ != theViewer.clientHeight) setLensAngle(view, view.lensAngle);
    return view;
}

const PixelSurface& OffscreenView::draw(const Viewer& view) {
    const int16 samples = static_cast<int16>(ribbonArrays.ribbon != nullptr ? ribbonArrays.ribbonCount : 0);
    canvas_->renderFrame(view, appState.lightDirection, ribbonArrays.ribbon, ladder_, samples);
    return window_->surface;
}

bool drawCurrentView(int width, int height, const std::function<bool(const PixelSurface&)>& use,
                     std::string& error) {
    OffscreenView offscreen(width, height);
    if (!offscreen.problem().empty()) {
        error = offscreen.problem();
        return false;
    }
    return use(offscreen.draw(offscreen.currentView()));
}

bool drawTumble(int width, int height, int frames, const std::function<bool(const PixelSurface&, int)>& use,
                std::string& error, TurnAxis axis) {
    OffscreenView offscreen(width, height);
    if (!offscreen.problem().empty()) {
        error = offscreen.problem();
        return false;
    }
    if (frames < 1) return true;
    const double turn = turnPerFrame(frames);
    std::optional<PrincipalAxes> principal;
    if (axis == TurnAxis::PrincipalAxis) principal = curvePrincipalAxes();
    Viewer view = offscreen.currentView();
    for (int k = 0; k < frames; ++k) {
        if (k > 0 && principal) {
            turnViewerAbout(view, principal->axis[0], turn);
        } else if (k > 0) {
            rotateViewer(view, 0.0, turn, 0.0);
        }
        if (!use(offscreen.draw(view), k)) return true;
    }
    return true;
}

}  // namespace vx
