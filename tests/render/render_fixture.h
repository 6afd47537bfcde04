#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/app_state.h"
#include "app/curve_state.h"
#include "app/shell_build.h"
#include "curve/ribbon_builder.h"
#include "tests/support/ladder_oracle.h"
#include "platform/allocation_gate.h"
#include "platform/gdi/gdi.h"
#include "platform/headless/headless_backend.h"
#include "platform/window/window.h"
#include "platform/window/window_services.h"
#include "render/depth_order.h"
#include "app/window_bitmap.h"
#include "viewer/viewer.h"

namespace vx::testing {

// The canvas made to take its next frame as if the frames before had each
// taken `lastSeconds` on one thread, two in a row longer than a heavy frame:
// it goes on its threads.
inline void asIfHeavyOnOneThread(WindowBitmap& canvas, double lastSeconds) {
    canvas.lastDrawSeconds = lastSeconds;
    canvas.heavyFramesInARow = 2;
    canvas.lastDrawThreads = 1;
    canvas.framesBeforeBands = 0;
}

constexpr ColorRef green = rgb(0, 255, 0);
constexpr ColorRef darkRed = rgb(128, 0, 0);
constexpr ColorRef black = rgb(0, 0, 0);

// What the test window's procedure saw.
struct CanvasProcLog {
    int destroys = 0;
    size_t messageBoxesAtDestroy = 0;
    int windowDCsAtDestroy = -1;
    const HeadlessBackend* display = nullptr;
};

inline CanvasProcLog& canvasProcLog() {
    static CanvasProcLog log;
    return log;
}

inline LResult canvasTestProc(WindowHandle window, Msg message, WParam wParam, LParam lParam) {
    CanvasProcLog& log = canvasProcLog();
    if (message == Msg::Destroy) {
        ++log.destroys;
        log.messageBoxesAtDestroy = log.display != nullptr ? log.display->messageBoxes().size() : 0;
        log.windowDCsAtDestroy = windowServiceCounts().liveWindowDCs;
        return 0;
    }
    return defWindowProc(window, message, wParam, lParam);
}

inline void failOnWindowMisuse(const char* what) { ADD_FAILURE() << "window services misuse: " << what; }

// A headless display with a small screen and a smaller client area, and one
// shown window on it, so that the canvas is larger than the window.
class CanvasTest : public ::testing::Test {
protected:
    static constexpr int16 screenW = 64;
    static constexpr int16 screenH = 48;
    static constexpr int16 clientW = 40;
    static constexpr int16 clientH = 30;

    void SetUp() override { openDisplay(screenW, screenH, clientW, clientH); }

    void TearDown() override {
        canvas.reset();
        shellRibbon.release();
        resetWindowServices();
        installWindowBackend(nullptr);
        setWindowMisuseHandler(nullptr);
        setAllocationGate(nullptr);
    }

    void openDisplay(int16 sw, int16 sh, int16 cw, int16 ch) {
        resetWindowServices();
        resetWindowMisuses();
        setWindowMisuseHandler(failOnWindowMisuse);
        setAllocationGate(nullptr);
        display.setScreenSize(sw, sh);
        display.setClientSize(cw, ch);
        installWindowBackend(&display);
        canvasProcLog() = CanvasProcLog{};
        canvasProcLog().display = &display;
        if (!isClassRegistered("CanvasTestClass")) {
            WindowClass c;
            c.className = "CanvasTestClass";
            c.style = csHRedraw | csVRedraw;
            c.proc = canvasTestProc;
            c.background = rgb(0, 0, 255);  // not the canvas's green
            registerClass(c);
        }
        window = createWindow("CanvasTestClass", "Canvas", wsOverlappedWindow, useDefault, useDefault,
                              useDefault, useDefault, nullptr, nullptr, nullptr);
        showWindow(window, 1);
        beforeCanvas = gdiCounts();
    }

    // The program's window, 640x480 on a 1920x1080 screen, with the viewer
    // fitted to it and `family` chosen (numSteps > 0 in place of its preset's).
    void openFamilyWindow(int16 family, int16 numSteps = 0) {
        openDisplay(1920, 1080, 640, 480);
        initializeShellGlobals();
        resizeViewer(theViewer, 640, 480, 96, 96);
        selectFamily(family);
        if (numSteps > 0) curveParams.numSteps = numSteps;
    }

    // A second window of the same class, shown, beside the first: for a
    // canvas to be compared with the first one's.
    WindowHandle openSecondWindow(const char* title) {
        WindowHandle second = createWindow("CanvasTestClass", title, wsOverlappedWindow, useDefault, useDefault,
                                           useDefault, useDefault, nullptr, nullptr, nullptr);
        showWindow(second, 1);
        return second;
    }

    // The ribbon of the curve parameters as they stand.
    void buildCurrentRibbon() {
        buildShellRibbon(window);
    }

    WindowBitmap& makeCanvas() {
        canvas = std::make_unique<WindowBitmap>(window);
        return *canvas;
    }

    ColorRef windowPixel(int x, int y) const { return window->surface.at(x, y); }
    ColorRef canvasPixel(int x, int y) const {
        return getPixel(canvas->memoryDC, static_cast<int16>(x), static_cast<int16>(y));
    }

    // Counts the pixels of the rectangle [x0, x1) x [y0, y1) of the window
    // (or of the canvas) that are not `color`.
    int windowPixelsOtherThan(ColorRef color, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += windowPixel(x, y) != color ? 1 : 0;
        return n;
    }
    int canvasPixelsOtherThan(ColorRef color, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += canvasPixel(x, y) != color ? 1 : 0;
        return n;
    }

    // Paints the whole client area one colour straight through a window context.
    void paintWindow(ColorRef color) {
        DcHandle dc = getDC(window);
        BrushHandle b = createSolidBrush(color);
        BrushHandle old = selectObject(dc, b);
        patBlt(dc, 0, 0, window->clientWidth, window->clientHeight, RasterOp::PatCopy);
        selectObject(dc, old);
        deleteObject(b);
        releaseDC(window, dc);
    }

    HeadlessBackend display;
    WindowHandle window = nullptr;
    std::unique_ptr<WindowBitmap> canvas;
    GdiCounts beforeCanvas;
};

// A viewer whose projection of a view point (x, -y, 0) is pixel (x, y)
// truncated: unit half-extents and pixel scale, no offset, and an eye so far
// away that depths of a few units move no vertex given at a half pixel.
inline Viewer pixelViewer(int16 clientWidth, int16 clientHeight) {
    Viewer v;
    v.size = 1.0;
    v.halfWidth = 1.0;
    v.halfHeight = 1.0;
    v.distance = 1000.0;
    v.focalLength = 1000.0;
    v.lensAngle = 1.047197551;
    v.eye = Vec3{0.0, 0.0, 1000.0};
    v.clientWidth = clientWidth;
    v.clientHeight = clientHeight;
    v.pixelHalfWidth = 1;
    v.pixelHalfHeight = 1;
    v.pixelCenterX = 0;
    v.pixelCenterY = 0;
    return v;
}

// The view point that pixelViewer puts at pixel (x, y).
inline Vec3 px(double x, double y, double z = 0.0) { return Vec3{x, -y, z}; }

// Samples and their ladder, as the builder would leave them.
struct Strip {
    std::vector<RibbonSample> samples;
    std::vector<Quadrilateral> ladder;

    void add(Vec3 point, Vec3 edge, Vec3 binormal = Vec3{0.0, 0.5, 0.0}) {
        samples.push_back(RibbonSample{point, edge, binormal});
        ladder.resize(samples.size() - 1);
    }
    int16 steps() const { return static_cast<int16>(samples.size()); }
};

// One rung with the corners (a, b, b', a') in pixels.
inline Strip oneRung(Vec3 a, Vec3 b, Vec3 b1, Vec3 a1, Vec3 binormal = Vec3{0.0, 0.5, 0.0}) {
    Strip s;
    s.add(a, b, binormal);
    s.add(a1, b1, binormal);
    return s;
}

// A horizontal band from `top` to `bottom` cut into rungs at the given columns.
inline Strip band(std::initializer_list<double> columns, double top, double bottom,
                  Vec3 binormal = Vec3{0.0, 0.5, 0.0}) {
    Strip s;
    for (double x : columns) s.add(px(x, top), px(x, bottom), binormal);
    return s;
}

// One rung over the whole window and much of the canvas beyond, drawn
// because one corner lands in the window.
inline Strip coverStrip() {
    return oneRung(px(-10.5, -3.5), px(-10.5, 50.5), px(60.5, 50.5), px(20.5, 10.5));
}

constexpr Vec3 lightAbove{0.0, 1.0, 0.0};

// A ribbon holding these samples.
inline Ribbon ribbonOf(const std::vector<RibbonSample>& samples) {
    Ribbon ribbon;
    if (ribbon.provide(static_cast<int>(samples.size()))) std::copy(samples.begin(), samples.end(), ribbon.samples());
    return ribbon;
}

inline void render(WindowBitmap& canvas, const Viewer& viewer, Strip& strip, Vec3 light = lightAbove) {
    canvas.renderFrame(viewer, light, ribbonOf(strip.samples));
}

// The frame drawn through the ladder, one step after another as the
// rendering pass is described: the rungs filled, sorted and shaded in the
// ladder itself (arrangeLadder), every one drawn with drawRung, and the
// canvas copied to the window. renderFrame must leave the same pixels
// without writing the ladder. With `reversed` the sorted rungs are drawn
// nearest first, to show that a picture depends on the order.
inline void renderThroughTheLadder(WindowBitmap& canvas, const Viewer& viewer, Vec3 light,
                                   const RibbonSample* ribbon, Quadrilateral* ladder, int16 numSteps,
                                   bool reversed = false) {
    canvas.clearCanvas();
    DcHandle windowDC = getDC(canvas.window);
    const int rungs = numSteps > 1 ? numSteps - 1 : 0;
    arrangeLadder(viewer, light, ribbon, ladder, numSteps);
    canvas.selectPenPair(windowDC, canvas.outlineColor, 1, PenStyle::Solid);
    for (int k = 0; k < rungs; ++k) drawRung(canvas, windowDC, viewer, ladder[reversed ? rungs - 1 - k : k]);
    canvas.releasePenPair(windowDC);
    bitBlt(windowDC, 0, 0, viewer.clientWidth, viewer.clientHeight, canvas.memoryDC, 0, 0, RasterOp::SrcCopy);
    releaseDC(canvas.window, windowDC);
}

inline void renderThroughTheLadder(WindowBitmap& canvas, const Viewer& viewer, Strip& strip,
                                   Vec3 light = lightAbove, bool reversed = false) {
    renderThroughTheLadder(canvas, viewer, light, strip.samples.data(), strip.ladder.data(), strip.steps(),
                           reversed);
}

}  // namespace vx::testing
