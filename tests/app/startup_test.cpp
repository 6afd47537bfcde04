// Start-up, the idle cycle, the loop and the ends of the program.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>

#include "app/entry_point.h"
#include "app/idle_cycle.h"
#include "app/main_window_proc.h"
#include "app/message_loop.h"
#include "curve/ribbon_builder.h"
#include "platform/window/menu.h"
#include "platform/window/window.h"
#include "app/window_bitmap.h"
#include "resources/command_ids.h"
#include "tests/app/shell_fixture.h"
#include "viewer/viewer_motion.h"

namespace vx::test {
namespace {

constexpr ColorRef green = rgb(0, 255, 0);

// An empty list also counts as all green, because std::all_of is true when there is nothing to
// test.
bool allGreen(const std::vector<ColorRef>& pixels) {
    return std::all_of(pixels.begin(), pixels.end(), [](ColorRef c) { return c == green; });
}

using StartupTest = ShellTest;

TEST_F(StartupTest, WindowHasTheClassAndAttributesOfTheProgram) {
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(window->title, "Volutrix, Ver 1.1, April 17, 1997");
    EXPECT_EQ(window->style, static_cast<uint32>(wsOverlappedWindow | wsVScroll | wsHScroll));
    EXPECT_STREQ(window->windowClass.className, "Volutrix");
    EXPECT_EQ(window->windowClass.style, csHRedraw | csVRedraw);
    EXPECT_EQ(window->windowClass.proc, &mainWindowProc);
    EXPECT_EQ(window->windowClass.background, green);
    EXPECT_STREQ(window->windowClass.menuName, "VolMenu");
    ASSERT_NE(window->menu, nullptr);
    EXPECT_EQ(window->menu->name, "VolMenu");
}

TEST_F(StartupTest, CreationBuildsTheCanvasChoosesTheFirstFamilyAndSetsTheScrollBars) {
    // The screen size has to be set before start(), because creating the window reads it for the
    // canvas and for the scroll spans.
    backend.setScreenSize(1280, 1024);
    ASSERT_NE(start(), nullptr);
    ASSERT_NE(appState.canvas, nullptr);
    EXPECT_EQ(appState.canvas->screenWidth, 1280);
    EXPECT_EQ(curveParams.family, 0);
    EXPECT_EQ(curveParams.kappaFn, &pseudobaseballKappa);
    EXPECT_EQ(curveParams.tauFn, &pseudobaseballTau);

    // Full-screen client 1280 x (1024 - 23); scroll bars 17, menu 19.
    EXPECT_EQ(appState.scrollSpanX, 1280 + 1 - 17);
    EXPECT_EQ(appState.scrollSpanY, 1001 + 1 - 17 - 19);
    int16 low = 0;
    int16 high = 0;
    getScrollRange(window, ScrollBar::Horizontal, low, high);
    // The range reaches half the span to either side of zero: 1264 / 2 = 632 across and, below,
    // 966 / 2 = 483 down.
    EXPECT_EQ(low, -632);
    EXPECT_EQ(high, 632);
    getScrollRange(window, ScrollBar::Vertical, low, high);
    EXPECT_EQ(low, -483);
    EXPECT_EQ(high, 483);
    EXPECT_EQ(getScrollPos(window, ScrollBar::Horizontal), 0);
    EXPECT_EQ(getScrollPos(window, ScrollBar::Vertical), 0);

    // Shown: the viewer took the client size; updated: the green canvas shown.
    EXPECT_EQ(theViewer.clientWidth, 640);
    EXPECT_EQ(theViewer.clientHeight, 480);
    // Both flags are left raised and no ribbon has been built, so building and drawing wait for
    // the first idle cycle.
    EXPECT_EQ(appState.rebuildFlag, 1);
    EXPECT_EQ(appState.redrawFlag, 1);
    EXPECT_TRUE(allGreen(pixels()));
    EXPECT_EQ(ribbonBuilds(), 0);
}

TEST_F(StartupTest, FirstIdleCycleTurnsOnceBuildsThePseudobaseballAndDraws) {
    ASSERT_NE(start(), nullptr);
    // The expected turn is made on a copy taken before the cycle. The cycle must apply the same
    // rotation once to reach exactly the same orientation, so the comparison below needs no
    // tolerance.
    Viewer turned = theViewer;
    rotateViewer(turned, 0.0, tumbleStep, 0.0);

    cycle();
    EXPECT_EQ(ribbonBuilds(), 1);
    EXPECT_EQ(shellRibbon.count(), 125);
    EXPECT_EQ(theViewer.orientation, turned.orientation);
    EXPECT_FALSE(allGreen(pixels())) << "no ribbon was drawn";
    EXPECT_EQ(appState.rebuildFlag, 0);
    EXPECT_EQ(appState.redrawFlag, 0);
}

TEST_F(StartupTest, TumbleOffAndNoInputChangesAndDrawsNothing) {
    startAndSettle();
    // With Tumble on, each cycle would turn the viewer and draw, so it has to be off before the
    // counts and the picture are taken as a baseline.
    sendMessage(window, Msg::Command, cmd::tumble, 0);
    const Viewer before = theViewer;
    const std::vector<ColorRef> picture = pixels();
    const int updates = surfaceUpdates();
    for (int i = 0; i < 5; ++i) cycle();
    EXPECT_EQ(surfaceUpdates(), updates);
    EXPECT_EQ(pixels(), picture);
    // The one build is that of startAndSettle(); the five cycles add none.
    EXPECT_EQ(ribbonBuilds(), 1);
    expectSameViewer(theViewer, before);
    EXPECT_FALSE(idleCycleWouldDraw());
}

// Fixture that counts frames by surface updates. SetUp() measures what one frame costs while
// nothing else causes drawing, and the tests divide later differences by that cost. A test body
// therefore starts with one ribbon built, Tumble off and no frame pending.
class FrameCountTest : public ShellTest {
protected:
    // With Tumble off, how many surface updates one frame makes.
    void SetUp() override {
        ShellTest::SetUp();
        startAndSettle();
        sendMessage(window, Msg::Command, cmd::tumble, 0);
        const int before = surfaceUpdates();
        // This key asks for a redraw but not a rebuild, which is why the tests below still find a
        // single build after it.
        sendMessage(window, Msg::Char, 'q', 0);
        cycle();
        perFrame = surfaceUpdates() - before;
        // A fatal failure here keeps the test body from running, so framesSince() never divides by
        // zero.
        ASSERT_GT(perFrame, 0);
    }
    // Integer division drops a part frame: with 2 updates to a frame, 5 updates count as 2 frames.
    // Where the exact number matters, a test also compares the raw difference with perFrame.
    int framesSince(int updates) const { return (surfaceUpdates() - updates) / perFrame; }
    int perFrame = 0;
};

TEST_F(FrameCountTest, ThreeWidthIncreasesBeforeACycleGiveOneRebuildAndOneFrame) {
    const int updates = surfaceUpdates();
    // Posted messages wait in the queue, so the next cycle takes all three before it builds. The
    // total becomes 2: the build at the start and one for the three changes together.
    for (int i = 0; i < 3; ++i) postMessage(window, Msg::Command, cmd::widthIncrease, 0);
    cycle();
    EXPECT_EQ(ribbonBuilds(), 2);
    EXPECT_EQ(framesSince(updates), 1);
    EXPECT_EQ(surfaceUpdates() - updates, perFrame);
    // The product is about 1.0125. It is multiplied step by step, as three commands do it, because
    // 0.3 times a ready-made 3.375 could round differently and the next check is exact.
    const double width = ((0.3 * 1.5) * 1.5) * 1.5;
    EXPECT_EQ(curveParams.width, width);
    // The distance from a sample's point to its edge is the band's width, which shows that the
    // rebuilt ribbon used the new value and not only that the parameter changed.
    const RibbonSample& first = shellRibbon.samples()[0];
    EXPECT_NEAR(length(first.edge - first.point), width, 1e-12);
}

TEST_F(FrameCountTest, APanRedrawsWithoutARebuild) {
    const int updates = surfaceUpdates();
    const std::vector<ColorRef> picture = pixels();
    // A copy of the centre before the pan; the pan moves the centre itself, so the two must differ
    // afterwards.
    const Vec3 mean = theViewer.center;
    postMessage(window, Msg::Char, '+', 0);
    cycle();
    EXPECT_EQ(ribbonBuilds(), 1);
    EXPECT_EQ(surfaceUpdates() - updates, perFrame);
    EXPECT_NE(pixels(), picture);
    EXPECT_NE(theViewer.center, mean);
}

TEST_F(FrameCountTest, ResizeRemapsTheViewerAndRedrawsWithoutARebuildKeepingTheScrollRanges) {
    int16 lowX = 0, highX = 0, lowY = 0, highY = 0;
    getScrollRange(window, ScrollBar::Horizontal, lowX, highX);
    getScrollRange(window, ScrollBar::Vertical, lowY, highY);
    const int updates = surfaceUpdates();

    backend.resizeClient(window, 800, 300);
    EXPECT_EQ(theViewer.clientWidth, 800);
    EXPECT_EQ(theViewer.clientHeight, 300);
    // The centre is half the new client size: 800 / 2 = 400 and 300 / 2 = 150.
    EXPECT_EQ(theViewer.pixelCenterX, 400);
    EXPECT_EQ(theViewer.pixelCenterY, 150);
    EXPECT_EQ(appState.redrawFlag, 1);
    EXPECT_EQ(appState.rebuildFlag, 0);
    cycle();
    EXPECT_EQ(ribbonBuilds(), 1);
    // The baseline was taken before the resize, so updates made by the resize itself count too;
    // hence at least one frame and not exactly one.
    EXPECT_GE(framesSince(updates), 1);
    EXPECT_FALSE(allGreen(pixels()));

    int16 low = 0, high = 0;
    getScrollRange(window, ScrollBar::Horizontal, low, high);
    EXPECT_EQ(low, lowX);
    EXPECT_EQ(high, highX);
    getScrollRange(window, ScrollBar::Vertical, low, high);
    EXPECT_EQ(low, lowY);
    EXPECT_EQ(high, highY);
    // The canvas keeps the width of the screen, not that of the client area, so a resize needs no
    // new one.
    EXPECT_EQ(appState.canvas->screenWidth, 1920);
}

TEST_F(StartupTest, ResizeUsesTheDisplayDensity) {
    backend.setDpi(96, 72);
    startAndSettle();
    backend.resizeClient(window, 640, 480);
    // Half the width is 320, and 320 * 96 / 72 = 426.67, kept as 426. Half the height stays 240,
    // so only the horizontal measure carries the ratio of the two densities.
    EXPECT_EQ(theViewer.pixelHalfWidth, 426);
    EXPECT_EQ(theViewer.pixelHalfHeight, 240);
}

TEST_F(StartupTest, PaintBetweenCyclesShowsTheLastFrame) {
    startAndSettle();
    const std::vector<ColorRef> frame = pixels();
    const Viewer before = theViewer;
    // The window is overwritten with a colour unlike the frame, so the picture can only come back
    // through the Paint.
    std::fill(window->surface.pixels.begin(), window->surface.pixels.end(), rgb(1, 2, 3));
    invalidateWindow(window);
    drainMessages();  // the Paint
    EXPECT_EQ(pixels(), frame);
    EXPECT_EQ(ribbonBuilds(), 1);
    // Tumble is still on here, so an unchanged viewer shows that the Paint was handled without an
    // idle cycle.
    expectSameViewer(theViewer, before);
}

TEST_F(StartupTest, FailedRibbonEndsTheLoopWithZeroAndNoFurtherFrame) {
    failAllocations(AllocationSite::RibbonArray);
    guardAgainstEndlessLoop();
    // No real count is negative, so this start value cannot pass for one noted by the observer.
    int updatesAtBox = -1;
    // The observer notes the update count at the moment the box appears. An equal count after the
    // loop has ended proves that nothing was drawn from then on.
    backend.setMessageBoxObserver([&](const HeadlessBackend::MessageBoxRecord&) {
        updatesAtBox = backend.surfaceUpdates();
    });
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(runMessageLoop(window), 0);

    ASSERT_EQ(backend.messageBoxes().size(), 1u);
    EXPECT_EQ(backend.messageBoxes()[0].text, "Failure in Ribbon Allocation!");
    EXPECT_EQ(backend.messageBoxes()[0].caption, "Memory Problems!");
    EXPECT_EQ(surfaceUpdates(), updatesAtBox);
    EXPECT_EQ(appState.canvas, nullptr);
    // The attempt that failed is counted as a build, and no second one follows.
    EXPECT_EQ(ribbonBuilds(), 1);
}

struct CreationFailure {
    AllocationSite site;
    const char* name;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; without it a failure would print the raw bytes of the parameter.
void PrintTo(const CreationFailure& c, std::ostream* os) { *os << c.name; }

class CreationFailureTest : public ShellTest, public ::testing::WithParamInterface<CreationFailure> {};

TEST_P(CreationFailureTest, ReportsAndEndsBeforeAnyIdleCycleWithZero) {
    failAllocations(GetParam().site);
    guardAgainstEndlessLoop();
    const Viewer before = theViewer;
    // Only the address matters: it serves as a distinct, non-null instance handle.
    static const char instance = 0;
    // This runs the whole program from its entry, so the result covers creation, the message loop
    // and the clean-up together.
    EXPECT_EQ(programEntry(&instance, nullptr, "", 1), 0);

    ASSERT_EQ(backend.messageBoxes().size(), 1u);
    const auto& box = backend.messageBoxes()[0];
    EXPECT_EQ(box.text, "Failure in Bitmap Allocation!");
    EXPECT_EQ(box.caption, "Memory Problems!");
    EXPECT_EQ(box.style, mbOk | mbIconExclamation);
    EXPECT_EQ(appState.canvas, nullptr);
    // No idle cycle: nothing built, the viewer never turned.
    EXPECT_EQ(ribbonBuilds(), 0);
    EXPECT_EQ(theViewer.orientation, before.orientation);
    // Whichever of the two allocations fails, no drawing object made before it is left alive.
    EXPECT_EQ(gdiCounts().liveObjects, 0);
}

// The last argument turns each name into the end of the test's name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sites, CreationFailureTest,
                         ::testing::Values(CreationFailure{AllocationSite::CanvasBitmap, "CanvasBitmap"},
                                           CreationFailure{AllocationSite::WindowBitmapObject,
                                                           "WindowBitmapObject"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(StartupTest, NothingTouchesACanvasThatWasNeverMade) {
    failAllocations(AllocationSite::CanvasBitmap);
    // The window is still returned when the canvas fails, so messages can reach it in this state.
    ASSERT_NE(start(), nullptr);
    ASSERT_EQ(appState.canvas, nullptr);
    // The marks are read before and after, because a result of 0 alone would not show that a
    // command left them unchanged.
    const auto marks = [&] {
        return std::vector<bool>{checked(cmd::fastShading), checked(cmd::prettyShading), checked(cmd::twoColor)};
    };
    const std::vector<bool> before = marks();
    for (uint16 id : {cmd::fastShading, cmd::prettyShading, cmd::twoColor}) {
        // Sent messages go straight to the window procedure and leave the queue alone, where the
        // Quit from the failed creation is still waiting.
        EXPECT_EQ(sendMessage(window, Msg::Command, id, 0), 0);
    }
    for (uint16 c : {'o', 'O'}) EXPECT_EQ(sendMessage(window, Msg::Char, c, 0), 0);
    invalidateWindow(window);
    EXPECT_EQ(sendMessage(window, Msg::Paint, 0, 0), 0);
    EXPECT_EQ(marks(), before);
    EXPECT_EQ(appState.redrawFlag, 1);  // raised by the Size, not by these
    EXPECT_EQ(gdiCounts().misuses, 0);
    int code = -1;
    EXPECT_TRUE(drainMessages(&code));  // the Paint was validated: Quit is all that is left
    EXPECT_EQ(code, 0);
}

TEST_F(StartupTest, SecondInstanceUsesTheClassOfTheFirst) {
    static const char first = 0;
    static const char second = 0;
    const WindowHandle firstWindow = startProgram(&first, nullptr, 1);
    ASSERT_NE(firstWindow, nullptr);
    // Destroying the window leaves its class registered, which is what the second start relies on.
    destroyWindow(firstWindow);
    window = startProgram(&second, &first, 1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowClass.proc, &mainWindowProc);
    EXPECT_NE(appState.canvas, nullptr);
    destroyWindow(window);

    // Without a first instance's class, a later instance registers none.
    resetWindowServices();
    // A non-null previous instance makes the program count on an existing class. After the reset
    // there is none, so no window can be created.
    window = startProgram(&second, &first, 1);
    EXPECT_EQ(window, nullptr);
    EXPECT_FALSE(isClassRegistered("Volutrix"));
}

TEST_F(StartupTest, CloseGoesThroughTheDefaultHandlingToOneDestroyAndResultZero) {
    guardAgainstEndlessLoop();
    ASSERT_NE(start(), nullptr);
    // The message is posted before the loop starts, so the loop itself must fetch it and then end
    // on the Quit that follows the destruction.
    postMessage(window, Msg::Close, 0, 0);
    EXPECT_EQ(runMessageLoop(window), 0);
    EXPECT_EQ(backend.windowsDestroyed(), 1);
    EXPECT_FALSE(isWindow(window));
    EXPECT_EQ(appState.canvas, nullptr);
}

TEST_F(StartupTest, ExitCommandEndsTheProgramLikeClose) {
    guardAgainstEndlessLoop();
    ASSERT_NE(start(), nullptr);
    postMessage(window, Msg::Command, cmd::exitProgram, 0);
    EXPECT_EQ(runMessageLoop(window), 0);
    EXPECT_EQ(backend.windowsDestroyed(), 1);
    EXPECT_EQ(appState.canvas, nullptr);
}

TEST_F(StartupTest, KeyPressesBecomeCharactersInTheLoop) {
    startAndSettle();
    const double width = curveParams.width;
    // The key is posted because the loop does the translation into a character; sent directly to
    // the window, it would skip that step and leave the width alone.
    postMessage(window, Msg::KeyDown, 'W', 0);
    cycle();
    EXPECT_EQ(curveParams.width, width * 1.5);
}

TEST_F(StartupTest, OtherMessagesGoToTheDefaultHandling) {
    start();
    EXPECT_EQ(mainWindowProc(window, Msg::Null, 0, 0), 0);
    EXPECT_EQ(mainWindowProc(window, Msg::KeyDown, 0, 0), 0);
    // The window must still exist here, so that its disappearance below is due to Close alone.
    EXPECT_TRUE(isWindow(window));
    EXPECT_EQ(mainWindowProc(window, Msg::Close, 0, 0), 0);
    EXPECT_FALSE(isWindow(window));
}

}  // namespace
}  // namespace vx::test
