#include "app/offscreen_view.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "app/app_state.h"
#include "app/curve_state.h"
#include "app/idle_cycle.h"
#include "app/view_commands.h"
#include "app/window_bitmap.h"
#include "platform/allocation_gate.h"
#include "platform/pixel_storage.h"
#include "platform/window/window_services.h"
#include "render/draw_ribbon.h"
#include "viewer/look_along.h"
#include "viewer/viewer_motion.h"

namespace vx {

std::string pictureSizeProblem(int width, int height) {
    // Both sides must lie in 1 to 8192, so 8192x1 passes and 0x600 is refused. The upper limit
    // also lets the constructor narrow the sides to int16 without loss.
    if (width >= 1 && height >= 1 && width <= maxPictureSide && height <= maxPictureSide) return {};
    return "the size " + std::to_string(width) + "x" + std::to_string(height) + " is outside 1x1 to " +
           std::to_string(maxPictureSide) + "x" + std::to_string(maxPictureSide);
}

OffscreenView::OffscreenView(int width, int height) : width_(width), height_(height) {
    problem_ = pictureSizeProblem(width, height);
    if (!problem_.empty()) return;
    const WindowBitmap* canvas = appState.canvas;
    if (canvas == nullptr || !canvas->isComplete()) {
        problem_ = "the window has no picture to draw from (its canvas could not be made)";
        return;
    }
    const std::string noMemory =
        "not enough memory for a " + std::to_string(width) + "x" + std::to_string(height) + " picture";
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (!fillPixels(surface_.pixels, count, 0, AllocationSite::WindowSurface)) {
        problem_ = noMemory;
        return;
    }
    surface_.width = width;
    surface_.height = height;
    // The frame's working storage, asked for as the window's canvas is.
    if (allocationAllowed(AllocationSite::CanvasBitmap)) scratch_.reset(new (std::nothrow) FrameRecords);
    if (scratch_ == nullptr) {
        problem_ = noMemory;
        return;
    }
    // Threads for heavy pictures: layers for a split by depth only up to a
    // few screens' worth of pixels.
    const int threads = BandPool::chosenThreads();
    if (threads > 1 && allocationAllowed(AllocationSite::CanvasBitmap)) {
        constexpr std::size_t mostLayered = 4u << 20;
        bands_ = std::make_unique<BandScratch>(threads, width, height, count <= mostLayered);
        if (bands_->complete()) {
            pool_ = std::make_unique<BandPool>(threads);
        } else {
            bands_.reset();
        }
    }
    // The main canvas's look: its ramps (exact or nearest colours), mode,
    // outlines and background.
    look_ = canvas->look(appState.lightDirection);
}

OffscreenView::~OffscreenView() = default;

Viewer OffscreenView::currentView() const {
    Viewer view = theViewer;
    if (!problem_.empty()) return view;
    // As the window's Size handler does it.
    const int16 dpiX = getDeviceCaps(nullptr, DeviceCap::LogPixelsX);
    const int16 dpiY = getDeviceCaps(nullptr, DeviceCap::LogPixelsY);
    resizeViewer(view, static_cast<int16>(width_), static_cast<int16>(height_), dpiX, dpiY);
    // A resize alone keeps the focal length of the old width until the next
    // fit; a picture of another size keeps the lens angle across its own
    // width instead, as the window started at that size shows it. At the
    // window's own size the view is the window's, to the bit.
    if (width_ != theViewer.clientWidth || height_ != theViewer.clientHeight) setLensAngle(view, view.lensAngle);
    return view;
}

const PixelSurface& OffscreenView::draw(const Viewer& view, const PictureMarks& marks) {
    drawRibbon(shellRibbon, view, look_, surface_, *scratch_, pool_.get(), bands_.get());
    if (marks) marks(surface_, view);
    return surface_;
}

bool drawCurrentView(int width, int height, const std::function<bool(const PixelSurface&)>& use,
                     std::string& error, const PictureMarks& marks) {
    OffscreenView offscreen(width, height);
    if (!offscreen.problem().empty()) {
        error = offscreen.problem();
        return false;
    }
    return use(offscreen.draw(offscreen.currentView(), marks));
}

bool drawTumble(int width, int height, int frames, const std::function<bool(const PixelSurface&, int)>& use,
                std::string& error, TurnAxis axis, const PictureMarks& marks) {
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
        if (!use(offscreen.draw(view, marks), k)) return true;
    }
    return true;
}

}  // namespace vx
