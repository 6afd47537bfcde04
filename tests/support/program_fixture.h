#pragma once

#include <gtest/gtest.h>

#include "curve/random_source.h"
#include "platform/allocation_gate.h"
#include "platform/headless/headless_backend.h"
#include "platform/window/window.h"

namespace vx::test {

// What one kind of program test differs in from another: the display the
// program runs on and the seams it is given.
struct ProgramSeams {
    WindowBackend* backend = nullptr;
    AllocationGate allocationGate = nullptr;  // none: every allocation is granted
    CalendarClock calendarClock = nullptr;    // none: the real calendar
};

// The whole program, fresh for every test. beginProgram resets the window
// services, installs the seams and puts the shell's and the curve's globals
// at their start values: no window, no ribbon. endProgram destroys the
// window, releases the ribbon and takes every seam out; a canvas, a drawing
// object or a device context that outlived the window fails the test.
class ProgramFixture : public ::testing::Test {
protected:
    void beginProgram(const ProgramSeams& seams);
    void endProgram();
    // Between the window's destruction and the end of the program, with the
    // backend still installed. Nothing by default: the test's own pump hooks
    // may be gone by then.
    virtual void afterWindowDestroyed() {}

    // Start-up up to the loop: class, menu, window, shown and updated.
    WindowHandle start();
    // Start-up and the first idle cycle, which builds and draws.
    WindowHandle startAndSettle();

    // Handles every queued message; true if Quit came out.
    bool drainMessages(int* exitCode = nullptr);
    // What the loop does between two frames: the queued messages handled,
    // then one idle cycle.
    virtual void cycle();

    // Pixels of the window's surface that are not the green background.
    int nonBackgroundPixels() const;

    WindowHandle window = nullptr;
};

// The program on the headless display.
class HeadlessProgramFixture : public ProgramFixture {
protected:
    // The loop would spin for ever with Tumble on: after this many polls
    // Quit 99 is posted, so a test that would hang fails instead.
    void guardAgainstEndlessLoop(int polls);

    HeadlessBackend backend;
};

}  // namespace vx::test
