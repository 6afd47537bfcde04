#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "app/app_state.h"
#include "curve/curve_params.h"
#include "platform/allocation_gate.h"
#include "platform/headless/headless_backend.h"
#include "viewer/viewer.h"

namespace vx::test {

// Counts the allocations the program asks for, and refuses those of one
// site when told to.
struct AllocationLog {
    int ribbonRequests = 0;
    int ladderRequests = 0;
    bool failing = false;
    AllocationSite failingSite = AllocationSite::RibbonArray;
};
AllocationLog& allocationLog();

// A fresh program on a fresh headless display for every test: the shell's
// globals at their start values, no windows, no ribbon.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Start-up up to the loop: class, menu, window, shown and updated.
    WindowHandle start();
    // Start-up and the first idle cycle, which builds and draws.
    WindowHandle startAndSettle();

    // Handles every queued message; true if Quit came out.
    bool drainMessages(int* exitCode = nullptr);
    // Handles the queued messages, then runs one idle cycle, as the loop does.
    void cycle();

    // From now on, every allocation at `site` fails.
    void failAllocations(AllocationSite site);

    // The loop would spin forever with Tumble on: after this many polls the
    // test gives up with Quit 99 instead of hanging.
    void guardAgainstEndlessLoop(int polls = 2000);

    bool checked(uint16 itemId) const;
    int ribbonBuilds() const { return allocationLog().ribbonRequests; }
    int surfaceUpdates() const { return backend.surfaceUpdates(); }
    const std::vector<ColorRef>& pixels() const;

    HeadlessBackend backend;
    WindowHandle window = nullptr;
};

// The fields of a Viewer, compared one by one so a failure names the field.
void expectSameViewer(const Viewer& actual, const Viewer& expected);

}  // namespace vx::test
