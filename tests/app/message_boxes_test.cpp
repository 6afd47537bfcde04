// The two boxes of the program and the help command.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/message_boxes.h"
#include "resources/command_ids.h"
#include "tests/app/shell_fixture.h"

namespace vx::test {
namespace {

using MessageBoxTest = ShellTest;

TEST_F(MessageBoxTest, ShowCurrentParamsAtStart) {
    start();
    sendMessage(window, Msg::Command, cmd::showCurrentParams, 0);
    ASSERT_EQ(backend.messageBoxes().size(), 1u);
    const auto& box = backend.messageBoxes()[0];
    EXPECT_EQ(box.text,
              "Number of Steps = 125, Width =  0.300, Step Size =  0.100, Kappa Multiplier =  1.000, "
              "Tau Multiplier =  1.000");
    EXPECT_EQ(box.caption, "Volutrix");
    EXPECT_EQ(box.style, mbOk | mbIconInformation);
    EXPECT_EQ(box.owner, window);
    EXPECT_STREQ(appState.paramsText, box.text.c_str());
}

TEST_F(MessageBoxTest, ShowCurrentParamsFollowsTheChanges) {
    start();
    for (uint16 key : {'5', 'N', 'K', 'k', 'k', 't'}) sendMessage(window, Msg::Char, key, 0);
    sendMessage(window, Msg::Command, cmd::showCurrentParams, 0);
    ASSERT_EQ(backend.messageBoxes().size(), 1u);
    EXPECT_EQ(backend.messageBoxes()[0].text,
              "Number of Steps = 150, Width =  3.500, Step Size =  0.377, Kappa Multiplier =  0.667, "
              "Tau Multiplier =  0.667");
}

TEST_F(MessageBoxTest, HugeValuesAreCutShortWithinTheBuffer) {
    start();
    curveParams.width = 1e300;
    curveParams.stepSize = -1e300;
    curveParams.kappaMultiplier = 1e308;
    sendMessage(window, Msg::Command, cmd::showCurrentParams, 0);
    ASSERT_EQ(backend.messageBoxes().size(), 1u);
    const std::string& text = backend.messageBoxes()[0].text;
    EXPECT_EQ(text.size(), 255u);
    EXPECT_EQ(std::strlen(appState.paramsText), 255u);
    EXPECT_EQ(text.rfind("Number of Steps = 125, Width = 1000000", 0), 0u);

    char small[8];
    EXPECT_EQ(formatCurrentParams(small, sizeof small), 7);
    EXPECT_STREQ(small, "Number ");
}

TEST_F(MessageBoxTest, AboutIsOneInformationLine) {
    start();
    sendMessage(window, Msg::Command, cmd::about, 0);
    ASSERT_EQ(backend.messageBoxes().size(), 1u);
    const auto& box = backend.messageBoxes()[0];
    EXPECT_EQ(box.caption, "Volutrix");
    EXPECT_EQ(box.style, mbOk | mbIconInformation);
    EXPECT_EQ(box.text,
              "Volutrix draws a space curve from its curvature and torsion as a shaded, tumbling ribbon.");
}

TEST_F(MessageBoxTest, ContentsAsksForTheIndexOfTheHelpFile) {
    start();
    sendMessage(window, Msg::Command, cmd::helpContents, 0);
    ASSERT_EQ(backend.helpRequests().size(), 1u);
    const auto& request = backend.helpRequests()[0];
    EXPECT_EQ(request.window, window);
    EXPECT_EQ(request.file, "volutrix.HLP");
    EXPECT_EQ(request.command, HelpCommand::Index);
    EXPECT_EQ(request.data, 0u);
    EXPECT_TRUE(backend.messageBoxes().empty());
}

}  // namespace
}  // namespace vx::test
