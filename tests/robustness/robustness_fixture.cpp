/*
 * Runs the program under test on the headless backend, with a fixed calendar and a gate that can
 * refuse one chosen allocation. The gate and the fixture share a single OneFailure record: SetUp
 * clears it before the program begins, failOnce arms it, and the gate counts against it. Input
 * helpers queue keys or menu choices and then drain them.
 */
#include "tests/robustness/robustness_fixture.h"

#include "app/message_loop.h"
#include "platform/window/window.h"

namespace vx::robustness {

namespace {

constexpr ColorRef green = rgb(0, 255, 0);

// Counts every request, armed or not, and refuses only on an exact match. With nth 3, requests 1
// and 2 pass, 3 is refused and 4 passes again.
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
    oneFailure() = OneFailure{};
    beginProgram({&backend, oneFailureGate, fixedCalendar});
}

void ProgramTest::TearDown() { endProgram(); }

// Counts aren't reset here, so nth is reckoned from SetUp, and arming after that request has gone
// by refuses nothing.
void ProgramTest::failOnce(AllocationSite site, int nth) {
    OneFailure& f = oneFailure();
    f.armed = true;
    f.site = site;
    f.nth = nth;
}

int ProgramTest::requests(AllocationSite site) const { return oneFailure().requests[static_cast<int>(site)]; }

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

int ProgramTest::nonGreenNearCentre() const {
    const PixelSurface& s = window->surface;
    int n = 0;
    // Covers the middle half each way: at 640x480, x 160..479 and y 120..359. An empty surface
    // gives 0.
    for (int32 y = s.height / 4; y < (3 * s.height) / 4; ++y) {
        for (int32 x = s.width / 4; x < (3 * s.width) / 4; ++x) n += s.at(x, y) != green ? 1 : 0;
    }
    return n;
}

}  // namespace vx::robustness
