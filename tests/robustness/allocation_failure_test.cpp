// Every allocation the program makes, made to fail on its own through the
// real message loop: the user is told, the program ends with status 0, and
// nothing is drawn after the report. A rung's four corners live inside the
// rung, so the ladder array is the only allocation of the ladder.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/curve_state.h"
#include "app/app_state.h"
#include "app/message_loop.h"
#include "curve/ribbon_builder.h"
#include "platform/window/window.h"
#include "tests/robustness/robustness_fixture.h"

namespace vx::robustness {
namespace {

constexpr ColorRef green = rgb(0, 255, 0);

struct FailureCase {
    const char* name;
    AllocationSite site;
    int nth;           // which request of that site fails
    bool atCreation;   // the canvas: before any idle cycle
    const char* text;
};

const FailureCase failureCases[] = {
    {"CanvasObject", AllocationSite::WindowBitmapObject, 1, true, "Failure in Bitmap Allocation!"},
    {"CanvasBitmap", AllocationSite::CanvasBitmap, 1, true, "Failure in Bitmap Allocation!"},
    {"FirstRibbon", AllocationSite::RibbonArray, 1, false, "Failure in Ribbon Allocation!"},
    {"LaterRibbon", AllocationSite::RibbonArray, 3, false, "Failure in Ribbon Allocation!"},
    {"FirstLadder", AllocationSite::LadderArray, 1, false, "Failure in Ladder Allocation!"},
    {"LaterLadder", AllocationSite::LadderArray, 3, false, "Failure in Ladder Allocation!"},
};

void PrintTo(const FailureCase& failure, std::ostream* os) { *os << failure.name; }

class AllocationFailureTest : public ProgramTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AllocationFailureTest, ReportsEndsTheLoopWithZeroAndDrawsNothingMore) {
    const FailureCase& c = GetParam();
    failOnce(c.site, c.nth);

    // The user changes the curve now and then, so that later builds come,
    // and stops once the program has said it is ending.
    int polls = 0;
    int pollsAtBox = -1;
    std::vector<ColorRef> pixelsAtBox;
    backend.setPumpHook([&](int) {
        ++polls;
        if (pollsAtBox < 0 && polls % 4 == 0) HeadlessBackend::pressKey(window, polls % 8 == 0 ? 'W' : '2');
        if (polls == 5000) postQuitMessage(99);
    });
    backend.setMessageBoxObserver([&](const HeadlessBackend::MessageBoxRecord&) {
        pollsAtBox = polls;
        if (window != nullptr) pixelsAtBox = window->surface.pixels;
    });

    ASSERT_NE(start(), nullptr);
    const int status = runMessageLoop(window);

    EXPECT_EQ(status, 0);
    ASSERT_EQ(backend.messageBoxes().size(), 1u);
    const auto& box = backend.messageBoxes()[0];
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.caption, "Memory Problems!");
    EXPECT_EQ(box.style, mbOk | mbIconExclamation);
    EXPECT_NE(box.owner, nullptr);
    EXPECT_EQ(oneFailure().refused, 1);

    // The poll that took the Quit is the only one after the report: no idle
    // cycle, so no frame, came after it.
    EXPECT_EQ(polls - pollsAtBox, 1);
    EXPECT_EQ(appState.canvas, nullptr);
    if (c.atCreation) {
        EXPECT_EQ(requests(AllocationSite::RibbonArray), 0) << "a ribbon was built without a canvas";
        EXPECT_EQ(nonGreen(), 0) << "something was drawn without a canvas";
    } else {
        EXPECT_EQ(window->surface.pixels, pixelsAtBox) << "something was drawn after the report";
        EXPECT_EQ(requests(c.site), c.nth) << "a build came after the failed one";
    }
    EXPECT_EQ(gdiCounts().liveObjects, 0);
    EXPECT_EQ(gdiCounts().liveContexts, 0);
    EXPECT_EQ(windowServiceCounts().liveWindowDCs, 0);
}

INSTANTIATE_TEST_SUITE_P(EverySite, AllocationFailureTest, ::testing::ValuesIn(failureCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The window's own pixels are the platform's, not the program's: without
// them the window shows nothing, the program goes on unaware, and the next
// size it gets brings them back.
TEST_F(ProgramTest, AWindowSurfaceThatCannotBeHadLeavesTheProgramRunning) {
    failOnce(AllocationSite::WindowSurface, 1);
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(window->surface.pixels.size(), 0u);
    cycles(3);
    EXPECT_TRUE(backend.messageBoxes().empty());
    ASSERT_NE(appState.canvas, nullptr);
    EXPECT_EQ(shellRibbon.count(), 125);

    backend.resizeClient(window, 320, 200);
    cycles(2);
    ASSERT_EQ(window->surface.pixels.size(), 320u * 200u);
    EXPECT_GT(nonGreenNearCentre(), 0);

    guardAgainstEndlessLoop();
    HeadlessBackend::chooseMenuItem(window, 101);
    EXPECT_EQ(runMessageLoop(window), 0);
    EXPECT_EQ(appState.canvas, nullptr);
}

}  // namespace
}  // namespace vx::robustness
