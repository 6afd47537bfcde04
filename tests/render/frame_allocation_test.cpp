#include <pthread.h>

#include "app/app_state.h"
#include "app/curve_state.h"
#include "render_fixture.h"
#include "tests/support/allocation_counter.h"
#include "viewer/viewer_motion.h"

namespace {
// The counts of tests/support/allocation_counter.cpp, by their short names.
bool& counting = vx::test::allocationCount().counting;
long& allocations = vx::test::allocationCount().allocations;
}  // namespace

namespace vx::testing {
namespace {

struct FamilyFrame {
    const char* name;
    int16 family;
    int16 numSteps;  // 0: the family's preset
    uint8 twoColor;
};

void PrintTo(const FamilyFrame& c, std::ostream* os) { *os << c.name; }

class FrameAllocations : public CanvasTest, public ::testing::WithParamInterface<FamilyFrame> {
protected:
    // The case's family built and turned one tumble step, and a canvas in its colours.
    WindowBitmap& familyFrameCanvas() {
        const FamilyFrame& f = GetParam();
        openFamilyWindow(f.family, f.numSteps);
        rotateViewer(theViewer, 0.0, 0.1963495408125, 0.0);
        buildCurrentRibbon();
        WindowBitmap& c = makeCanvas();
        c.twoColor = f.twoColor;
        return c;
    }
};

TEST_P(FrameAllocations, RenderFrameTakesNothingFromTheHeap) {
    WindowBitmap& c = familyFrameCanvas();

    // The counter itself works.
    counting = true;
    delete new int(3);
    counting = false;
    ASSERT_EQ(allocations, 1);

    allocations = 0;
    for (int frame = 0; frame < 3; ++frame) {
        counting = true;
        c.renderFrame(theViewer, appState.lightDirection, shellRibbon);
        counting = false;
        rotateViewer(theViewer, 0.0, 0.1963495408125, 0.0);
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(windowPixelsOtherThan(green, 0, 0, 640, 480), 0);
}

// The frame's working arrays live with the canvas, so a frame of the longest
// ribbon fits a secondary thread's stack of 256 KiB, a guard page below it.
TEST_P(FrameAllocations, RenderFrameRunsOnAThreadWithAStackOf256KiB) {
    WindowBitmap& c = familyFrameCanvas();

    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 256 * 1024), 0);
    ASSERT_EQ(pthread_attr_setguardsize(&attributes, 4096), 0);
    pthread_t thread;
    auto frame = [](void* bitmap) -> void* {
        static_cast<WindowBitmap*>(bitmap)->renderFrame(theViewer, appState.lightDirection, shellRibbon);
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, frame, &c), 0);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
    pthread_attr_destroy(&attributes);
    EXPECT_GT(windowPixelsOtherThan(green, 0, 0, 640, 480), 0);
}

// Heavy frames on four threads, split into bands of rows (the
// Pseudobaseball's) or by depth (the Vortex's, whose work sits in a few
// rows): the threads were started with the canvas and the arrays made with
// it, so nothing more comes from the heap.
class FramesOnThreadsAllocations : public CanvasTest, public ::testing::WithParamInterface<int16> {};

TEST_P(FramesOnThreadsAllocations, TakeNothingFromTheHeap) {
    openFamilyWindow(GetParam(), 32767);
    buildCurrentRibbon();
    WindowBitmap& c = makeCanvas();
    c.bandPool = std::make_unique<BandPool>(4);
    c.bandScratch = std::make_unique<BandScratch>(4, c.screenWidth, c.screenHeight);
    allocations = 0;
    for (int frame = 0; frame < 4; ++frame) {
        asIfHeavyOnOneThread(c, 1.0);
        counting = true;
        c.renderFrame(theViewer, appState.lightDirection, shellRibbon);
        counting = false;
        EXPECT_EQ(c.lastDrawThreads, 4);
        rotateViewer(theViewer, 0.0, 0.1963495408125, 0.0);
    }
    EXPECT_EQ(allocations, 0);
}

INSTANTIATE_TEST_SUITE_P(HeavyRibbons, FramesOnThreadsAllocations,
                         ::testing::Values(int16{Pseudobaseball}, int16{Vortex}));

INSTANTIATE_TEST_SUITE_P(Families, FrameAllocations,
                         ::testing::Values(FamilyFrame{"Pseudobaseball", 0, 0, 0},
                                           FamilyFrame{"PseudobaseballTwoColour", 0, 0, 1},
                                           FamilyFrame{"Ruffle", 4, 0, 0},
                                           FamilyFrame{"HelixOf32767Steps", 1, 32767, 1}),
                         [](const ::testing::TestParamInfo<FamilyFrame>& p) { return p.param.name; });

}  // namespace
}  // namespace vx::testing
