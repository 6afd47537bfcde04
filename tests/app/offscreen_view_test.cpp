// Pictures and tumbles drawn off the window: the same pixels as the window,
// and nothing of the program's state touched.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/idle_cycle.h"
#include "app/offscreen_view.h"
#include "app/picture_export.h"
#include "app/curve_state.h"
#include "curve/ribbon_builder.h"
#include "platform/window/window.h"
#include "app/window_bitmap.h"
#include "resources/command_ids.h"
#include "tests/app/shell_fixture.h"
#include "viewer/viewer_motion.h"

namespace vx::test {
namespace {

// Everything drawing off the window could disturb, taken whole.
struct ProgramState {
    // The copy holds the canvas as a pointer, so comparing it shows only whether the canvas was
    // replaced. Writes into the same canvas object show up in canvasBytes.
    AppState app;
    Viewer viewer;
    CurveParams params;
    // Address and contents are kept apart: the address tells whether the ribbon was allocated
    // anew, ribbonBytes whether it was overwritten in place.
    const RibbonSample* samples = nullptr;
    int sampleCount = 0;
    std::vector<unsigned char> ribbonBytes;
    std::vector<unsigned char> canvasBytes;
    std::vector<ColorRef> surface;
    GdiCounts gdi;
    WindowServiceCounts services;
    int surfaceUpdates = 0;
    size_t messageBoxes = 0;
};

// Copies the raw bytes of count objects, so a later change to the originals cannot reach the copy.
// A null pointer gives an empty vector, which lets capture() run when there is no ribbon or
// canvas. Pointers inside an object are copied as addresses, and what they point to is not
// followed.
template <typename T>
std::vector<unsigned char> bytesOf(const T* data, size_t count) {
    const auto* raw = reinterpret_cast<const unsigned char*>(data);
    return data == nullptr ? std::vector<unsigned char>{} : std::vector<unsigned char>(raw, raw + sizeof(T) * count);
}

// Tests call this once before and once after the drawing and hand both results to
// expectSameState(). The window must be alive, since its surface is read through the handle.
ProgramState capture(WindowHandle window, const HeadlessBackend& backend) {
    ProgramState s;
    s.app = appState;
    s.viewer = theViewer;
    s.params = curveParams;
    s.samples = shellRibbon.samples();
    s.sampleCount = shellRibbon.count();
    s.ribbonBytes = bytesOf(shellRibbon.samples(), static_cast<size_t>(shellRibbon.count()));
    s.canvasBytes = bytesOf(appState.canvas, 1);
    s.surface = window->surface.pixels;
    s.gdi = gdiCounts();
    s.services = windowServiceCounts();
    s.surfaceUpdates = backend.surfaceUpdates();
    s.messageBoxes = backend.messageBoxes().size();
    return s;
}

// Fields are compared one by one so that a failure names what changed. The ribbon, canvas and
// surface are compared inside EXPECT_TRUE with a short message, as EXPECT_EQ would try to print
// the contents of the vectors.
void expectSameState(const ProgramState& after, const ProgramState& before) {
    EXPECT_EQ(after.app.rebuildFlag, before.app.rebuildFlag);
    EXPECT_EQ(after.app.redrawFlag, before.app.redrawFlag);
    EXPECT_EQ(after.app.tumbleOn, before.app.tumbleOn);
    EXPECT_EQ(after.app.checkedFamilyItem, before.app.checkedFamilyItem);
    EXPECT_EQ(after.app.lightOnTop, before.app.lightOnTop);
    EXPECT_EQ(after.app.lightDirection, before.app.lightDirection);
    EXPECT_EQ(after.app.canvas, before.app.canvas);
    EXPECT_EQ(after.app.scrollSpanX, before.app.scrollSpanX);
    EXPECT_EQ(after.app.scrollSpanY, before.app.scrollSpanY);
    EXPECT_EQ(after.app.scrollPosX, before.app.scrollPosX);
    EXPECT_EQ(after.app.scrollPosY, before.app.scrollPosY);
    EXPECT_EQ(std::string(after.app.paramsText), std::string(before.app.paramsText));
    expectSameViewer(after.viewer, before.viewer);
    // memcmp compares bits, so even 0.0 turning into -0.0 counts as a change, which == would let
    // pass.
    EXPECT_EQ(std::memcmp(&after.params, &before.params, sizeof(CurveParams)), 0);
    EXPECT_EQ(after.samples, before.samples);
    EXPECT_EQ(after.sampleCount, before.sampleCount);
    EXPECT_TRUE(after.ribbonBytes == before.ribbonBytes) << "the ribbon changed";
    EXPECT_TRUE(after.canvasBytes == before.canvasBytes) << "the window's canvas changed";
    EXPECT_TRUE(after.surface == before.surface) << "the window's picture changed";
    // The live counts show a balance, not an absence of calls: drawing may create contexts and
    // objects as long as it has released them all by the time it returns.
    EXPECT_EQ(after.gdi.liveContexts, before.gdi.liveContexts);
    EXPECT_EQ(after.gdi.liveObjects, before.gdi.liveObjects);
    EXPECT_EQ(after.gdi.misuses, before.gdi.misuses);
    EXPECT_EQ(after.services.liveWindowDCs, before.services.liveWindowDCs);
    EXPECT_EQ(after.services.queuedMessages, before.services.queuedMessages);
    EXPECT_EQ(after.services.misuses, before.services.misuses);
    EXPECT_EQ(after.surfaceUpdates, before.surfaceUpdates) << "the display was told of new pixels";
    EXPECT_EQ(after.messageBoxes, before.messageBoxes);
}

// A look of the window, reached by menu commands before the first frame.
struct Look {
    const char* name;
    std::vector<uint16> commands;
};

class OffscreenViewTest : public ShellTest, public ::testing::WithParamInterface<Look> {
protected:
    // The commands are sent in order between start() and the first cycle. The two cycles then
    // bring window->surface up to date with the looks chosen, which the tests need because they
    // take that surface as the reference picture.
    void settleWith(const std::vector<uint16>& commands) {
        start();
        for (const uint16 command : commands) sendMessage(window, Msg::Command, command, 0);
        cycle();
        cycle();
    }
};

// The picture is asked for at exactly the client size, so it can be compared with the window pixel
// for pixel, without any tolerance.
TEST_P(OffscreenViewTest, AtTheWindowSizeItIsTheWindowsPictureAndTouchesNothing) {
    settleWith(GetParam().commands);
    const ProgramState before = capture(window, backend);
    PixelSurface picture;
    std::string error;
    ASSERT_TRUE(currentPicture(window->clientWidth, window->clientHeight, picture, error)) << error;
    EXPECT_EQ(picture.width, window->surface.width);
    EXPECT_EQ(picture.height, window->surface.height);
    EXPECT_TRUE(picture.pixels == window->surface.pixels) << "the picture differs from the window's";
    expectSameState(capture(window, backend), before);
    // The program goes on exactly as it would have.
    cycle();
}

// Draws the whole turn first and only then lets the program run, comparing frame k with the window
// after k further idle cycles. Any difference between the off-window tumble and the real one adds
// up from frame to frame and shows here.
TEST_P(OffscreenViewTest, TheTumbleFramesAreWhatTheNextIdleCyclesDraw) {
    settleWith(GetParam().commands);
    const ProgramState before = capture(window, backend);
    std::vector<std::vector<ColorRef>> frames;
    std::string error;
    // A whole turn in 32 frames is a tumble step a frame.
    ASSERT_TRUE(drawTumble(
        window->clientWidth, window->clientHeight, framesPerTurn,
        [&](const PixelSurface& frame, int index) {
            // The size before the push is the number of frames received so far, so this demands
            // indices 0, 1, 2 and so on, without gaps or repeats.
            EXPECT_EQ(index, static_cast<int>(frames.size()));
            frames.push_back(frame.pixels);
            return true;
        },
        error))
        << error;
    // This has to come before the cycles below, which move the program's own viewer on and redraw
    // its surface.
    expectSameState(capture(window, backend), before);
    ASSERT_EQ(frames.size(), static_cast<size_t>(framesPerTurn));
    EXPECT_TRUE(frames[0] == window->surface.pixels);
    // Frame 0 is the view as it stands, before any tumble step, and was compared above. With 32
    // frames the loop therefore runs 31 cycles.
    for (size_t k = 1; k < frames.size(); ++k) {
        cycle();
        EXPECT_TRUE(frames[k] == window->surface.pixels) << "frame " << k;
    }
}

// The lambda turns each look's name into the suffix of its test name. GoogleTest accepts only
// letters, digits and underscores there and needs every name to be different.
INSTANTIATE_TEST_SUITE_P(OffscreenLooks, OffscreenViewTest,
                         ::testing::Values(Look{"Plain", {}}, Look{"TwoColour", {cmd::twoColor}},
                                           Look{"FastShading", {cmd::fastShading, cmd::twoColor}},
                                           Look{"Helix", {cmd::helix, cmd::telephoto}},
                                           Look{"Handout", {cmd::backgroundWhite, cmd::outlines}},
                                           Look{"OrthographicOnBlack",
                                                {cmd::orthographicProjection, cmd::backgroundBlack}}),
                         [](const ::testing::TestParamInfo<Look>& look) { return std::string(look.param.name); });

using OffscreenSizeTest = ShellTest;

// Runs two programs in one test. The first starts at 1280x720 and its pixels are kept as the
// reference; the second starts at 640x480 and has to draw the same picture off its window.
TEST_F(OffscreenSizeTest, AtAnotherSizeItIsTheProgramStartedAtThatSize) {
    backend.setClientSize(1280, 720);
    startAndSettle();
    // A copy is needed, because the surface belongs to the window that is destroyed next.
    const std::vector<ColorRef> started = window->surface.pixels;
    destroyWindow(window);
    // The fixture's hooks are called by hand so that the second program starts afresh, with
    // nothing left from the first.
    TearDown();
    SetUp();

    backend.setClientSize(640, 480);
    startAndSettle();
    // Makes sure the second window really is smaller. If it were still 1280 wide, the comparison
    // would not test drawing at another size.
    ASSERT_EQ(window->clientWidth, 640);
    PixelSurface picture;
    std::string error;
    ASSERT_TRUE(currentPicture(1280, 720, picture, error)) << error;
    EXPECT_EQ(picture.width, 1280);
    EXPECT_EQ(picture.height, 720);
    EXPECT_TRUE(picture.pixels == started);
}

// Only the local copy is turned, so theViewer remains the orientation to come back to. The total
// angle may miss a full turn by less than 2e-9, which moves an entry of the orientation by about
// as much and so stays within the 1e-8 allowed.
TEST_F(OffscreenSizeTest, ThirtyTwoTumbleStepsMakeOneFullTurn) {
    startAndSettle();
    Viewer view = theViewer;
    for (int k = 0; k < framesPerTurn; ++k) rotateViewer(view, 0.0, tumbleStep, 0.0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(view.orientation.row[i].x, theViewer.orientation.row[i].x, 1e-8);
        EXPECT_NEAR(view.orientation.row[i].y, theViewer.orientation.row[i].y, 1e-8);
        EXPECT_NEAR(view.orientation.row[i].z, theViewer.orientation.row[i].z, 1e-8);
    }
    EXPECT_LT(std::fabs(framesPerTurn * tumbleStep - 2.0 * M_PI), 2e-9);
}

// Each side is tried on its own at zero and at 8193, one above the limit, so a check of only one
// side would fail. The message must name both the size asked for, such as 8193x100, and the limit.
TEST_F(OffscreenSizeTest, SizesBeyondTheLimitAreRefusedByName) {
    startAndSettle();
    const ProgramState before = capture(window, backend);
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{0, 10}, {10, 0}, {8193, 100}, {100, 8193}, {-1, -1}}) {
        PixelSurface picture;
        std::string error;
        EXPECT_FALSE(currentPicture(w, h, picture, error));
        EXPECT_NE(error.find(std::to_string(w) + "x" + std::to_string(h)), std::string::npos) << error;
        EXPECT_NE(error.find("8192x8192"), std::string::npos) << error;
    }
    expectSameState(capture(window, backend), before);
}

class OffscreenFailureTest : public ShellTest, public ::testing::WithParamInterface<AllocationSite> {};

TEST_P(OffscreenFailureTest, MemoryThatIsNotThereIsAMessageAndNothingElse) {
    startAndSettle();
    const ProgramState before = capture(window, backend);
    // The failure is armed only after the program has settled and its state was captured, so it
    // strikes the drawing of the picture and not the start.
    failAllocations(GetParam());
    PixelSurface picture;
    std::string error;
    EXPECT_FALSE(currentPicture(1920, 1080, picture, error));
    EXPECT_NE(error.find("not enough memory for a 1920x1080 picture"), std::string::npos) << error;
    // Includes the live context and object counts, so whatever was made before the failing
    // allocation must have been released again.
    expectSameState(capture(window, backend), before);
    EXPECT_TRUE(isWindow(window));
}

INSTANTIATE_TEST_SUITE_P(OffscreenSites, OffscreenFailureTest,
                         ::testing::Values(AllocationSite::WindowSurface, AllocationSite::CanvasBitmap),
                         [](const ::testing::TestParamInfo<AllocationSite>& site) {
                             // Any site other than WindowSurface gets the name CanvasBitmap, so a
                             // third site in the list needs its own name here, or two tests would
                             // share one.
                             return site.param == AllocationSite::WindowSurface ? "WindowSurface" : "CanvasBitmap";
                         });

}  // namespace
}  // namespace vx::test
