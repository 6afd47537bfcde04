// The window's commands on a display that is not Qt's (the headless one):
// there is no Qt window to open a dialog over, so none opens; each command
// says so and the program goes on as it was.
#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <string>

#include "app/command_extension.h"
#include "app/curve_state.h"
#include "resources/command_ids.h"
#include "tests/support/program_fixture.h"
#include "ui/window_commands.h"

namespace vx::test {
namespace {

class WindowCommandsOnHeadless : public HeadlessProgramFixture {
protected:
    void SetUp() override {
        beginProgram({&backend});
        installCommandExtension(&commands_);
        startAndSettle();
    }
    void TearDown() override {
        installCommandExtension(nullptr);
        endProgram();
    }

    static int openDialogs() {
        int open = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(widget) != nullptr) ++open;
        }
        return open;
    }

    WindowCommands commands_;
};

TEST_F(WindowCommandsOnHeadless, EveryCommandIsLeftUndoneAndSaysSo) {
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(dialogParent(window), nullptr);
    const CurveParams before = curveParams;
    for (const uint16 id : {cmd::customCurve, cmd::setValues, cmd::openCurve, cmd::saveCurveAs, cmd::savePicture,
                            cmd::copyPicture, cmd::saveAnimation, cmd::exportMesh, cmd::firstRecentFile,
                            cmd::firstGalleryCurve}) {
        ::testing::internal::CaptureStderr();
        HeadlessBackend::chooseMenuItem(window, id);
        drainMessages();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("command " + std::to_string(id) + " opens its dialog over the Qt window"),
                  std::string::npos)
            << said;
        EXPECT_EQ(openDialogs(), 0) << "command " << id;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "command " << id;
        ASSERT_TRUE(isWindow(window)) << "command " << id;
    }
    EXPECT_EQ(curveParams.family, before.family);
    EXPECT_EQ(curveParams.numSteps, before.numSteps);
    // A dialog's wake-up has no Qt loop to wake here.
    wakeMessageLoop();
    cycle();
    EXPECT_GT(nonBackgroundPixels(), 0);
}

// An identifier no part of the program has stays as quiet as before.
TEST_F(WindowCommandsOnHeadless, AnUnknownCommandSaysNothing) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(commands_.onExtraCommand(window, 999));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace vx::test
