// Commands beyond the classic menu reach the installed extension, and only those.
#include <gtest/gtest.h>

#include <vector>

#include "app/command_extension.h"
#include "resources/command_ids.h"
#include "tests/app/shell_fixture.h"

namespace vx::test {
namespace {

// Sends commands to a started window while a recording extension is installed, and checks that
// just customCurve and 9999 reach it, in sending order.
class RecordingExtension : public CommandExtension {
public:
    bool onExtraCommand(WindowHandle, uint16 commandId) override {
        heard.push_back(commandId);
        return true;
    }
    std::vector<uint16> heard;
};

using CommandExtensionTest = ShellTest;

TEST_F(CommandExtensionTest, HearsTheCommandsTheClassicMenuDoesNotHave) {
    RecordingExtension extension;
    installCommandExtension(&extension);
    ASSERT_NE(start(), nullptr);
    sendMessage(window, Msg::Command, cmd::customCurve, 0);
    sendMessage(window, Msg::Command, cmd::helix, 0);
    sendMessage(window, Msg::Command, cmd::twoColor, 0);
    // The added commands end at 229, so 9999 shows that an identifier no menu has is passed on
    // too.
    sendMessage(window, Msg::Command, 9999, 0);
    // Removed before savePicture is sent, which would otherwise be a third entry in the list.
    installCommandExtension(nullptr);
    sendMessage(window, Msg::Command, cmd::savePicture, 0);  // nobody to hear it: nothing happens
    EXPECT_EQ(extension.heard, (std::vector<uint16>{cmd::customCurve, 9999}));
}

}  // namespace
}  // namespace vx::test
