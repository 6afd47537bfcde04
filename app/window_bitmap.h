#pragma once

#include <memory>

#include "curve/ribbon.h"
#include "geometry/vec3.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window_services.h"
#include "render/banded_rungs.h"
#include "render/frame_records.h"
#include "render/look.h"
#include "render/rung_cover.h"
#include "viewer/viewer.h"

namespace vx {

enum ShadingMode : uint8 { Fast = 0, Pretty = 1 };

// How a canvas takes its memory: cleared whole when it is made, or only as
// far as the window has shown it and frames have drawn on it, the rest left
// untouched until it is needed (and so, for the system, not yet in use).
// Both show the same pixels.
enum class CanvasMemory : uint8 { Cleared, OnDemand };

// The main window's off-screen canvas, screen-sized, with the picture's
// colours and shade ramps. Every frame is drawn here, then copied to the
// window in one transfer.
class WindowBitmap {
public:
    // createCanvas. On a bitmap failure it reports "Failure in Bitmap
    // Allocation!" and sends Destroy to the window; the canvas then holds
    // only its memory context (isComplete() is false).
    explicit WindowBitmap(WindowHandle window, CanvasMemory memory = CanvasMemory::Cleared);
    // A canvas of width x height for a window that is never shown. A bitmap
    // failure reports nothing and destroys nothing: isComplete() says it.
    WindowBitmap(WindowHandle window, int16 width, int16 height);
    // destroyCanvas: releases exactly the objects it holds.
    ~WindowBitmap();
    WindowBitmap(const WindowBitmap&) = delete;
    WindowBitmap& operator=(const WindowBitmap&) = delete;

    bool isComplete() const { return canvasBitmap != nullptr; }

    // On a canvas that is not complete every operation below does nothing,
    // except that paintCanvas still takes the paint, so it is not asked again.
    // A pair's pen or brush field is empty again once the pair is released.

    void setShadingMode(uint8 mode);
    void clearCanvasAndWindow();
    void clearCanvas();
    // The same, with the first rowsShown rows (those the window shows)
    // cleared apart from the rest.
    void clearCanvas(int16 rowsShown);
    // The same for the pixels a frame can have changed since the canvas was
    // last cleared (`drawn`), the rest being the background already.
    void clearDrawn();
    void paintCanvas();

    // The colour behind the ribbon from the next frame on (the canvas is
    // made with the classic green). Nothing on a canvas that is not complete,
    // or when the brush for the colour cannot be made.
    void setBackgroundColor(ColorRef color);

    void selectPenPair(DcHandle windowDC, ColorRef color, int16 penWidth, PenStyle style);
    void releasePenPair(DcHandle windowDC);
    void selectBrushPair(DcHandle windowDC, ColorRef color);
    void releaseBrushPair(DcHandle windowDC);

    // Draws the ribbon into the canvas, as drawRibbon draws it, with the
    // pen pair and a brush pair for each quadrilateral drawn, and copies the
    // client area to the window.
    void renderFrame(const Viewer& viewer, Vec3 light, const Ribbon& ribbon);
    // renderFrame, on a canvas whose memory is taken on demand as well: the
    // client area is made ready first. A frame that reached past what was
    // ready (where its pixels were not drawn) is kept, to be drawn again
    // should the window grow over what it left out before the next frame:
    // whatever the window shows is what a canvas cleared whole would show.
    void showFrame(const Viewer& viewer, Vec3 light, const Ribbon& ribbon);
    // The canvas's colours with this light, for drawRibbon.
    Look look(Vec3 light) const;

    BitmapHandle canvasBitmap = nullptr;
    BitmapHandle oldBitmap = nullptr;
    WindowHandle window = nullptr;
    DcHandle memoryDC = nullptr;
    int16 screenWidth = 0;
    int16 screenHeight = 0;
    PenHandle pen = nullptr;
    PenHandle oldWindowPen = nullptr;
    PenHandle oldMemoryPen = nullptr;
    BrushHandle brush = nullptr;
    BrushHandle oldWindowBrush = nullptr;
    BrushHandle oldMemoryBrush = nullptr;
    BrushHandle backgroundBrush = nullptr;
    ColorRef backgroundColor = 0;
    ColorRef outlineColor = 0;
    ColorRef greyRamp[256] = {};
    ColorRef frontRamp[256] = {};
    ColorRef backRamp[256] = {};
    uint8 twoColor = 0;
    // The box of the canvas that may differ from the background: the last
    // frame's quadrilaterals; empty once the canvas is cleared.
    Rect drawn;
    // The part of the canvas that has pixels, from its top left corner (as
    // far as the client area has reached): the bitmap has this shape, its
    // rows laid out within the screen-sized memory, and the rest of that
    // memory is as the system gave it (zero).
    // The canvas beyond stands for restColor, the background of the last
    // time the whole canvas was cleared; a frame's drawing stops at its
    // edge. The whole canvas when its memory is cleared when it is made.
    Rect ready;
    ColorRef restColor = 0;
    // The last frame shown, when it reached past the part that was ready
    // then (`ready` here): what it is drawn from, to draw it again, and the
    // ribbon's samples and the look it was drawn with, for it is drawn
    // again only with those still the same.
    struct LostFrame {
        bool pending = false;
        Rect ready;
        Viewer viewer;
        Vec3 light;
        const Ribbon* ribbon = nullptr;
        const RibbonSample* samples = nullptr;
        int count = 0;
        std::uint64_t provisions = 0;  // the ribbon's build it was drawn from
        Look look;
    };
    LostFrame lostFrame;
    // Nonzero: every rung is outlined with outlineColor; 0: rungs are only
    // filled, as a handout shows them.
    uint8 outlines = 1;
    // renderFrame's working arrays (no frame keeps anything in them).
    FrameRecords frameRecords;
    // The threads a heavy frame is drawn on, started with the canvas (none
    // when one thread is chosen), what they work in, how long the last frame
    // drawn farthest first on one thread took, how many threads the last
    // frame took, how long the last frame on threads would have taken on one
    // (its estimated work, scaled by secondsPerEstimated), the share of that
    // the last frames on threads took (on average), and how many frames are
    // to be drawn on one thread before threads are tried again.
    std::unique_ptr<BandPool> bandPool;
    std::unique_ptr<BandScratch> bandScratch;
    double lastDrawSeconds = 0.0;
    int heavyFramesInARow = 0;  // on one thread, each longer than a heavy frame
    int lastDrawThreads = 1;
    double lastEstimatedSeconds = 0.0;
    double secondsPerEstimated = 1.0;
    double threadedShare = 0.0;
    int framesBeforeBands = 0;
    // What a frame drawn on one thread with the drawing layer's own records
    // works in, how many frames are to be drawn farthest first before
    // nearest first is tried again, how many have been drawn nearest first
    // since one was timed farthest first (lastDrawSeconds), whether most of
    // the rungs the last frame drawn farthest first on one thread were
    // larger than a 2 x 2 block, and whether nearest first paid the last
    // time it was timed.
    std::unique_ptr<CoverScratch> coverScratch;
    int framesBeforeNearest = 0;
    bool mostlyLarge = false;
    int framesNearest = 0;
    bool nearestPays = false;

private:
    WindowBitmap(WindowHandle window, int16 width, int16 height, bool reportFailure, CanvasMemory memory);
    // Makes the canvas ready over `box` (clipped to it) as well: what was
    // not yet ready there is set to restColor.
    void makeReady(const Rect& box);
    // Clears everything, as clearing the whole canvas would: the ready part
    // in two fills, its first rowsShown rows apart.
    void clearWhole(int16 rowsShown);
    // Whether the canvas would draw `lost` as it drew it.
    bool sameFrameAs(const LostFrame& lost) const;
    // renderFrame, keeping the frame in lostFrame when it reached past the
    // ready part, forgetting the one kept before.
    void drawKeepingWhatIsLost(const Viewer& viewer, Vec3 light, const Ribbon& ribbon);
};

}  // namespace vx
