/*
 * Makes the ribbon builder's two array allocations fail in turn and checks the message box, the
 * destroy message, and the arrays and viewer left behind. A test sets an allocation gate and calls
 * build, which runs buildRibbon against a window on a headless display. Message boxes are read
 * from the display, while window messages arrive through recordingProc in the shared list
 * received. Both pile up over a test, so one that checks two refusals has to clear them in
 * between.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/window/window_services.h"
#include "tests/curve/curve_globals.h"

namespace vx::testing {
namespace {

// The window procedure is a plain function with no link to the fixture, so the list sits at
// namespace scope and outlives a test. SetUp empties it for the next one.
std::vector<MessageRecord> received;

LResult recordingProc(WindowHandle window, Msg message, WParam wParam, LParam lParam) {
    received.push_back({window, message, wParam, lParam});
    return defWindowProc(window, message, wParam, lParam);
}

// Counting also checks the parameters, so a Destroy message with a nonzero wParam or lParam fails
// the test that asked for the count.
int destroyMessages() {
    int n = 0;
    for (const MessageRecord& m : received) {
        if (m.message == Msg::Destroy) {
            ++n;
            EXPECT_EQ(m.wParam, 0);
            EXPECT_EQ(m.lParam, 0);
        }
    }
    return n;
}

// A gate returns true to let an allocation go ahead. Refusing one site and passing the others lets
// a test pick which of the two arrays fails.
bool refuseRibbon(AllocationSite site) { return site != AllocationSite::RibbonArray; }
bool refuseLadder(AllocationSite site) { return site != AllocationSite::LadderArray; }

// The builder's failure paths on a headless display: what the user is told,
// what the window is sent, and what is left of the arrays.
class RibbonFailure : public CurveGlobalsTest {
protected:
    void SetUp() override {
        CurveGlobalsTest::SetUp();
        resetWindowServices();
        installWindowBackend(&display);
        WindowClass c;
        c.className = "RibbonTest";
        c.proc = recordingProc;
        ASSERT_TRUE(registerClass(c));
        window = createWindow("RibbonTest", "Ribbon", wsOverlappedWindow, useDefault, useDefault,
                              useDefault, useDefault, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        // Cleared last, so that messages sent while the window was being created don't count
        // towards a test.
        received.clear();
    }

    void TearDown() override {
        resetWindowServices();
        // The display is a member of the fixture and is destroyed with it, so the backend pointer
        // is withdrawn first.
        installWindowBackend(nullptr);
        CurveGlobalsTest::TearDown();
    }

    void build(int16 numSteps) {
        buildRibbon(window, numSteps, 0.1, 0.3, pseudobaseballKappa, pseudobaseballTau);
    }

    void expectOneMemoryBox(const char* text) {
        // An ASSERT in a helper returns from the helper alone. Here it keeps the index below in
        // range, and the calling test still runs on.
        ASSERT_EQ(display.messageBoxes().size(), 1u);
        const HeadlessBackend::MessageBoxRecord& box = display.messageBoxes()[0];
        EXPECT_EQ(box.owner, window);
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.caption, "Memory Problems!");
        EXPECT_EQ(box.style, mbOk | mbIconExclamation);
        EXPECT_EQ(destroyMessages(), 1);
    }

    // The ribbon is empty; the ladder array is the one it was.
    void expectRibbonRefused(const Quadrilateral* ladder, int ladderCount) {
        EXPECT_EQ(ribbonArrays.ribbon, nullptr);
        EXPECT_EQ(ribbonArrays.ribbonCount, 0);
        EXPECT_EQ(ribbonArrays.ladder, ladder);
        EXPECT_EQ(ribbonArrays.ladderCount, ladderCount);
    }

    // The ribbon's first `count` samples hold nothing but zeroes.
    void expectZeroedSamples(int count) {
        for (int i = 0; i < count; ++i) {
            const RibbonSample& sample = ribbonArrays.ribbon[i];
            EXPECT_EQ(sample.point, Vec3{});
            EXPECT_EQ(sample.edge, Vec3{});
            EXPECT_EQ(sample.binormal, Vec3{});
        }
    }

    HeadlessBackend display;
    WindowHandle window = nullptr;
};

TEST_F(RibbonFailure, RibbonArrayRefused) {
    build(10);
    const Quadrilateral* oldLadder = ribbonArrays.ladder;
    const Vec3 center = theViewer.center;
    const double size = theViewer.size;

    setAllocationGate(refuseRibbon);
    build(50);
    expectOneMemoryBox("Failure in Ribbon Allocation!");
    // The count is 9 because ten samples span nine quadrilaterals. The ladder of the first build
    // stays, rather than one of 49 for the refused build.
    expectRibbonRefused(oldLadder, 9);
    // A refused build must not reframe the view, so centre and size are compared exactly with
    // those of the first build.
    EXPECT_EQ(theViewer.center, center);
    EXPECT_EQ(theViewer.size, size);
}

TEST_F(RibbonFailure, LadderArrayRefused) {
    build(10);
    const Vec3 center = theViewer.center;
    const double size = theViewer.size;

    setAllocationGate(refuseLadder);
    build(50);
    expectOneMemoryBox("Failure in Ladder Allocation!");
    // The ladder is empty; the new ribbon exists but holds only zeroed samples.
    EXPECT_EQ(ribbonArrays.ladder, nullptr);
    EXPECT_EQ(ribbonArrays.ladderCount, 0);
    ASSERT_NE(ribbonArrays.ribbon, nullptr);
    // An ASSERT, since expectZeroedSamples indexes the first 50 samples.
    ASSERT_EQ(ribbonArrays.ribbonCount, 50);
    expectZeroedSamples(50);
    EXPECT_EQ(theViewer.center, center);
    EXPECT_EQ(theViewer.size, size);
}

// A rebuild with the same Number of Steps keeps its arrays, but a refusal
// then takes the same path as for new ones.
TEST_F(RibbonFailure, ARefusalOfKeptArraysTakesTheSamePaths) {
    build(50);
    const Quadrilateral* oldLadder = ribbonArrays.ladder;
    setAllocationGate(refuseRibbon);
    build(50);
    expectOneMemoryBox("Failure in Ribbon Allocation!");
    expectRibbonRefused(oldLadder, 49);

    // An ungated build fills both arrays again, so the ladder refusal also meets kept arrays. The
    // records are then cleared because expectOneMemoryBox wants exactly one box and one Destroy.
    setAllocationGate(nullptr);
    build(50);
    received.clear();
    display.clearRecords();
    setAllocationGate(refuseLadder);
    build(50);
    expectOneMemoryBox("Failure in Ladder Allocation!");
    EXPECT_EQ(ribbonArrays.ladder, nullptr);
    EXPECT_EQ(ribbonArrays.ladderCount, 0);
    ASSERT_EQ(ribbonArrays.ribbonCount, 50);
    expectZeroedSamples(50);
}

TEST_F(RibbonFailure, LargeRibbonsBuildWithoutComplaint) {
    // The braces give the list a single element type, int16, whose largest value is 32767.
    for (int16 n : {int16{910}, int16{911}, int16{5000}, int16{32767}}) {
        build(n);
        EXPECT_EQ(ribbonArrays.ribbonCount, n);
    }
    EXPECT_TRUE(display.messageBoxes().empty());
    EXPECT_EQ(destroyMessages(), 0);
}

TEST_F(RibbonFailure, ABuildAfterARefusalSucceedsAgain) {
    setAllocationGate(refuseRibbon);
    build(20);
    setAllocationGate(nullptr);
    build(20);
    // The single box comes from the refused build; the second build must add none.
    EXPECT_EQ(display.messageBoxes().size(), 1u);
    EXPECT_EQ(ribbonArrays.ribbonCount, 20);
    EXPECT_EQ(ribbonArrays.ladderCount, 19);
}

}  // namespace
}  // namespace vx::testing
