#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/allocation_gate.h"
#include "platform/headless/headless_backend.h"
#include "tests/support/program_fixture.h"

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

// The shared program fixture on the headless display, with one allocation
// failing when told to and the calendar fixed: a fresh program for every test.
class ProgramTest : public test::HeadlessProgramFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    void failOnce(AllocationSite site, int nth);
    int requests(AllocationSite site) const;

    // Every queued message handled, as the loop does; true if Quit came out.
    bool drain(int* exitCode = nullptr) { return drainMessages(exitCode); }
    // Handles the queued messages, then one idle cycle through the loop's own poll.
    void cycle() override;
    void cycles(int n);
    // Key presses typed as the user types them, then handled.
    void type(char c, int times = 1);
    void command(uint16 id, int times = 1);

    void guardAgainstEndlessLoop(int polls = 5000) { HeadlessProgramFixture::guardAgainstEndlessLoop(polls); }

    // Pixels of the window that are not the background, in the middle half
    // of the client area.
    int nonGreenNearCentre() const;
    int nonGreen() const { return nonBackgroundPixels(); }
};

}  // namespace vx::robustness
