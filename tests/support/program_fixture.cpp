/*
 * Runs the whole program inside a test, from start-up to teardown. The state it works on is
 * global, so beginProgram comes before start and endProgram last. The window that start stores is
 * what the later steps act on.
 */
#include "tests/support/program_fixture.h"

#include <algorithm>
#include <vector>

#include "app/app_state.h"
#include "app/entry_point.h"
#include "app/idle_cycle.h"
#include "app/message_loop.h"
#include "app/curve_state.h"
#include "curve/ribbon_builder.h"
#include "platform/gdi/gdi.h"

namespace vx::test {

namespace {

const char instanceToken = 0;
constexpr ColorRef background = rgb(0, 255, 0);

}  // namespace

void ProgramFixture::beginProgram(const ProgramSeams& seams) {
    resetWindowServices();
    installWindowBackend(seams.backend);
    setAllocationGate(seams.allocationGate);
    setCalendarClock(seams.calendarClock);
    initializeShellGlobals();
    restoreCurveStartValues();
}

// The window goes while the backend is still installed; the live counts are read last, after
// everything here has been released.
void ProgramFixture::endProgram() {
    if (window != nullptr && isWindow(window)) destroyWindow(window);
    afterWindowDestroyed();
    EXPECT_EQ(appState.canvas, nullptr) << "the canvas outlived its window";
    shellRibbon.release();
    resetWindowServices();
    setAllocationGate(nullptr);
    setCalendarClock(nullptr);
    installWindowBackend(nullptr);
    EXPECT_EQ(gdiCounts().liveObjects, 0) << "drawing objects left behind";
    EXPECT_EQ(gdiCounts().liveContexts, 0) << "device contexts left behind";
}

WindowHandle ProgramFixture::start() {
    window = startProgram(&instanceToken, nullptr, 1);
    return window;
}

WindowHandle ProgramFixture::startAndSettle() {
    start();
    cycle();
    return window;
}

// exitCode is written only when Quit came out, and may be null.
bool ProgramFixture::drainMessages(int* exitCode) {
    int code = 0;
    if (handlePendingMessages(code) != LoopStep::Quit) return false;
    if (exitCode != nullptr) *exitCode = code;
    return true;
}

// A Quit drained here is dropped, and the idle cycle still runs.
void ProgramFixture::cycle() {
    drainMessages();
    idleCycle(window);
}

int ProgramFixture::nonBackgroundPixels() const {
    const std::vector<ColorRef>& p = window->surface.pixels;
    return static_cast<int>(std::count_if(p.begin(), p.end(), [](ColorRef c) { return c != background; }));
}

// The count lives in the hook and matches once: with polls = 3 the third poll posts Quit, the
// fourth does not.
void HeadlessProgramFixture::guardAgainstEndlessLoop(int polls) {
    backend.setPumpHook([polls, count = 0](int) mutable {
        if (++count == polls) postQuitMessage(99);
    });
}

}  // namespace vx::test
