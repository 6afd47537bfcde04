#include "app/window_bitmap.h"

#include "platform/int16_range.h"
#include "resources/captions.h"

namespace vx {

WindowBitmap::WindowBitmap(WindowHandle windowHandle)
    : WindowBitmap(windowHandle, getSystemMetrics(SystemMetric::ScreenWidth),
                   getSystemMetrics(SystemMetric::ScreenHeight), true) {}

WindowBitmap::WindowBitmap(WindowHandle windowHandle, int16 width, int16 height)
    : WindowBitmap(windowHandle, width, height, false) {}

WindowBitmap::WindowBitmap(WindowHandle windowHandle, int16 width, int16 height, bool reportFailure) {
    screenWidth = width;
    screenHeight = height;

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

    oldBitmap = selectObject(memoryDC, canvasBitmap);

    outlineColor = rgb(128, 0, 0);
    backgroundColor = rgb(0, 255, 0);
    backgroundBrush = createSolidBrush(backgroundColor);

    clearCanvasAndWindow();
    // Exact colours from the start, as the checked "Pretty Shading" item says.
    setShadingMode(Pretty);

    if (windowDC != nullptr) releaseDC(window, windowDC);
    twoColor = 0;
    const int threads = BandPool::chosenThreads();
    if (isComplete() && threads > 1) {
        bandPool = std::make_unique<BandPool>(threads);
        bandScratch = std::make_unique<BandScratch>();
    }
    if (isComplete()) coverScratch = std::make_unique<CoverScratch>(screenWidth, screenHeight, threads > 1 ? threads : 1);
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
    patBlt(memoryDC, 0, 0, screenWidth, screenHeight, RasterOp::PatCopy);
    drawn = Rect{};
    const Rect client = getClientRect(window);
    patBlt(windowDC, saturateToInt16(client.left), saturateToInt16(client.top), saturateToInt16(client.right),
           saturateToInt16(client.bottom), RasterOp::PatCopy);
    releaseBrushPair(windowDC);
    releaseDC(window, windowDC);
}

void WindowBitmap::clearCanvas() { clearCanvas(0); }

void WindowBitmap::clearCanvas(int16 rowsShown) {
    if (!isComplete()) return;
    oldMemoryBrush = selectObject(memoryDC, backgroundBrush);
    // The rows a frame draws into and copies out are cleared in a fill of
    // their own, which unless it is itself canvas-sized goes through the
    // cache, where the frame then finds them; the rest of a screen-sized
    // canvas goes out past the cache.
    const int16 near = rowsShown < 0 ? int16{0} : rowsShown > screenHeight ? screenHeight : rowsShown;
    if (near > 0) patBlt(memoryDC, 0, 0, screenWidth, near, RasterOp::PatCopy);
    patBlt(memoryDC, 0, near, screenWidth, static_cast<int16>(screenHeight - near), RasterOp::PatCopy);
    selectObject(memoryDC, oldMemoryBrush);
    drawn = Rect{};
}

void WindowBitmap::clearDrawn() {
    if (!isComplete()) return;
    if (drawn.right > drawn.left && drawn.bottom > drawn.top) {
        oldMemoryBrush = selectObject(memoryDC, backgroundBrush);
        // The box lies on the canvas, so its numbers are those of the canvas.
        patBlt(memoryDC, static_cast<int16>(drawn.left), static_cast<int16>(drawn.top),
               static_cast<int16>(drawn.right - drawn.left), static_cast<int16>(drawn.bottom - drawn.top),
               RasterOp::PatCopy);
        selectObject(memoryDC, oldMemoryBrush);
    }
    drawn = Rect{};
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

void WindowBitmap::paintCanvas() {
    PaintInfo paint;
    DcHandle paintDC = beginPaint(window, paint);
    // Without a canvas the paint is still taken, so that it is not asked again.
    if (paintDC != nullptr && isComplete()) {
        const int16 left = saturateToInt16(paint.paint.left);
        const int16 top = saturateToInt16(paint.paint.top);
        bitBlt(paintDC, left, top, saturateToInt16(paint.paint.right - paint.paint.left),
               saturateToInt16(paint.paint.bottom - paint.paint.top), memoryDC, left, top, RasterOp::SrcCopy);
    }
    endPaint(window, paint);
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
