/*
 * Follows device contexts of a window from being handed out to being released, and checks the
 * counters on both sides: the window services count contexts out and misuses, the drawing layer
 * counts live contexts. Each test starts with a shown, updated window and cleared display records,
 * so the number of surface updates tells how many releases or paints reached the display. Good
 * releases must bring the counts back to their start, while bad ones return 0 and add a misuse.
 */
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "tests/platform/window_fixture.h"

namespace vx::testing {
namespace {

class WindowContexts : public WindowServicesTest {
protected:
    void SetUp() override {
        WindowServicesTest::SetUp();
        // Taken before the window exists, so the tests compare against what was already live
        // rather than against zero.
        baseContexts = gdiCounts().liveContexts;
        window = makeWindow();
        showWindow(window, 1);
        updateWindow(window);
        // Showing and updating the window may have left records of their own; the tests count from
        // here.
        display.clearRecords();
    }

    int baseContexts = 0;
    WindowHandle window = nullptr;
};

TEST_F(WindowContexts, AContextDrawsIntoTheClientAreaAndReleasingItCountsBackToZero) {
    DcHandle first = getDC(window);
    DcHandle second = getDC(window);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(windowServiceCounts().liveWindowDCs, 2);
    EXPECT_EQ(gdiCounts().liveContexts, baseContexts + 2);

    BrushHandle red = createSolidBrush(rgb(255, 0, 0));
    BrushHandle old = selectObject(first, red);
    patBlt(first, 10, 20, 5, 5, RasterOp::PatCopy);
    // The old brush goes back in first, because a GDI object should not be deleted while it is
    // selected into a context.
    selectObject(first, old);
    deleteObject(red);
    // The block covers x 10 to 14 and y 20 to 24, so (12, 22) is inside it and (9, 22) is the
    // pixel just left of its edge.
    EXPECT_EQ(window->surface.at(12, 22), rgb(255, 0, 0));
    EXPECT_EQ(window->surface.at(9, 22), testBackground);

    EXPECT_EQ(releaseDC(window, first), 1);
    EXPECT_EQ(releaseDC(window, second), 1);
    EXPECT_EQ(windowServiceCounts().liveWindowDCs, 0);
    EXPECT_EQ(gdiCounts().liveContexts, baseContexts);
    // One update for each release, also for the second context, which drew nothing. The reported
    // change is the whole client area, not the 5 by 5 block.
    EXPECT_EQ(display.surfaceUpdates(), 2);
    EXPECT_EQ(display.lastSurfaceChange(), (Rect{0, 0, 640, 480}));
}

TEST_F(WindowContexts, ReleasingTwiceOrAForeignContextIsDetectedAndChangesNothing) {
    // Installed before the deliberate mistakes below, so that they are counted without going to
    // the default report.
    setWindowMisuseHandler(ignoreWindowMisuse);
    DcHandle dc = getDC(window);
    ASSERT_EQ(releaseDC(window, dc), 1);
    EXPECT_EQ(releaseDC(window, dc), 0);
    EXPECT_EQ(windowServiceCounts().misuses, 1);

    DcHandle memory = createCompatibleDC(nullptr);
    EXPECT_EQ(releaseDC(window, memory), 0);
    EXPECT_EQ(windowServiceCounts().misuses, 2);
    EXPECT_EQ(gdiCounts().liveContexts, baseContexts + 1);  // the foreign one is left alone
    EXPECT_TRUE(deleteDC(memory));

    // A context of another window is foreign too.
    WindowHandle other = makeWindow();
    DcHandle otherDc = getDC(other);
    EXPECT_EQ(releaseDC(window, otherDc), 0);
    EXPECT_EQ(releaseDC(other, otherDc), 1);
    EXPECT_EQ(windowServiceCounts().misuses, 3);
    // Just the two good releases, one per window, reached the display; the three refused ones did
    // not.
    EXPECT_EQ(display.surfaceUpdates(), 2);
}

int drawingLayerReports = 0;
void countDrawingLayerReport(const char*) { ++drawingLayerReports; }

TEST_F(WindowContexts, ByDefaultABadReleaseIsReportedAsDrawingLayerMisuse) {
    // Saved and put back before the expectations, so the counting handler does not stay installed
    // for later tests.
    const GdiMisuseHandler saved = gdiMisuseHandler();
    setGdiMisuseHandler(countDrawingLayerReport);
    // Null selects the default handling, which passes the report on to the drawing layer's handler
    // while the window services still count the misuse.
    setWindowMisuseHandler(nullptr);
    drawingLayerReports = 0;
    EXPECT_EQ(releaseDC(window, nullptr), 0);
    setGdiMisuseHandler(saved);
    EXPECT_EQ(drawingLayerReports, 1);
    EXPECT_EQ(windowServiceCounts().misuses, 1);
}

TEST_F(WindowContexts, AWindowHasOnlySoManyContextsOut) {
    DcHandle taken[maxWindowDCs];
    for (DcHandle& dc : taken) {
        dc = getDC(window);
        ASSERT_NE(dc, nullptr);
    }
    // One past the limit yields null, and the contexts already out can still be released.
    EXPECT_EQ(getDC(window), nullptr);
    for (DcHandle dc : taken) releaseDC(window, dc);
    EXPECT_EQ(windowServiceCounts().liveWindowDCs, 0);
}

TEST_F(WindowContexts, BeginPaintValidatesAndEndPaintReleases) {
    // Marks the whole client area for painting, which is why info.paint is the full 640 by 480.
    invalidateWindow(window);
    PaintInfo info;
    ASSERT_NE(beginPaint(window, info), nullptr);
    EXPECT_EQ(info.paint, (Rect{0, 0, 640, 480}));
    EXPECT_EQ(windowServiceCounts().liveWindowDCs, 1);
    endPaint(window, info);
    EXPECT_EQ(windowServiceCounts().liveWindowDCs, 0);
    EXPECT_EQ(display.surfaceUpdates(), 1);
    MessageRecord m;
    EXPECT_FALSE(peekMessage(m));  // nothing left to paint
}

TEST_F(WindowContexts, ForgettingTheServicesReleasesContextsStillOut) {
    // The handle is dropped on purpose: the reset has to find and release the context by itself.
    getDC(window);
    resetWindowServices();
    EXPECT_EQ(gdiCounts().liveContexts, baseContexts);
    EXPECT_EQ(windowServiceCounts().liveWindowDCs, 0);
}

}  // namespace
}  // namespace vx::testing
