/*
 * Checks the services that go straight to the installed backend: screen metrics, densities,
 * message boxes and help. The headless display supplies the answers and records the requests, so a
 * test can set a value and read it back or inspect what was asked. The last test removes that
 * display and runs the same services on the built-in default backend.
 */
#include <string>
#include <vector>

#include "platform/window/window.h"
#include "tests/platform/window_fixture.h"

namespace vx::testing {
namespace {

using SystemServices = WindowServicesTest;

TEST_F(SystemServices, MetricsAndDensitiesComeFromTheDisplay) {
    struct Case {
        SystemMetric metric;
        int16 value;
    };
    const Case defaults[] = {
        {SystemMetric::ScreenWidth, 1920},         {SystemMetric::ScreenHeight, 1080},
        {SystemMetric::FullScreenClientWidth, 1920}, {SystemMetric::FullScreenClientHeight, 1057},
        {SystemMetric::VScrollWidth, 17},          {SystemMetric::HScrollHeight, 17},
        {SystemMetric::MenuHeight, 19},
    };
    for (const Case& c : defaults) EXPECT_EQ(getSystemMetrics(c.metric), c.value) << int(c.metric);
    // Densities are asked for with a null first argument, so no drawing surface is needed.
    EXPECT_EQ(getDeviceCaps(nullptr, DeviceCap::LogPixelsX), 96);

    display.setScreenSize(800, 600);
    display.setDpi(120, 144);
    EXPECT_EQ(getSystemMetrics(SystemMetric::ScreenWidth), 800);
    // The full-screen client height follows the screen height, 23 less in both cases: 1080 gives
    // 1057 and 600 gives 577.
    EXPECT_EQ(getSystemMetrics(SystemMetric::FullScreenClientHeight), 577);
    EXPECT_EQ(getDeviceCaps(nullptr, DeviceCap::LogPixelsX), 120);
    EXPECT_EQ(getDeviceCaps(nullptr, DeviceCap::LogPixelsY), 144);
}

TEST_F(SystemServices, MessageBoxesAndHelpRequestsAreRecordedAndAnswered) {
    WindowHandle window = makeWindow();
    std::vector<std::string> seen;
    // The observer runs for each box as it is shown, while messageBoxes() keeps the records for
    // afterwards; both are checked against the same box.
    display.setMessageBoxObserver(
        [&](const HeadlessBackend::MessageBoxRecord& box) { seen.push_back(box.caption + ": " + box.text); });
    // Nobody is there to press a button, so the headless display answers idOk at once and the call
    // returns.
    EXPECT_EQ(messageBox(window, "Failure in Bitmap Allocation!", "Memory Problems!",
                         mbOk | mbIconExclamation),
              idOk);
    ASSERT_EQ(display.messageBoxes().size(), 1u);
    const HeadlessBackend::MessageBoxRecord& box = display.messageBoxes()[0];
    EXPECT_EQ(box.owner, window);
    EXPECT_EQ(box.text, "Failure in Bitmap Allocation!");
    EXPECT_EQ(box.caption, "Memory Problems!");
    EXPECT_EQ(box.style, mbOk | mbIconExclamation);
    EXPECT_EQ(seen, (std::vector<std::string>{"Memory Problems!: Failure in Bitmap Allocation!"}));

    EXPECT_TRUE(winHelp(window, "volutrix.HLP", HelpCommand::Index, 0));
    ASSERT_EQ(display.helpRequests().size(), 1u);
    EXPECT_EQ(display.helpRequests()[0].window, window);
    EXPECT_EQ(display.helpRequests()[0].file, "volutrix.HLP");
    EXPECT_EQ(display.helpRequests()[0].command, HelpCommand::Index);
    EXPECT_EQ(display.helpRequests()[0].data, 0u);
}

TEST_F(SystemServices, WithNoBackendInstalledTheDefaultsStillServe) {
    // Installing null brings in a default backend rather than leaving none, so windowBackend() can
    // be used without a null check.
    installWindowBackend(nullptr);
    ASSERT_NE(windowBackend(), nullptr);
    EXPECT_NE(windowBackend(), &display);
    WindowHandle window = makeWindow();
    showWindow(window, 1);
    EXPECT_EQ(getClientRect(window), (Rect{0, 0, 640, 480}));
    EXPECT_EQ(getSystemMetrics(SystemMetric::FullScreenClientHeight), 1057);
    EXPECT_EQ(messageBox(window, "text", "caption", mbOk), idOk);
    MessageRecord m;
    updateWindow(window);
    // updateWindow has already delivered the paint, and the default backend supplies no input of
    // its own.
    EXPECT_FALSE(peekMessage(m));
    EXPECT_EQ(windowBackend()->refreshRate(), 0.0);
    // The box above was answered by the default backend, so the fixture's display, though still
    // alive, recorded nothing.
    EXPECT_TRUE(display.messageBoxes().empty());
}

}  // namespace
}  // namespace vx::testing
