#include "app/window_bitmap.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi_objects.h"
#include "platform/int16_range.h"
#include "resources/captions.h"

namespace vx {

WindowBitmap::WindowBitmap(WindowHandle windowHandle, CanvasMemory memory)
    : WindowBitmap(windowHandle, getSystemMetrics(SystemMetric::ScreenWidth),
                   getSystemMetrics(SystemMetric::ScreenHeight), true, memory) {}

WindowBitmap::WindowBitmap(WindowHandle windowHandle, int16 width, int16 height)
    : WindowBitmap(windowHandle, width, height, false, CanvasMemory::Cleared) {}

WindowBitmap::WindowBitmap(WindowHandle windowHandle, int16 width, int16 height, bool reportFailure,
                           CanvasMemory memory) {
    screenWidth = width;
    screenHeight = height;
    if (memory == CanvasMemory::Cleared) ready = Rect{0, 0, screenWidth, screenHeight};

    window = windowHandle;
    DcHandle windowDC = getDC(window);

    memoryDC = createCompatibleDC(windowDC);

    canvasBitmap = createCompatibleBitmap(windowDC, screenWidth, screenHeight);
    if (canvasBitmap != nullptr && memoryDC == nullptr) {
        // A bitmap with no context to hold it is no canvas either.
        deleteObject(canvasBitmap);
        canvasBitmap = nullptr;
    }
    if (canvasBitmap == nullptr) {
        if (reportFailure) messageBox(window, bitmapFailureText, memoryProblemsCaption, mbOk | mbIconExclamation);
        if (windowDC != nullptr) releaseDC(window, windowDC);
        if (reportFailure) sendMessage(window, Msg::Destroy, 0, 0);
        return;
    }

    // A canvas taken on demand starts as one pixel, its rows spread out
    // within the screen-sized memory as the window shows more of it.
    if (memory == CanvasMemory::OnDemand) {
        reshapeBitmap(canvasBitmap, 1, 1);
        ready = Rect{0, 0, 1, 1};
    }
    oldBitmap = selectObject(memoryDC, canvasBitmap);

    outlineColor = rgb(128, 0, 0);
    backgroundColor = rgb(0, 255, 0);
    backgroundBrush = createSolidBrush(backgroundColor);
    restColor = backgroundColor;

    clearCanvasAndWindow();
    // Exact colours from the start, as the checked "Pretty Shading" item says.
    setShadingMode(Pretty);

    if (windowDC != nullptr) releaseDC(window, windowDC);
    twoColor = 0;
    const int threads = BandPool::chosenThreads();
    if (isComplete() && threads > 1) {
        bandPool = std::make_unique<BandPool>(threads);
        bandScratch = std::make_unique<BandScratch>(threads, screenWidth, screenHeight);
    }
    if (isComplete()) coverScratch = std::make_unique<CoverScratch>(screenWidth, screenHeight, 1);
}

WindowBitmap::~WindowBitmap() {
    // A half-built canvas holds only its memory context.
    if (backgroundBrush != nullptr) deleteObject(backgroundBrush);
    if (canvasBitmap != nullptr && oldBitmap != nullptr) selectObject(memoryDC, oldBitmap);
    if (memoryDC != nullptr) deleteDC(memoryDC);
    if (canvasBitmap != nullptr) deleteObject(canvasBitmap);
}

void WindowBitmap::setShadingMode(uint8 mode) {
    if (!isComplete()) return;
    DcHandle windowDC = getDC(window);
    if (mode == Fast && windowDC != nullptr) {
        // The nearest pure colours keep every fill brush solid on a device
        // with few colours.
        for (int i = 0; i < 256; ++i) {
            const uint8 level = static_cast<uint8>(i);
            greyRamp[i] = getNearestColor(windowDC, rgb(level, level, level));
            frontRamp[i] = getNearestColor(windowDC, rgb(level, level, 0));
            backRamp[i] = getNearestColor(windowDC, rgb(level, 0, level));
        }
    } else if (mode == Pretty) {
        for (int i = 0; i < 256; ++i) {
            const uint8 level = static_cast<uint8>(i);
            greyRamp[i] = rgb(level, level, level);
            frontRamp[i] = rgb(level, level, 0);
            backRamp[i] = rgb(level, 0, level);
        }
    }
    if (windowDC != nullptr) releaseDC(window, windowDC);
}

void WindowBitmap::clearCanvasAndWindow() {
    if (!isComplete()) return;
    DcHandle windowDC = getDC(window);
    if (windowDC == nullptr) return;
    // A brush of its own for the pair, not backgroundBrush: the pair deletes
    // what it made.
    selectBrushPair(windowDC, backgroundColor);
    // What is not ready is the background from now on without being written.
    patBlt(memoryDC, 0, 0, static_cast<int16>(ready.right), static_cast<int16>(ready.bottom), RasterOp::PatCopy);
    restColor = backgroundColor;
    drawn = Rect{};
    lostFrame = LostFrame{};
    const Rect client = getClientRect(window);
    patBlt(windowDC, saturateToInt16(client.left), saturateToInt16(client.top), saturateToInt16(client.right),
           saturateToInt16(client.bottom), RasterOp::PatCopy);
    releaseBrushPair(windowDC);
    releaseDC(window, windowDC);
}

void WindowBitmap::clearCanvas() { clearCanvas(0); }

void WindowBitmap::clearCanvas(int16 rowsShown) {
    if (!isComplete()) return;
    // No frame is left on the canvas to be drawn again.
    lostFrame = LostFrame{};
    clearWhole(rowsShown);
}

void WindowBitmap::clearWhole(int16 rowsShown) {
    // What is not ready is the background from now on without being written.
    const int16 width = static_cast<int16>(ready.right);
    const int16 height = static_cast<int16>(ready.bottom);
    oldMemoryBrush = selectObject(memoryDC, backgroundBrush);
    // The rows a frame draws into and copies out are cleared in a fill of
    // their own, which unless it is itself canvas-sized goes through the
    // cache, where the frame then finds them; the rest of a screen-sized
    // canvas goes out past the cache.
    const int16 near = rowsShown < 0 ? int16{0} : rowsShown > height ? height : rowsShown;
    if (near > 0) patBlt(memoryDC, 0, 0, width, near, RasterOp::PatCopy);
    if (height > near) patBlt(memoryDC, 0, near, width, static_cast<int16>(height - near), RasterOp::PatCopy);
    selectObject(memoryDC, oldMemoryBrush);
    restColor = backgroundColor;
    drawn = Rect{};
}

void WindowBitmap::clearDrawn() {
    if (!isComplete()) return;
    if (drawn.left <= 0 && drawn.top <= 0 && drawn.right >= screenWidth && drawn.bottom >= screenHeight) {
        // All of it, as after a new background.
        clearWhole(0);
        return;
    }
    if (drawn.right > drawn.left && drawn.bottom > drawn.top) {
        // Past the ready part the box is the background already: the rest
        // stands for another colour only after a new background, when the
        // box is the whole canvas.
        oldMemoryBrush = selectObject(memoryDC, backgroundBrush);
        // A box that spans most of the bitmap's rows is cleared in whole
        // rows: one run of memory, quicker than the box's spans, and beside
        // the box each row is the background already. A narrow one on a wide
        // bitmap is cleared as it stands. The box lies on the canvas, so its
        // numbers are those of the canvas (the fill stops at the ready
        // part's edge).
        const int32 rowWidth = gdi::targetOf(*memoryDC).width;
        const bool wholeRows = 4 * (drawn.right - drawn.left) >= 3 * rowWidth;
        const int32 left = wholeRows ? 0 : drawn.left;
        const int32 width = wholeRows ? screenWidth : drawn.right - drawn.left;
        patBlt(memoryDC, static_cast<int16>(left), static_cast<int16>(drawn.top), static_cast<int16>(width),
               static_cast<int16>(drawn.bottom - drawn.top), RasterOp::PatCopy);
        selectObject(memoryDC, oldMemoryBrush);
    }
    drawn = Rect{};
}

void WindowBitmap::makeReady(const Rect& box) {
    const int32 right = std::min<int32>(box.right, screenWidth);
    const int32 bottom = std::min<int32>(box.bottom, screenHeight);
    if (box.left >= right || box.top >= bottom || (right <= ready.right && bottom <= ready.bottom)) return;
    const int32 newRight = std::max(ready.right, right);
    const int32 newBottom = std::max(ready.bottom, bottom);
    if (!reshapeBitmap(canvasBitmap, static_cast<int16>(newRight), static_cast<int16>(newBottom))) return;
    const SurfaceView view = gdi::targetOf(*memoryDC);
    const auto fill = [&](int32 left, int32 top, int32 rightEnd, int32 bottomEnd) {
        for (int32 y = top; y < bottomEnd; ++y) {
            ColorRef* row = view.pixels + static_cast<size_t>(y) * static_cast<size_t>(view.width);
            std::fill(row + left, row + rightEnd, restColor);
        }
    };
    // Right of the rows that were ready, then the rows below them.
    fill(ready.right, 0, newRight, ready.bottom);
    fill(0, ready.bottom, newRight, newBottom);
    ready = Rect{0, 0, newRight, newBottom};
}

void WindowBitmap::setBackgroundColor(ColorRef color) {
    if (!isComplete() || color == backgroundColor) return;
    BrushHandle replacement = createSolidBrush(color);
    if (replacement == nullptr) return;
    deleteObject(backgroundBrush);
    backgroundBrush = replacement;
    backgroundColor = color;
    // None of the canvas is the new background yet: the next frame clears it all.
    drawn = Rect{0, 0, screenWidth, screenHeight};
}

bool WindowBitmap::sameFrameAs(const LostFrame& lost) const {
    if (lost.ribbon == nullptr || lost.ribbon->samples() != lost.samples || lost.ribbon->count() != lost.count ||
        lost.ribbon->provisions() != lost.provisions) {
        return false;
    }
    const Look now = look(lost.light);
    return now.background == lost.look.background && now.outline == lost.look.outline &&
           now.outlines == lost.look.outlines && now.twoColor == lost.look.twoColor &&
           std::memcmp(now.greyRamp, lost.look.greyRamp, sizeof now.greyRamp) == 0 &&
           std::memcmp(now.frontRamp, lost.look.frontRamp, sizeof now.frontRamp) == 0 &&
           std::memcmp(now.backRamp, lost.look.backRamp, sizeof now.backRamp) == 0;
}

void WindowBitmap::paintCanvas() {
    if (lostFrame.pending) {
        // The window has grown over what the last frame left out: that
        // frame is drawn again, whole, before any of it is shown.
        const Rect client = getClientRect(window);
        if (client.right > lostFrame.ready.right || client.bottom > lostFrame.ready.bottom) {
            const LostFrame lost = lostFrame;
            lostFrame = LostFrame{};
            makeReady(client);
            if (sameFrameAs(lost)) drawKeepingWhatIsLost(lost.viewer, lost.light, *lost.ribbon);
        }
    }
    PaintInfo paint;
    DcHandle paintDC = beginPaint(window, paint);
    // Without a canvas the paint is still taken, so that it is not asked again.
    if (paintDC != nullptr && isComplete()) {
        makeReady(paint.paint);
        const int16 left = saturateToInt16(paint.paint.left);
        const int16 top = saturateToInt16(paint.paint.top);
        bitBlt(paintDC, left, top, saturateToInt16(paint.paint.right - paint.paint.left),
               saturateToInt16(paint.paint.bottom - paint.paint.top), memoryDC, left, top, RasterOp::SrcCopy);
    }
    endPaint(window, paint);
}

void WindowBitmap::showFrame(const Viewer& viewer, Vec3 light, const Ribbon& ribbon) {
    if (!isComplete()) return;
    makeReady(Rect{0, 0, viewer.clientWidth, viewer.clientHeight});
    drawKeepingWhatIsLost(viewer, light, ribbon);
}

void WindowBitmap::drawKeepingWhatIsLost(const Viewer& viewer, Vec3 light, const Ribbon& ribbon) {
    drawingWholeFrame(window, true);
    renderFrame(viewer, light, ribbon);
    drawingWholeFrame(window, false);
    // A frame that reached past the ready part (below or right of the
    // client area, where nobody sees it) is kept, to be drawn again should
    // the window grow over it before the next frame.
    if (drawn.right <= ready.right && drawn.bottom <= ready.bottom) {
        lostFrame = LostFrame{};
    } else {
        lostFrame = LostFrame{true, ready, viewer, light, &ribbon, ribbon.samples(), ribbon.count(), ribbon.provisions(), look(light)};
    }
}

}  // namespace vx

namespace vx {

Look WindowBitmap::look(Vec3 light) const {
    Look out;
    out.light = light;
    out.background = backgroundColor;
    out.outline = outlineColor;
    out.outlines = outlines;
    std::memcpy(out.greyRamp, greyRamp, sizeof greyRamp);
    std::memcpy(out.frontRamp, frontRamp, sizeof frontRamp);
    std::memcpy(out.backRamp, backRamp, sizeof backRamp);
    out.twoColor = twoColor;
    return out;
}

}  // namespace vx
