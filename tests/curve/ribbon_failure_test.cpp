/*
 * Refuses one of the builder's allocations at a time and checks the outcome: one message box, one
 * Destroy message, and a ribbon that is either gone or zeroed. The fixture puts a window on a
 * headless display, whose records hold the boxes, while the window's procedure logs the messages
 * it receives. A test sets the allocation gate, builds through the shell's path, and then reads
 * both logs along with the global ribbon and viewer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/window/window_services.h"
#include "tests/curve/curve_globals.h"

namespace vx::testing {
namespace {

// Global because the window procedure is a plain function and cannot reach the fixture.
std::vector<MessageRecord> received;

LResult recordingProc(WindowHandle window, Msg message, WParam wParam, LParam lParam) {
    received.push_back({window, message, wParam, lParam});
    return defWindowProc(window, message, wParam, lParam);
}

// Counts since the log was last cleared, and checks on the way that each Destroy message carries
// zero in both parameters.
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

// A gate returns true to let an allocation through, so each of these two stops a single site and
// leaves the others working.
bool refuseRibbon(AllocationSite site) { return site != AllocationSite::RibbonArray; }
bool refuseLadder(AllocationSite site) { return site != AllocationSite::LadderArray; }

// The builder's failure paths on a headless display: what the user is told,
// what the window is sent, and what is left of the arrays.
class RibbonFailure : public CurveGlobalsTest {
protected:
    void SetUp() override {
        CurveGlobalsTest::SetUp();
        resetWindowServices();
        // The backend has to be in place before the class is registered and the window created on
        // it.
        installWindowBackend(&display);
        WindowClass c;
        c.className = "RibbonTest";
        c.proc = recordingProc;
        ASSERT_TRUE(registerClass(c));
        window = createWindow("RibbonTest", "Ribbon", wsOverlappedWindow, useDefault, useDefault,
                              useDefault, useDefault, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        // Creating the window may already have sent messages; clearing last leaves only those
        // caused by the test's builds.
        received.clear();
    }

    void TearDown() override {
        resetWindowServices();
        // The backend points at the fixture's own display, so it is taken out before that member
        // is destroyed.
        installWindowBackend(nullptr);
        CurveGlobalsTest::TearDown();
    }

    // The shell's build of the Pseudobaseball with numSteps steps.
    void build(int16 numSteps) {
        curveParams.kappaFn = pseudobaseballKappa;
        curveParams.tauFn = pseudobaseballTau;
        curveParams.numSteps = numSteps;
        buildShellRibbon(window);
    }

    void expectOneMemoryBox(const char* text) {
        // The fatal check guards the index below. Box and Destroy message are both counted since
        // the last clear, so a test with two refusals must clear both logs in between.
        ASSERT_EQ(display.messageBoxes().size(), 1u);
        const HeadlessBackend::MessageBoxRecord& box = display.messageBoxes()[0];
        EXPECT_EQ(box.owner, window);
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.caption, "Memory Problems!");
        EXPECT_EQ(box.style, mbOk | mbIconExclamation);
        EXPECT_EQ(destroyMessages(), 1);
    }

    // The ribbon is empty.
    void expectRibbonRefused() {
        EXPECT_EQ(shellRibbon.samples(), nullptr);
        EXPECT_EQ(shellRibbon.count(), 0);
    }

    // The ribbon's first `count` samples hold nothing but zeroes.
    void expectZeroedSamples(int count) {
        for (int i = 0; i < count; ++i) {
            const RibbonSample& sample = shellRibbon.samples()[i];
            EXPECT_EQ(sample.point, Vec3{});
            EXPECT_EQ(sample.edge, Vec3{});
            EXPECT_EQ(sample.binormal, Vec3{});
        }
    }

    HeadlessBackend display;
    WindowHandle window = nullptr;
};

TEST_F(RibbonFailure, RibbonArrayRefused) {
    // This build succeeds and gives the viewer a real fit, which the refused build must then leave
    // unchanged.
    build(10);
    const Vec3 center = theViewer.center;
    const double size = theViewer.size;

    setAllocationGate(refuseRibbon);
    build(50);
    expectOneMemoryBox("Failure in Ribbon Allocation!");
    expectRibbonRefused();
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
    // The new ribbon exists but holds only zeroed samples.
    ASSERT_NE(shellRibbon.samples(), nullptr);
    ASSERT_EQ(shellRibbon.count(), 50);
    // The ladder is refused after the ribbon has its storage, so the count is already the new 50
    // rather than the earlier 10.
    expectZeroedSamples(50);
    EXPECT_EQ(theViewer.center, center);
    EXPECT_EQ(theViewer.size, size);
}

// A rebuild with the same Number of Steps keeps its storage, but a refusal
// then takes the same path as for new ones.
TEST_F(RibbonFailure, ARefusalOfKeptArraysTakesTheSamePaths) {
    build(50);
    setAllocationGate(refuseRibbon);
    build(50);
    expectOneMemoryBox("Failure in Ribbon Allocation!");
    expectRibbonRefused();

    setAllocationGate(nullptr);
    // The refusal above emptied the ribbon, so it is built once more with the gate lifted; the
    // ladder refusal then meets storage of the same size.
    build(50);
    received.clear();
    display.clearRecords();
    setAllocationGate(refuseLadder);
    build(50);
    expectOneMemoryBox("Failure in Ladder Allocation!");
    ASSERT_EQ(shellRibbon.count(), 50);
    expectZeroedSamples(50);
}

TEST_F(RibbonFailure, LargeRibbonsBuildWithoutComplaint) {
    for (int16 n : {int16{910}, int16{911}, int16{5000}, int16{32767}}) {
        build(n);
        EXPECT_EQ(shellRibbon.count(), n);
    }
    EXPECT_TRUE(display.messageBoxes().empty());
    EXPECT_EQ(destroyMessages(), 0);
}

TEST_F(RibbonFailure, ABuildAfterARefusalSucceedsAgain) {
    setAllocationGate(refuseRibbon);
    build(20);
    setAllocationGate(nullptr);
    build(20);
    // The one box belongs to the refused build; the second build adds none.
    EXPECT_EQ(display.messageBoxes().size(), 1u);
    EXPECT_EQ(shellRibbon.count(), 20);
}

}  // namespace
}  // namespace vx::testing
