#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "app/app_state.h"
#include "app/curve_state.h"
#include "platform/allocation_gate.h"
#include "platform/headless/headless_backend.h"
#include "tests/support/program_fixture.h"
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

// The shared program fixture on the headless display, with every
// allocation counted: a fresh program for every test.
class ShellTest : public HeadlessProgramFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // From now on, every allocation at `site` fails.
    void failAllocations(AllocationSite site);

    void guardAgainstEndlessLoop(int polls = 2000) { HeadlessProgramFixture::guardAgainstEndlessLoop(polls); }

    bool checked(uint16 itemId) const;
    int ribbonBuilds() const { return allocationLog().ribbonRequests; }
    int surfaceUpdates() const { return backend.surfaceUpdates(); }
    const std::vector<ColorRef>& pixels() const;
};

// The fields of a Viewer, compared one by one so a failure names the field.
void expectSameViewer(const Viewer& actual, const Viewer& expected);

}  // namespace vx::test
