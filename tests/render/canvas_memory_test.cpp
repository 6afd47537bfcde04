// A canvas that takes its memory as the window shows it must show, pixel for
// pixel, what a canvas cleared whole when it was made shows: frame after
// frame, wherever the ribbon goes, and when the window grows to the whole
// screen between two frames, over what the last frame drew beyond it.
#include <vector>

#include "app/app_state.h"
#include "app/curve_state.h"
#include "curve/curve_params.h"
#include "platform/gdi/gdi_objects.h"
#include "render_fixture.h"
#include "viewer/viewer_motion.h"

namespace vx::testing {
namespace {

struct Step {
    const char* what;
    int16 panX, panY;  // pixels
    double dolly;      // world units toward the ribbon
    ColorRef background;  // set before the window grows after the step's first frame
    // The window grows to this size after the step's first and last frames
    // (none: it does not), is painted, and goes back to 640x480.
    int16 growW, growH;
};

class CanvasMemoryTest : public CanvasTest {
protected:
    // A second window like the fixture's, for the canvas cleared whole.
    WindowHandle otherWindow() {
        WindowHandle other = openSecondWindow("Whole");
        return other;
    }

    // Both windows at a new size, and each painted from its canvas.
    void resizeAndPaint(WindowHandle other, WindowBitmap& lazy, WindowBitmap& whole, int16 w, int16 h) {
        display.resizeClient(window, w, h);
        display.resizeClient(other, w, h);
        lazy.paintCanvas();
        whole.paintCanvas();
    }
};

TEST_F(CanvasMemoryTest, ShowsWhatACanvasClearedWholeShows) {
    openFamilyWindow(Vortex);
    buildCurrentRibbon();
    WindowHandle other = otherWindow();
    WindowBitmap lazy(window, CanvasMemory::OnDemand);
    WindowBitmap whole(other);
    ASSERT_TRUE(lazy.isComplete());
    ASSERT_TRUE(whole.isComplete());
    const Step steps[] = {
        {"tumbling in the window", 0, 0, 0.0, green, 0, 0},
        {"over the window's right edge", -200, 0, 0.0, green, 700, 520},
        {"a new background, the window grown before the next frame", 0, 0, 0.0, rgb(0, 0, 255), 900, 650},
        {"over its bottom edge", 0, -150, 0.0, rgb(0, 0, 255), 1300, 900},
        {"back, close up, over the whole window", 200, 150, 0.6, black, 0, 0},
        {"far away again", 0, 0, -3.0, black, 1920, 1080},
    };
    int frame = 0;
    int lostFramesShown = 0;
    bool grownOverTheRest = false;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        panViewer(theViewer, s.panX, s.panY);
        if (s.dolly != 0.0) dollyViewer(theViewer, s.dolly * theViewer.size);
        for (int k = 0; k < 3; ++k, ++frame) {
            rotateViewer(theViewer, 0.0, 0.1963495408125, 0.0);
            lazy.showFrame(theViewer, appState.lightDirection, shellRibbon);
            whole.renderFrame(theViewer, appState.lightDirection, shellRibbon);
            ASSERT_TRUE(window->surface.pixels == other->surface.pixels) << "frame " << frame;
            // The first frame after a move, and the last, are followed by the
            // window growing to the whole screen and back, before any other.
            if (s.growW == 0 || k == 1) continue;
            if (k == 0) {
                lazy.setBackgroundColor(s.background);
                whole.setBackgroundColor(s.background);
            }
            lostFramesShown += lazy.lostFrame.pending ? 1 : 0;
            grownOverTheRest = grownOverTheRest || lazy.ready.right < s.growW || lazy.ready.bottom < s.growH;
            resizeAndPaint(other, lazy, whole, s.growW, s.growH);
            ASSERT_TRUE(window->surface.pixels == other->surface.pixels) << "grown after frame " << frame;
            resizeAndPaint(other, lazy, whole, 640, 480);
            ASSERT_TRUE(window->surface.pixels == other->surface.pixels) << "back after frame " << frame;
        }
    }
    // The moves reached what this is about.
    EXPECT_GT(lostFramesShown, 0);
    EXPECT_TRUE(grownOverTheRest);
    EXPECT_EQ(gdiCounts().misuses, 0);
}

TEST_F(CanvasMemoryTest, TakesOnlyWhatTheClientAreaReaches) {
    openFamilyWindow(Helix);
    buildCurrentRibbon();
    WindowBitmap lazy(window, CanvasMemory::OnDemand);
    const SurfaceView start = gdi::targetOf(*lazy.memoryDC);
    EXPECT_EQ(start.width * start.height, 1);
    for (int k = 0; k < 16; ++k) {
        rotateViewer(theViewer, 0.0, 0.1963495408125, 0.0);
        lazy.showFrame(theViewer, appState.lightDirection, shellRibbon);
    }
    // The bitmap has the client area's shape, however far the frames reach.
    const SurfaceView view = gdi::targetOf(*lazy.memoryDC);
    EXPECT_TRUE(lazy.ready == (Rect{0, 0, 640, 480}));
    EXPECT_EQ(view.width, 640);
    EXPECT_EQ(view.height, 480);
    // The memory past it is as the system gave it: never written.
    const size_t used = size_t{640} * 480;
    size_t written = 0;
    for (size_t i = used; i < size_t{1920} * 1080; ++i) written += view.pixels[i] != 0 ? 1 : 0;
    EXPECT_EQ(written, 0u);
    // A window grown over a frame's pixels past it has them.
    panViewer(theViewer, -250, -180);
    lazy.showFrame(theViewer, appState.lightDirection, shellRibbon);
    ASSERT_TRUE(lazy.lostFrame.pending);
    const Rect reached = lazy.drawn;
    display.resizeClient(window, 1920, 1080);
    lazy.paintCanvas();
    EXPECT_FALSE(lazy.lostFrame.pending);
    EXPECT_TRUE(lazy.drawn == reached);
    EXPECT_GT(windowPixelsOtherThan(green, 640, 0, reached.right, reached.bottom) +
                  windowPixelsOtherThan(green, 0, 480, 640, reached.bottom),
              0);
}

// A frame kept from a ribbon since built again in place (same storage, same
// number of samples) is not drawn again from the new samples: the strip the
// window grows over shows the background until the next frame, never a
// mixture of two builds.
TEST_F(CanvasMemoryTest, AFrameKeptFromAnEarlierBuildIsNotDrawnAgain) {
    openFamilyWindow(Helix);
    buildCurrentRibbon();
    WindowBitmap lazy(window, CanvasMemory::OnDemand);
    for (int k = 0; k < 16; ++k) {
        rotateViewer(theViewer, 0.0, 0.1963495408125, 0.0);
        lazy.showFrame(theViewer, appState.lightDirection, shellRibbon);
    }
    panViewer(theViewer, -250, -180);
    lazy.showFrame(theViewer, appState.lightDirection, shellRibbon);
    ASSERT_TRUE(lazy.lostFrame.pending);
    const RibbonSample* storage = shellRibbon.samples();
    curveParams.width *= 2.0;
    buildCurrentRibbon();
    ASSERT_EQ(shellRibbon.samples(), storage) << "the build kept its storage";
    const Rect reached = lazy.drawn;
    display.resizeClient(window, 1920, 1080);
    lazy.paintCanvas();
    EXPECT_EQ(windowPixelsOtherThan(green, 640, 0, reached.right, reached.bottom) +
                  windowPixelsOtherThan(green, 0, 480, 640, reached.bottom),
              0);
}

}  // namespace
}  // namespace vx::testing
