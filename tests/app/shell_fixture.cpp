#include "tests/app/shell_fixture.h"

#include "app/entry_point.h"
#include "app/idle_cycle.h"
#include "app/message_loop.h"
#include "curve/ribbon_builder.h"
#include "platform/window/window.h"

namespace vx::test {

namespace {

bool loggingGate(AllocationSite site) {
    AllocationLog& log = allocationLog();
    if (site == AllocationSite::RibbonArray) ++log.ribbonRequests;
    if (site == AllocationSite::LadderArray) ++log.ladderRequests;
    return !(log.failing && site == log.failingSite);
}

const char instanceToken = 0;

}  // namespace

AllocationLog& allocationLog() {
    static AllocationLog log;
    return log;
}

void ShellTest::SetUp() {
    resetWindowServices();
    installWindowBackend(&backend);
    allocationLog() = AllocationLog{};
    setAllocationGate(loggingGate);
    initializeShellGlobals();
    restoreCurveStartValues();
}

void ShellTest::TearDown() {
    if (window != nullptr && isWindow(window)) destroyWindow(window);
    EXPECT_EQ(appState.canvas, nullptr) << "the canvas outlived its window";
    releaseRibbon();
    resetWindowServices();
    setAllocationGate(nullptr);
    installWindowBackend(nullptr);
    EXPECT_EQ(gdiCounts().liveObjects, 0) << "drawing objects left behind";
    EXPECT_EQ(gdiCounts().liveContexts, 0) << "device contexts left behind";
}

WindowHandle ShellTest::start() {
    window = startProgram(&instanceToken, nullptr, 1);
    return window;
}

WindowHandle ShellTest::startAndSettle() {
    start();
    cycle();
    return window;
}

bool ShellTest::drainMessages(int* exitCode) {
    int code = 0;
    if (handlePendingMessages(code) != LoopStep::Quit) return false;
    if (exitCode != nullptr) *exitCode = code;
    return true;
}

void ShellTest::cycle() {
    drainMessages();
    idleCycle(window);
}

void ShellTest::failAllocations(AllocationSite site) {
    allocationLog().failing = true;
    allocationLog().failingSite = site;
}

void ShellTest::guardAgainstEndlessLoop(int polls) {
    backend.setPumpHook([polls, count = 0](int) mutable {
        if (++count == polls) postQuitMessage(99);
    });
}

bool ShellTest::checked(uint16 itemId) const { return isMenuItemChecked(getMenu(window), itemId); }

const std::vector<ColorRef>& ShellTest::pixels() const { return window->surface.pixels; }

void expectSameViewer(const Viewer& actual, const Viewer& expected) {
    EXPECT_EQ(actual.size, expected.size);
    EXPECT_EQ(actual.halfWidth, expected.halfWidth);
    EXPECT_EQ(actual.halfHeight, expected.halfHeight);
    EXPECT_EQ(actual.distance, expected.distance);
    EXPECT_EQ(actual.lensAngle, expected.lensAngle);
    EXPECT_EQ(actual.focalLength, expected.focalLength);
    EXPECT_EQ(actual.center, expected.center);
    EXPECT_EQ(actual.eye, expected.eye);
    EXPECT_EQ(actual.orientation, expected.orientation);
    EXPECT_EQ(actual.clientWidth, expected.clientWidth);
    EXPECT_EQ(actual.clientHeight, expected.clientHeight);
    EXPECT_EQ(actual.pixelHalfWidth, expected.pixelHalfWidth);
    EXPECT_EQ(actual.pixelHalfHeight, expected.pixelHalfHeight);
    EXPECT_EQ(actual.pixelCenterX, expected.pixelCenterX);
    EXPECT_EQ(actual.pixelCenterY, expected.pixelCenterY);
}

}  // namespace vx::test
