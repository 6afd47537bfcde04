// A frame clears only the box the last one drew in, not the whole
// screen-sized canvas: the rest is the background already. The canvas must
// then hold, pixel for pixel, what clearing it whole before every frame
// leaves, wherever the ribbon goes: off the window's edge, past the canvas's,
// back again.
#include <vector>

#include "app/app_state.h"
#include "app/curve_state.h"
#include "curve/curve_params.h"
#include "platform/gdi/gdi_objects.h"
#include "render_fixture.h"
#include "viewer/viewer_motion.h"

namespace vx::testing {
namespace {

std::vector<ColorRef> canvasPixels(const WindowBitmap& canvas) {
    const SurfaceView view = gdi::targetOf(*canvas.memoryDC);
    return std::vector<ColorRef>(view.pixels, view.pixels + static_cast<size_t>(view.width) * view.height);
}

struct Move {
    const char* what;
    int16 panX, panY;  // pixels
    double dolly;      // world units toward the ribbon
    bool twoColor;
};

TEST_F(CanvasTest, EveryFrameLeavesTheCanvasAsAWholeClearBeforeItWould) {
    openFamilyWindow(Vortex);
    buildCurrentRibbon();
    WindowBitmap& c = makeCanvas();
    WindowBitmap whole(window);
    ASSERT_TRUE(whole.isComplete());
    const Move moves[] = {
        {"tumbling in the window", 0, 0, 0.0, false},
        {"over the window's right edge", 500, 0, 0.0, false},
        {"past the canvas's bottom right corner", 900, 700, 0.0, true},
        {"back over the top left", -1600, -900, 0.0, false},
        {"close up, over the whole canvas", 700, 450, 0.6, false},
        {"far away again, in one corner", -300, -300, -3.0, true},
        {"home", 0, 0, 0.0, false},
    };
    int frame = 0;
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        panViewer(theViewer, m.panX, m.panY);
        if (m.dolly != 0.0) dollyViewer(theViewer, m.dolly * theViewer.size);
        c.twoColor = whole.twoColor = m.twoColor ? 1 : 0;
        for (int k = 0; k < 3; ++k, ++frame) {
            rotateViewer(theViewer, 0.0, 0.1963495408125, 0.0);
            c.renderFrame(theViewer, appState.lightDirection, shellRibbon);
            whole.clearCanvas();
            whole.renderFrame(theViewer, appState.lightDirection, shellRibbon);
            ASSERT_TRUE(canvasPixels(c) == canvasPixels(whole)) << "frame " << frame;
        }
    }
    // A new background: none of the canvas is it yet.
    c.setBackgroundColor(rgb(0, 0, 255));
    whole.setBackgroundColor(rgb(0, 0, 255));
    c.renderFrame(theViewer, appState.lightDirection, shellRibbon);
    whole.clearCanvas();
    whole.renderFrame(theViewer, appState.lightDirection, shellRibbon);
    EXPECT_TRUE(canvasPixels(c) == canvasPixels(whole)) << "after a new background";
    EXPECT_EQ(gdiCounts().misuses, 0);
}

}  // namespace
}  // namespace vx::testing
