/*
 * Follows a window from class registration through creation, showing, resizing and painting to
 * destruction on the headless display. The tests call a window service, or act as the user through
 * the display, and then compare what recordingProc logged with the window's surface and the
 * display's counters. These messages are sent rather than queued, so the log is complete as soon
 * as the call returns and no message loop runs. Where a test indexes the log, it first clears what
 * earlier steps left there.
 */
#include <string>

#include "platform/allocation_gate.h"
#include "platform/window/window.h"
#include "tests/platform/window_fixture.h"

namespace vx::testing {
namespace {

using WindowLifecycle = WindowServicesTest;

TEST_F(WindowLifecycle, AClassNameRegistersOnceAndKeepsItsOwnCopy) {
    std::string name = "Volatile";
    WindowClass c = testClass(name.c_str());
    EXPECT_TRUE(registerClass(c));
    // Both names have eight characters, so the assignment can overwrite the same buffer in place.
    // A registry that had kept the pointer would now find "Changed!" and lose "Volatile".
    name = "Changed!";  // the registry must not point into the caller's buffer
    EXPECT_TRUE(isClassRegistered("Volatile"));
    EXPECT_FALSE(isClassRegistered("Changed!"));
    EXPECT_FALSE(registerClass(testClass("Volatile")));
    EXPECT_TRUE(registerClass(testClass("Other")));
}

TEST_F(WindowLifecycle, CreateIsDeliveredBeforeCreateWindowReturns) {
    WindowHandle window = makeWindow();
    ASSERT_NE(window, nullptr);
    // Exactly one message: creating a window sends neither Size nor Paint, which wait until it is
    // shown.
    ASSERT_EQ(procLog().received.size(), 1u);
    EXPECT_EQ(procLog().received[0].message, Msg::Create);
    EXPECT_EQ(procLog().received[0].window, window);
    EXPECT_TRUE(isWindow(window));
    EXPECT_EQ(display.windowsCreated(), 1);
    EXPECT_EQ(createWindow("NoSuchClass", "x", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WindowLifecycle, ShowDeliversSizeAndAClientSurfaceFilledWithTheBackground) {
    // The size has to be set before the window is shown, because showing is what reads it and
    // allocates the surface.
    display.setClientSize(320, 200);
    WindowHandle window = makeWindow();
    procLog().received.clear();
    EXPECT_FALSE(showWindow(window, 1));  // was not visible before
    ASSERT_EQ(procLog().received.size(), 1u);
    EXPECT_EQ(procLog().received[0].message, Msg::Size);
    EXPECT_EQ(procLog().received[0].lParam, makeLParam(320, 200));
    EXPECT_EQ(getClientRect(window), (Rect{0, 0, 320, 200}));
    ASSERT_EQ(window->surface.width, 320);
    ASSERT_EQ(window->surface.height, 200);
    EXPECT_EQ(window->surface.at(0, 0), testBackground);
    // The last pixel of a 320 by 200 surface; together with (0, 0) it shows that the fill covers
    // both opposite corners.
    EXPECT_EQ(window->surface.at(319, 199), testBackground);
    // Showing again at the same size sends nothing new.
    EXPECT_TRUE(showWindow(window, 1));
    EXPECT_EQ(procLog().count(Msg::Size), 1);
}

TEST_F(WindowLifecycle, WithoutMemoryForThePixelsTheSurfaceStaysEmptyButSizeArrives) {
    // The gate refuses only the pixel storage, so creating and showing the window still get the
    // memory they need.
    setAllocationGate([](AllocationSite site) { return site != AllocationSite::WindowSurface; });
    WindowHandle window = makeWindow();
    showWindow(window, 1);
    setAllocationGate(nullptr);
    EXPECT_EQ(procLog().count(Msg::Size), 1);
    // The client rectangle is kept apart from the surface: it reports the display's 640 by 480
    // although no pixels exist.
    EXPECT_EQ(getClientRect(window), (Rect{0, 0, 640, 480}));
    EXPECT_EQ(window->surface.width, 0);
    EXPECT_EQ(window->surface.height, 0);
    EXPECT_TRUE(window->surface.pixels.empty());
}

// A size the memory cannot hold keeps the surface the window had; the
// shortage is reported once until a surface can be had again.
TEST_F(WindowLifecycle, ASurfaceThatCannotBeHadKeepsThePreviousOneAndIsReportedOnce) {
    WindowHandle window = makeWindow();
    showWindow(window, 1);
    // A marker pixel. A surface that had been reallocated or refilled would hold testBackground
    // here instead.
    window->surface.pixels[0] = 0x00123456u;
    setAllocationGate([](AllocationSite site) { return site != AllocationSite::WindowSurface; });
    display.resizeClient(window, 800, 600);
    display.resizeClient(window, 900, 700);
    // One Size from showing and one from each refused resize: the procedure hears the new size
    // even when the pixels do not follow.
    EXPECT_EQ(procLog().count(Msg::Size), 3);
    EXPECT_EQ(getClientRect(window), (Rect{0, 0, 900, 700}));
    EXPECT_EQ(window->surface.width, 640);
    EXPECT_EQ(window->surface.height, 480);
    ASSERT_EQ(window->surface.pixels.size(), 640u * 480u);
    EXPECT_EQ(window->surface.at(0, 0), 0x00123456u);
    // Two resizes failed but one report was made, and it carries the first refused size, 800 by
    // 600, not the later 900 by 700.
    ASSERT_EQ(display.surfaceShortages().size(), 1u);
    EXPECT_EQ(display.surfaceShortages()[0].width, 800);
    EXPECT_EQ(display.surfaceShortages()[0].height, 600);

    setAllocationGate(nullptr);
    // A resize that succeeds ends the shortage, so the 1000 by 1000 failure below counts as a new
    // one and brings the total to two.
    display.resizeClient(window, 320, 200);
    EXPECT_EQ(window->surface.width, 320);
    EXPECT_EQ(window->surface.pixels.size(), 320u * 200u);
    EXPECT_EQ(window->surface.pixels.capacity(), 320u * 200u) << "the larger storage was given back";
    setAllocationGate([](AllocationSite site) { return site != AllocationSite::WindowSurface; });
    display.resizeClient(window, 1000, 1000);
    setAllocationGate(nullptr);
    EXPECT_EQ(display.surfaceShortages().size(), 2u);
}

TEST_F(WindowLifecycle, UpdateSendsOnePaintOfTheWholeClientThenNothingUntilInvalid) {
    WindowHandle window = makeWindow();
    showWindow(window, 1);
    procLog().received.clear();
    EXPECT_TRUE(updateWindow(window));
    ASSERT_EQ(procLog().received.size(), 1u);
    EXPECT_EQ(procLog().received[0].message, Msg::Paint);
    EXPECT_EQ(procLog().lastPaint.paint, (Rect{0, 0, 640, 480}));
    // The first paint left nothing invalid, so this call sends no message and the count stays at
    // one.
    updateWindow(window);  // validated by beginPaint
    EXPECT_EQ(procLog().count(Msg::Paint), 1);
    MessageRecord m;
    // An invalid window would make peekMessage hand out a Paint, so an empty result also shows
    // that no paint is still owed.
    EXPECT_FALSE(peekMessage(m));
}

TEST_F(WindowLifecycle, AUserResizeSendsSizeAndResizesTheSurface) {
    WindowHandle window = makeWindow();
    showWindow(window, 1);
    procLog().received.clear();
    display.resizeClient(window, 100, 50);
    ASSERT_EQ(procLog().count(Msg::Size), 1);
    EXPECT_EQ(procLog().received[0].lParam, makeLParam(100, 50));
    EXPECT_EQ(window->surface.width, 100);
    EXPECT_EQ(window->surface.pixels.size(), 5000u);
}

TEST_F(WindowLifecycle, CloseByDefaultDestroysExactlyOnce) {
    WindowHandle window = makeWindow();
    showWindow(window, 1);
    // recordingProc passes Close on to defWindowProc, which destroys the window; the Destroy
    // message is therefore logged inside this call.
    EXPECT_EQ(sendMessage(window, Msg::Close, 0, 0), 0);
    EXPECT_EQ(procLog().count(Msg::Destroy), 1);
    EXPECT_FALSE(isWindow(window));
    EXPECT_EQ(display.windowsDestroyed(), 1);
    // The handle is dead: neither a second close nor a destroy reaches it.
    sendMessage(window, Msg::Close, 0, 0);
    EXPECT_FALSE(destroyWindow(window));
    EXPECT_EQ(procLog().count(Msg::Destroy), 1);
    EXPECT_EQ(getClientRect(window), Rect{});
}

TEST_F(WindowLifecycle, ClosingAgainWhileDestroyIsHandledSendsNoSecondDestroy) {
    procLog().closeAgainOnDestroy = true;
    WindowHandle window = makeWindow();
    // Destroy reaches the procedure while the handle is still valid, so its nested Close is
    // delivered and logged. The default answer to that Close, and the direct destroyWindow after
    // it, find destruction already under way and send nothing more.
    EXPECT_TRUE(destroyWindow(window));
    EXPECT_EQ(procLog().count(Msg::Destroy), 1);
    EXPECT_EQ(procLog().count(Msg::Close), 1);
    EXPECT_EQ(display.windowsDestroyed(), 1);
    EXPECT_FALSE(isWindow(window));
}

TEST_F(WindowLifecycle, AProcedureThatKeepsCloseKeepsItsWindow) {
    procLog().closeByDefault = false;
    WindowHandle window = makeWindow();
    // The procedure returns 0 without calling defWindowProc, and only that default turns Close
    // into destruction.
    sendMessage(window, Msg::Close, 0, 0);
    EXPECT_TRUE(isWindow(window));
    EXPECT_EQ(procLog().count(Msg::Destroy), 0);
}

}  // namespace
}  // namespace vx::testing
