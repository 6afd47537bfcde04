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

// With no parameter changed after start(), the box must show the start values. The last check ties
// the box to appState.paramsText, so the text shown and the text kept there cannot drift apart.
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

// The text has to be made from curveParams at the moment of the command. The key 5 comes first and
// changes the count too: one N from 125 would give 187, and only 100 gives 150. One K and two k
// take kappa from 1.0 to 1.5, back to 1.0 and on to 0.667, while the single t takes tau straight
// to 0.667.
TEST_F(MessageBoxTest, ShowCurrentParamsFollowsTheChanges) {
    start();
    for (uint16 key : {'5', 'N', 'K', 'k', 'k', 't'}) sendMessage(window, Msg::Char, key, 0);
    sendMessage(window, Msg::Command, cmd::showCurrentParams, 0);
    ASSERT_EQ(backend.messageBoxes().size(), 1u);
    EXPECT_EQ(backend.messageBoxes()[0].text,
              "Number of Steps = 150, Width =  3.500, Step Size =  0.377, Kappa Multiplier =  0.667, "
              "Tau Multiplier =  0.667");
}

// What does not fit paramsText in %6.3f is written exactly instead: every
// field whole, the text within the buffer. A text that fits stays as ever,
// however long its fields.
TEST_F(MessageBoxTest, HugeValuesStayWholeWithinTheBuffer) {
    start();
    // The values are written straight into curveParams because no reasonable number of key presses
    // reaches them. The first case mixes both notations: 1e300 would need 305 characters in %6.3f
    // and is written exactly, while tau keeps its fixed form. The second fills all four fields
    // with the largest doubles. The third shows that 1e100, 105 characters long, still stays fixed
    // because the whole text fits.
    struct Case {
        double width, stepSize, kappaMultiplier, tauMultiplier;
        const char* text;
    };
    const Case cases[] = {
        {1e300, -1e300, 1e308, 1.0,
         "Number of Steps = 125, Width = 1.0000000000000001e+300, Step Size = -1.0000000000000001e+300, "
         "Kappa Multiplier = 1e+308, Tau Multiplier =  1.000"},
        {-1.7976931348623157e308, 1.7976931348623157e308, -1.7976931348623157e308, 1.7976931348623157e308,
         "Number of Steps = 125, Width = -1.7976931348623157e+308, Step Size = 1.7976931348623157e+308, "
         "Kappa Multiplier = -1.7976931348623157e+308, Tau Multiplier = 1.7976931348623157e+308"},
        {1e100, 0.1, 1.0, 1.0,
         "Number of Steps = 125, Width = 1000000000000000015902891109759918046836080856394528138978132755774"
         "7838772170381060813469985856815104.000, Step Size =  0.100, Kappa Multiplier =  1.000, "
         "Tau Multiplier =  1.000"},
    };
    // Boxes pile up in the backend over the loop, so each case must add exactly one and is read
    // from the back of the list.
    std::size_t shown = 0;
    for (const Case& c : cases) {
        curveParams.width = c.width;
        curveParams.stepSize = c.stepSize;
        curveParams.kappaMultiplier = c.kappaMultiplier;
        curveParams.tauMultiplier = c.tauMultiplier;
        sendMessage(window, Msg::Command, cmd::showCurrentParams, 0);
        ASSERT_EQ(backend.messageBoxes().size(), ++shown);
        EXPECT_EQ(backend.messageBoxes().back().text, c.text);
        EXPECT_STREQ(appState.paramsText, c.text);
    }

    // Eight bytes hold seven characters and the terminator. The result is the number of characters
    // stored, 7, and not the length the full text would have needed, as snprintf would return.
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

// Help goes to the backend as a request of its own, so the list of message boxes has to stay
// empty.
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
