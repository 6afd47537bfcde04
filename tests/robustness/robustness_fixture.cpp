#include "tests/robustness/robustness_fixture.h"

#include <algorithm>

#include "app/app_state.h"
#include "app/entry_point.h"
#include "app/message_loop.h"
#include "curve/curve_params.h"
#include "curve/random_source.h"
#include "curve/ribbon_builder.h"
#include "platform/window/window.h"

namespace vx::robustness {

namespace {

constexpr ColorRef green = rgb(0, 255, 0);
const char instanceToken = 0;

bool oneFailureGate(AllocationSite site) {
    OneFailure& f = oneFailure();
    const int count = ++f.requests[static_cast<int>(site)];
    if (f.armed && site == f.site && count == f.nth) {
        ++f.refused;
        return false;
    }
    return true;
}

std::int64_t fixedCalendar() { return 852076800; }

}  // namespace

OneFailure& oneFailure() {
    static OneFailure state;
    return state;
}

void ProgramTest::SetUp() {
    resetWindowServices();
    installWindowBackend(&backend);
    oneFailure() = OneFailure{};
    setAllocationGate(oneFailureGate);
    initializeShellGlobals();
    restoreCurveStartValues();
    setCalendarClock(fixedCalendar);
}

void ProgramTest::TearDown() {
    if (window != nullptr && isWindow(window)) destroyWindow(window);
    EXPECT_EQ(appState.canvas, nullptr) << "the canvas outlived its window";
    releaseRibbon();
    resetWindowServices();
    setAllocationGate(nullptr);
    setCalendarClock(nullptr);
    installWindowBackend(nullptr);
    EXPECT_EQ(gdiCounts().liveObjects, 0) << "drawing objects left behind";
    EXPECT_EQ(gdiCounts().liveContexts, 0) << "device contexts left behind";
}

void ProgramTest::failOnce(AllocationSite site, int nth) {
    OneFailure& f = oneFailure();
    f.armed = true;
    f.site = site;
    f.nth = nth;
}

int ProgramTest::requests(AllocationSite site) const { return oneFailure().requests[static_cast<int>(site)]; }

WindowHandle ProgramTest::start() {
    window = startProgram(&instanceToken, nullptr, 1);
    return window;
}

bool ProgramTest::drain(int* exitCode) {
    int code = 0;
    if (handlePendingMessages(code) != LoopStep::Quit) return false;
    if (exitCode != nullptr) *exitCode = code;
    return true;
}

void ProgramTest::cycle() {
    if (drain()) return;
    int code = 0;
    pollOnce(window, code);
}

void ProgramTest::cycles(int n) {
    for (int i = 0; i < n; ++i) cycle();
}

void ProgramTest::type(char c, int times) {
    for (int i = 0; i < times; ++i) {
        HeadlessBackend::pressKey(window, c);
        // The queue holds a few hundred; keep it from filling.
        if (i % 256 == 255) drain();
    }
    drain();
}

void ProgramTest::command(uint16 id, int times) {
    for (int i = 0; i < times; ++i) {
        HeadlessBackend::chooseMenuItem(window, id);
        if (i % 256 == 255) drain();
    }
    drain();
}

void ProgramTest::guardAgainstEndlessLoop(int polls) {
    backend.setPumpHook([polls, count = 0](int) mutable {
        if (++count == polls) postQuitMessage(99);
    });
}

int ProgramTest::nonGreenNearCentre() const {
    const PixelSurface& s = window->surface;
    int n = 0;
    for (int32 y = s.height / 4; y < (3 * s.height) / 4; ++y) {
        for (int32 x = s.width / 4; x < (3 * s.width) / 4; ++x) n += s.at(x, y) != green ? 1 : 0;
    }
    return n;
}

int ProgramTest::nonGreen() const {
    const std::vector<ColorRef>& p = window->surface.pixels;
    return static_cast<int>(std::count_if(p.begin(), p.end(), [](ColorRef c) { return c != green; }));
}

}  // namespace vx::robustness
