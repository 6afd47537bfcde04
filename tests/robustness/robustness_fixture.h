#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/allocation_gate.h"
#include "platform/headless/headless_backend.h"

namespace vx::robustness {

// Fails exactly one allocation: the `nth` request (1 = the first) at `site`.
// Counts every request at every site.
struct OneFailure {
    bool armed = false;
    AllocationSite site = AllocationSite::RibbonArray;
    int nth = 1;
    int requests[5] = {};
    int refused = 0;
};
OneFailure& oneFailure();

// A fresh program on a fresh headless display: the shell's, the curve's and
// the random source's globals at their start values, no window, no ribbon.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void failOnce(AllocationSite site, int nth);
    int requests(AllocationSite site) const;

    // Start-up up to the loop: class, menu, window, shown and updated.
    WindowHandle start();
    // Every queued message handled, as the loop does; true if Quit came out.
    bool drain(int* exitCode = nullptr);
    // Handles the queued messages, then one idle cycle through the loop's own poll.
    void cycle();
    void cycles(int n);
    // Key presses typed as the user types them, then handled.
    void type(char c, int times = 1);
    void command(uint16 id, int times = 1);

    // The loop would spin for ever with Tumble on: after this many polls
    // Quit 99 is posted, so a test that hangs fails instead.
    void guardAgainstEndlessLoop(int polls = 5000);

    // Pixels of the window that are not the background, in the middle half
    // of the client area.
    int nonGreenNearCentre() const;
    int nonGreen() const;

    HeadlessBackend backend;
    WindowHandle window = nullptr;
};

}  // namespace vx::robustness
