/*
 * Checks the off-screen canvas of the program on a display without a screen. Tests make it with
 * makeCanvas(), draw strips into it with render(), clear or repaint it, and compare canvas pixels
 * with window pixels. Beside the pixels they balance the books: beforeCanvas holds the counts of
 * contexts and objects from before the canvas, and after canvas.reset() the counts must be back
 * there. Contexts taken from the window are expected back at the end of each operation. A gate on
 * allocations provokes the failure to make the bitmap.
 */
#include "render_fixture.h"

namespace vx::testing {
namespace {

using CanvasCreation = CanvasTest;

TEST_F(CanvasCreation, HoldsAScreenSizedGreenCanvasAndClearsTheWindow) {
    // The window must start in another colour than green, or the later check would not prove that
    // making the canvas cleared it.
    ASSERT_EQ(windowPixel(0, 0), rgb(0, 0, 255));  // the class background, before the canvas
    WindowBitmap& c = makeCanvas();

    ASSERT_TRUE(c.isComplete());
    EXPECT_EQ(c.window, window);
    EXPECT_EQ(c.screenWidth, screenW);
    EXPECT_EQ(c.screenHeight, screenH);
    EXPECT_NE(c.memoryDC, nullptr);
    EXPECT_NE(c.oldBitmap, nullptr);
    EXPECT_NE(c.backgroundBrush, nullptr);
    EXPECT_EQ(c.backgroundColor, green);
    EXPECT_EQ(c.outlineColor, darkRed);
    EXPECT_EQ(c.twoColor, 0);

    // The whole canvas, larger than the window, and the whole client area are green.
    EXPECT_EQ(canvasPixelsOtherThan(green, 0, 0, screenW, screenH), 0);
    // Valid columns run from 0 to screenW - 1, so column screenW is the first one outside, where
    // getPixel() gives its all-ones error value.
    EXPECT_EQ(getPixel(c.memoryDC, screenW, 0), 0xFFFFFFFFu);  // the canvas ends at the screen's size
    EXPECT_EQ(windowPixelsOtherThan(green, 0, 0, clientW, clientH), 0);

    // It keeps one memory context, its bitmap and the background brush, and
    // gives back every window context it took.
    const GdiCounts now = gdiCounts();
    EXPECT_EQ(now.liveContexts, beforeCanvas.liveContexts + 1);
    EXPECT_EQ(now.liveObjects, beforeCanvas.liveObjects + 2);
    EXPECT_EQ(windowServiceCounts().liveWindowDCs, 0);
    EXPECT_TRUE(display.messageBoxes().empty());
    EXPECT_EQ(canvasProcLog().destroys, 0);

    // Destroys the canvas, so the reference c must not be used from here on; the memory context,
    // the bitmap and the brush have to go with it.
    canvas.reset();
    EXPECT_EQ(gdiCounts().liveContexts, beforeCanvas.liveContexts);
    EXPECT_EQ(gdiCounts().liveObjects, beforeCanvas.liveObjects);
}

// One ramp index with the colour expected in each of the three ramps. The name becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores.
struct RampEntry {
    const char* name;
    int index;
    ColorRef grey;
    ColorRef front;
    ColorRef back;
};

// GoogleTest finds this by the argument's type and prints the entry's name where it would
// otherwise show raw bytes.
void PrintTo(const RampEntry& c, std::ostream* os) { *os << c.name; }

class PrettyRamps : public CanvasTest, public ::testing::WithParamInterface<RampEntry> {};

// The index is the brightness itself: grey puts it in all three channels, front in red and green,
// back in red and blue. Index 128 thus gives (128, 128, 128), (128, 128, 0) and (128, 0, 128). The
// ramps are read straight after creation, so they must be filled without a call to
// setShadingMode().
TEST_P(PrettyRamps, RunFromBlackToWhiteYellowAndMagenta) {
    const RampEntry& e = GetParam();
    WindowBitmap& c = makeCanvas();
    EXPECT_EQ(c.greyRamp[e.index], e.grey);
    EXPECT_EQ(c.frontRamp[e.index], e.front);
    EXPECT_EQ(c.backRamp[e.index], e.back);
}

// 0 and 255 hold the two ends, and 1 catches a ramp that starts a step late.
INSTANTIATE_TEST_SUITE_P(
    Entries, PrettyRamps,
    ::testing::Values(RampEntry{"black", 0, rgb(0, 0, 0), rgb(0, 0, 0), rgb(0, 0, 0)},
                      RampEntry{"middle", 128, rgb(128, 128, 128), rgb(128, 128, 0), rgb(128, 0, 128)},
                      RampEntry{"one", 1, rgb(1, 1, 1), rgb(1, 1, 0), rgb(1, 0, 1)},
                      RampEntry{"brightest", 255, rgb(255, 255, 255), rgb(255, 255, 0), rgb(255, 0, 255)}),
    [](const ::testing::TestParamInfo<RampEntry>& p) { return p.param.name; });

using ShadingMode = CanvasTest;

// The spoilt ramps still hold 0x00123456 in every entry.
bool rampsSpoilt(const WindowBitmap& c) {
    // A single changed entry is enough for false, so a ramp that was rewritten in part does not
    // count as untouched.
    for (int i = 0; i < 256; ++i) {
        if (c.greyRamp[i] != 0x00123456u || c.frontRamp[i] != 0x00123456u || c.backRamp[i] != 0x00123456u) return false;
    }
    return true;
}

// The mark has three different bytes, none of them zero, whereas a ramp colour repeats a channel.
// No proper entry can be mistaken for it. rampsSpoilt() looks for the same value, so the two have
// to change together.
void spoilRamps(WindowBitmap& c) {
    for (int i = 0; i < 256; ++i) c.greyRamp[i] = c.frontRamp[i] = c.backRamp[i] = 0x00123456u;
}

TEST_F(ShadingMode, FastTakesTheDevicesNearestColoursAndPrettyTheExactOnes) {
    WindowBitmap& c = makeCanvas();
    // Creation has already filled the ramps with these colours; without spoiling them first, a
    // call that did nothing would pass.
    spoilRamps(c);
    c.setShadingMode(Fast);
    // This display shows every colour, so the nearest colour is the colour itself.
    for (int i = 0; i < 256; ++i) {
        // The loop counts in int because a uint8 could not reach 256 and would run for ever; the
        // cast is for the colour alone.
        const uint8 v = static_cast<uint8>(i);
        ASSERT_EQ(c.greyRamp[i], rgb(v, v, v)) << i;
        ASSERT_EQ(c.frontRamp[i], rgb(v, v, 0)) << i;
        ASSERT_EQ(c.backRamp[i], rgb(v, 0, v)) << i;
    }
    EXPECT_EQ(windowServiceCounts().liveWindowDCs, 0);

    // Spoil the ramps, then Pretty rebuilds every entry.
    spoilRamps(c);
    c.setShadingMode(Pretty);
    for (int i = 0; i < 256; ++i) {
        const uint8 v = static_cast<uint8>(i);
        ASSERT_EQ(c.greyRamp[i], rgb(v, v, v)) << i;
        ASSERT_EQ(c.frontRamp[i], rgb(v, v, 0)) << i;
        ASSERT_EQ(c.backRamp[i], rgb(v, 0, v)) << i;
    }
    EXPECT_EQ(windowServiceCounts().liveWindowDCs, 0);
}

// The display's nearest colours equal the exact ones here; what tells the
// modes apart is where they come from: Fast asks the window's device
// context, Pretty needs none.
TEST_F(ShadingMode, FastAsksTheWindowsDeviceContextAndPrettyNeedsNone) {
    WindowBitmap& c = makeCanvas();
    std::vector<DcHandle> taken;
    // Takes window contexts until the display has none left to give, which leaves Fast without a
    // device to ask.
    for (DcHandle dc = getDC(window); dc != nullptr; dc = getDC(window)) taken.push_back(dc);
    ASSERT_FALSE(taken.empty());

    spoilRamps(c);
    c.setShadingMode(Fast);
    // Without a context Fast must leave all three ramps alone, neither filling them from another
    // source nor clearing them.
    EXPECT_TRUE(rampsSpoilt(c)) << "Fast found its colours without the device";
    // The contexts are still taken at this point, so a filled ramp shows that Pretty computes its
    // colours by itself.
    c.setShadingMode(Pretty);
    EXPECT_EQ(c.greyRamp[200], rgb(200, 200, 200));
    EXPECT_EQ(c.frontRamp[200], rgb(200, 200, 0));
    EXPECT_EQ(c.backRamp[200], rgb(200, 0, 200));

    for (DcHandle dc : taken) releaseDC(window, dc);
    EXPECT_EQ(windowServiceCounts().liveWindowDCs, 0);
}

TEST_F(ShadingMode, AnyOtherModeLeavesAllThreeRampsAsTheyWere) {
    WindowBitmap& c = makeCanvas();
    // Each ramp gets its own multiplier, so a swap would show as well as a refill: entry 200 holds
    // 600, 1000 and 1400.
    for (int i = 0; i < 256; ++i) {
        c.greyRamp[i] = static_cast<ColorRef>(i) * 3u;
        c.frontRamp[i] = static_cast<ColorRef>(i) * 5u;
        c.backRamp[i] = static_cast<ColorRef>(i) * 7u;
    }
    // The modes run one after another without refilling the ramps, up to 255, the largest value a
    // uint8 can hold.
    for (uint8 mode : {uint8{2}, uint8{17}, uint8{255}}) {
        c.setShadingMode(mode);
        for (int i = 0; i < 256; ++i) {
            ASSERT_EQ(c.greyRamp[i], static_cast<ColorRef>(i) * 3u) << int(mode) << " " << i;
            ASSERT_EQ(c.frontRamp[i], static_cast<ColorRef>(i) * 5u) << int(mode) << " " << i;
            ASSERT_EQ(c.backRamp[i], static_cast<ColorRef>(i) * 7u) << int(mode) << " " << i;
        }
    }
    EXPECT_EQ(windowServiceCounts().liveWindowDCs, 0);
}

using CanvasClearAndPaint = CanvasTest;

TEST_F(CanvasClearAndPaint, ClearCanvasTurnsTheWholeCanvasGreenAndLeavesTheWindow) {
    WindowBitmap& c = makeCanvas();
    Viewer v = pixelViewer(clientW, clientH);
    Strip s = coverStrip();
    render(c, v, s);
    // The canvas must hold a frame and the window a colour other than green, or the two checks
    // after the clearing would prove nothing.
    ASSERT_GT(canvasPixelsOtherThan(green, 0, 0, screenW, screenH), 0);
    const ColorRef shown = windowPixel(20, 20);
    ASSERT_NE(shown, green);

    c.clearCanvas();
    EXPECT_EQ(canvasPixelsOtherThan(green, 0, 0, screenW, screenH), 0);
    EXPECT_EQ(windowPixel(20, 20), shown);
    // The two objects are those the canvas keeps; a brush made for the clearing and not deleted
    // would make it three.
    EXPECT_EQ(gdiCounts().liveObjects, beforeCanvas.liveObjects + 2);
}

// However many rows are named as shown, even none, more than the canvas
// has or a negative number, the whole canvas is cleared and nothing else.
TEST_F(CanvasClearAndPaint, ClearingWithTheShownRowsApartClearsTheSameWholeCanvas) {
    WindowBitmap& c = makeCanvas();
    Viewer v = pixelViewer(clientW, clientH);
    Strip s = coverStrip();
    // The values go below, onto and beyond the limits of the canvas. Every round draws again,
    // since the clearing before it left the canvas green.
    for (const int16 rows : {int16{-7}, int16{0}, int16{1}, int16{clientH}, int16{screenH}, int16{screenH + 9}}) {
        SCOPED_TRACE(rows);
        render(c, v, s);
        ASSERT_GT(canvasPixelsOtherThan(green, 0, 0, screenW, screenH), 0);
        const std::vector<ColorRef> shown = window->surface.pixels;
        c.clearCanvas(rows);
        EXPECT_EQ(canvasPixelsOtherThan(green, 0, 0, screenW, screenH), 0);
        // Compares the whole window with the copy made before the clearing. EXPECT_TRUE is used on
        // the result so that a failure does not print the pixels.
        EXPECT_TRUE(window->surface.pixels == shown);
        EXPECT_EQ(gdiCounts().liveObjects, beforeCanvas.liveObjects + 2);
        EXPECT_EQ(gdiCounts().misuses, 0);
    }
}

TEST_F(CanvasClearAndPaint, PaintCopiesOnlyTheRectangleToRepaintFromTheCanvas) {
    WindowBitmap& c = makeCanvas();
    // Before any frame a paint shows the background over the whole client area.
    paintWindow(black);
    // Marks the whole client area for repainting, so the green canvas must cover all of the black.
    invalidateWindow(window);
    c.paintCanvas();
    EXPECT_EQ(windowPixelsOtherThan(green, 0, 0, clientW, clientH), 0);

    // Put a frame into the canvas only, then repaint a part of the window.
    Viewer v = pixelViewer(clientW, clientH);
    Strip s = coverStrip();
    render(c, v, s);
    // Black outside the rectangle can then only mean that the paint left those pixels alone.
    paintWindow(black);
    window->invalid = true;
    // The right and bottom edges are not included: columns 5 to 14 and rows 6 to 19 are copied, 10
    // by 14 pixels.
    window->invalidRect = Rect{5, 6, 15, 20};
    c.paintCanvas();
    for (int y = 0; y < clientH; ++y) {
        for (int x = 0; x < clientW; ++x) {
            const bool inside = x >= 5 && x < 15 && y >= 6 && y < 20;
            ASSERT_EQ(windowPixel(x, y), inside ? canvasPixel(x, y) : black) << x << "," << y;
        }
    }
    EXPECT_EQ(windowServiceCounts().liveWindowDCs, 0);
}

using CanvasPairs = CanvasTest;

TEST_F(CanvasPairs, PenAndBrushGoIntoBothContextsAndComeOutAgain) {
    WindowBitmap& c = makeCanvas();
    // Taken with the canvas in place, so the differences below count the pen and the brush and not
    // what the canvas holds.
    const GdiCounts held = gdiCounts();
    DcHandle dc = getDC(window);
    c.selectPenPair(dc, rgb(10, 20, 30), 1, PenStyle::Solid);
    c.selectBrushPair(dc, rgb(200, 100, 50));
    EXPECT_NE(c.pen, nullptr);
    EXPECT_NE(c.brush, nullptr);
    // Two new objects, not four: one pen and one brush are shared by the window's context and the
    // canvas's.
    EXPECT_EQ(gdiCounts().liveObjects, held.liveObjects + 2);

    // The same pair draws on the window and on the canvas.
    const Point16 square[4] = {{2, 2}, {2, 9}, {9, 9}, {9, 2}};
    // The square runs from 2 to 9, so (5, 5) is inside and shows the brush, while (2, 5) is on the
    // left edge and shows the pen.
    polygon(dc, square, 4);
    polygon(c.memoryDC, square, 4);
    EXPECT_EQ(windowPixel(5, 5), rgb(200, 100, 50));
    EXPECT_EQ(windowPixel(2, 5), rgb(10, 20, 30));
    EXPECT_EQ(canvasPixel(5, 5), rgb(200, 100, 50));
    EXPECT_EQ(canvasPixel(2, 5), rgb(10, 20, 30));

    // Both releases need the context that was given to the select calls, which is why dc is handed
    // back only at the end of the test.
    c.releaseBrushPair(dc);
    c.releasePenPair(dc);
    EXPECT_EQ(gdiCounts().liveObjects, held.liveObjects);
    EXPECT_EQ(gdiCounts().misuses, 0);

    // What was displaced is back: the stock brush and pen of a new context.
    DcHandle fresh = createCompatibleDC(nullptr);
    // A context that was never touched serves as the measure for the stock pen and brush. Its
    // bitmap of 12 by 12 has room for the square, which ends at 9.
    BitmapHandle probe = createCompatibleBitmap(nullptr, 12, 12);
    BitmapHandle stock = selectObject(fresh, probe);
    polygon(fresh, square, 4);
    polygon(c.memoryDC, square, 4);
    EXPECT_EQ(canvasPixel(5, 5), getPixel(fresh, 5, 5));
    EXPECT_EQ(canvasPixel(2, 5), getPixel(fresh, 2, 5));
    // The probe must leave the context before it is deleted, because a bitmap that is still
    // selected may not be deleted.
    selectObject(fresh, stock);
    deleteDC(fresh);
    deleteObject(probe);
    releaseDC(window, dc);
}

using CanvasBitmapFailure = CanvasTest;

TEST_F(CanvasBitmapFailure, ReportsTheShortageSendsDestroyAndHoldsOnlyItsMemoryContext) {
    // Refuses the canvas bitmap and nothing else, so the memory context can still be made.
    setAllocationGate([](AllocationSite site) { return site != AllocationSite::CanvasBitmap; });
    WindowBitmap& c = makeCanvas();

    EXPECT_FALSE(c.isComplete());
    ASSERT_EQ(display.messageBoxes().size(), 1u);
    const HeadlessBackend::MessageBoxRecord& box = display.messageBoxes()[0];
    EXPECT_EQ(box.owner, window);
    EXPECT_EQ(box.text, "Failure in Bitmap Allocation!");
    EXPECT_EQ(box.caption, "Memory Problems!");
    EXPECT_EQ(box.style, mbOk | mbIconExclamation);

    // Destroy reaches the window after the box, with the window context already back.
    EXPECT_EQ(canvasProcLog().destroys, 1);
    EXPECT_EQ(canvasProcLog().messageBoxesAtDestroy, 1u);
    EXPECT_EQ(canvasProcLog().windowDCsAtDestroy, 0);

    // What was obtained before the failure stays with the canvas until it is destroyed, hence one
    // context more than before; no brush was made, hence no further object.
    EXPECT_NE(c.memoryDC, nullptr);
    EXPECT_EQ(c.backgroundBrush, nullptr);
    EXPECT_EQ(gdiCounts().liveContexts, beforeCanvas.liveContexts + 1);
    EXPECT_EQ(gdiCounts().liveObjects, beforeCanvas.liveObjects);

    // Nothing the program may still call on it draws or takes anything.
    paintWindow(black);
    Viewer v = pixelViewer(clientW, clientH);
    Strip s = band({5.5, 15.5}, 5.5, 12.5);
    c.setShadingMode(Fast);
    c.setShadingMode(Pretty);
    c.clearCanvas();
    c.clearCanvasAndWindow();
    invalidateWindow(window);
    c.paintCanvas();
    render(c, v, s);
    DcHandle dc = getDC(window);
    // Selecting and releasing are called in their usual order even though there is nothing to
    // select into. The releases must accept that, and the misuse count below would show if they
    // did not.
    c.selectPenPair(dc, darkRed, 1, PenStyle::Solid);
    c.selectBrushPair(dc, green);
    c.releaseBrushPair(dc);
    c.releasePenPair(dc);
    releaseDC(window, dc);
    EXPECT_EQ(windowPixelsOtherThan(black, 0, 0, clientW, clientH), 0);
    EXPECT_EQ(gdiCounts().liveObjects, beforeCanvas.liveObjects);
    EXPECT_EQ(windowServiceCounts().liveWindowDCs, 0);
    EXPECT_EQ(gdiCounts().misuses, 0);

    canvas.reset();
    EXPECT_EQ(gdiCounts().liveContexts, beforeCanvas.liveContexts);
    EXPECT_EQ(gdiCounts().liveObjects, beforeCanvas.liveObjects);
    EXPECT_EQ(gdiCounts().misuses, 0);
}

using CanvasLifetime = CanvasTest;

TEST_F(CanvasLifetime, ThousandsOfFramesAndShadingSwitchesLeaveNothingBehind) {
    WindowBitmap& c = makeCanvas();
    const GdiCounts held = gdiCounts();
    Viewer v = pixelViewer(clientW, clientH);
    // Rungs of every kind: drawn, half off, all off, and one behind the eye.
    Strip s = band({-8.5, 3.5, 12.5, 25.5, 38.5, 50.5, 70.5}, 4.5, 20.5);
    // Moves the last rung far along z, so one part of every frame has to be left out by its depth
    // and not by its place on the window.
    s.samples[6].edge.z = 5000.0;
    for (int frame = 0; frame < 3000; ++frame) {
        // As 7 leaves 1 when divided by 3, frames 0, 7 and 14 ask for modes 0, 1 and 2, and the
        // round then repeats.
        if (frame % 7 == 0) c.setShadingMode(static_cast<uint8>(frame % 3));
        // Flips between 0 and 1. With steps of 7, 11 and 13 the switches and the repaint fall
        // together only every 1001 frames, at 0, 1001 and 2002, so many combinations occur in
        // between.
        if (frame % 11 == 0) c.twoColor = static_cast<uint8>(c.twoColor ^ 1);
        render(c, v, s, frame % 2 == 0 ? lightAbove : Vec3{0.0, -1.0, 0.0});
        if (frame % 13 == 0) {
            invalidateWindow(window);
            c.paintCanvas();
        }
        // Checked in every frame and fatal, so a context that was not given back is reported with
        // the frame that kept it.
        ASSERT_EQ(windowServiceCounts().liveWindowDCs, 0) << frame;
    }
    // First compared with the counts taken while the canvas existed, which shows that drawing
    // leaves nothing; after the reset below the base is the time before the canvas, which covers
    // its destruction.
    EXPECT_EQ(gdiCounts().liveContexts, held.liveContexts);
    EXPECT_EQ(gdiCounts().liveObjects, held.liveObjects);
    EXPECT_EQ(gdiCounts().misuses, 0);

    canvas.reset();
    EXPECT_EQ(gdiCounts().liveContexts, beforeCanvas.liveContexts);
    EXPECT_EQ(gdiCounts().liveObjects, beforeCanvas.liveObjects);
    EXPECT_EQ(gdiCounts().misuses, 0);
}

}  // namespace
}  // namespace vx::testing
