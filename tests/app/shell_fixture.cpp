/*
 * Gives each shell test a program of its own and records the ribbon and ladder allocations it asks
 * for. SetUp clears the shared log and then begins the program with a gate that counts into that
 * log and refuses the site a test has named. Because failAllocations changes just the log, a test
 * can call it at any point after SetUp.
 */
#include "tests/app/shell_fixture.h"

#include "platform/window/window.h"

namespace vx::test {

namespace {

// False refuses the allocation. Counting comes before the answer, so a refused request counts too:
// ribbonBuilds() is 1 after a failed ribbon.
bool loggingGate(AllocationSite site) {
    AllocationLog& log = allocationLog();
    if (site == AllocationSite::RibbonArray) ++log.ribbonRequests;
    if (site == AllocationSite::LadderArray) ++log.ladderRequests;
    return !(log.failing && site == log.failingSite);
}

}  // namespace

AllocationLog& allocationLog() {
    static AllocationLog log;
    return log;
}

void ShellTest::SetUp() {
    // The log is static and outlives a test. Without this, counts and a chosen failure would carry
    // over into the next one.
    allocationLog() = AllocationLog{};
    beginProgram({&backend, loggingGate});
}

void ShellTest::TearDown() { endProgram(); }

void ShellTest::failAllocations(AllocationSite site) {
    allocationLog().failing = true;
    allocationLog().failingSite = site;
}

bool ShellTest::checked(uint16 itemId) const { return isMenuItemChecked(getMenu(window), itemId); }

// A reference to the live surface: a test that wants to keep a picture must copy it before the
// next frame.
const std::vector<ColorRef>& ShellTest::pixels() const { return window->surface.pixels; }

void expectSameViewer(const Viewer& actual, const Viewer& expected) {
    EXPECT_EQ(actual.size, expected.size);
    EXPECT_EQ(actual.halfWidth, expected.halfWidth);
    EXPECT_EQ(actual.halfHeight, expected.halfHeight);
    EXPECT_EQ(actual.distance, expected.distance);
    EXPECT_EQ(actual.lensAngle, expected.lensAngle);
    EXPECT_EQ(actual.focalLength, expected.focalLength);
    EXPECT_EQ(actual.center, expected.center);
    EXPECT_EQ(actual.eye, expected.eye);
    EXPECT_EQ(actual.orientation, expected.orientation);
    EXPECT_EQ(actual.clientWidth, expected.clientWidth);
    EXPECT_EQ(actual.clientHeight, expected.clientHeight);
    EXPECT_EQ(actual.pixelHalfWidth, expected.pixelHalfWidth);
    EXPECT_EQ(actual.pixelHalfHeight, expected.pixelHalfHeight);
    EXPECT_EQ(actual.pixelCenterX, expected.pixelCenterX);
    EXPECT_EQ(actual.pixelCenterY, expected.pixelCenterY);
}

}  // namespace vx::test
