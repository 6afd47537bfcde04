// Parameters > Close the Curve... over the real window, on the offscreen
// display, and the check marks of the integrator and the ribbon frame.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>

#include "app/command_extension.h"
#include "app/custom_curve.h"
#include "curve/curve_params.h"
#include "curve/custom_family.h"
#include "resources/command_ids.h"
#include "tests/qt/qt_fixture.h"
#include "ui/window_commands.h"

namespace vx::test {
namespace {

// Drives the Close the Curve dialog and the integrator and frame menu items by sending commands to
// a real window, then reads the results from widgets and from the global curve state. The commands
// arrive through an extension that the fixture owns and installs before the window starts. Each
// message is followed by cycle(), so that the window has caught up before anything is checked.
class CloseCurveDialogTest : public QtWindowTest {
protected:
    void SetUp() override {
        QtWindowTest::SetUp();
        installCommandExtension(&commands);
        startAndSettle();
        sendMessage(window, Msg::Char, ' ', 0);
        cycle();
    }
    void TearDown() override {
        QtWindowTest::TearDown();
        // The extension points at a member of this fixture, so it must be cleared before that
        // member is destroyed.
        installCommandExtension(nullptr);
    }

    // The dialog does not block the sender: the call returns with it open, and it is found by
    // object name, or null if none opened.
    QDialog* openDialog() {
        sendMessage(window, Msg::Command, cmd::closeCurve, 0);
        cycle();
        return frame()->findChild<QDialog*>(QStringLiteral("closeCurveDialog"));
    }

    QString labelText(QDialog* dialog, const char* name) {
        auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(name));
        return label != nullptr ? label->text() : QStringLiteral("<no label>");
    }

    QRadioButton* choice(QDialog* dialog, const char* name) {
        return dialog->findChild<QRadioButton*>(QString::fromLatin1(name));
    }

    WindowCommands commands;
};

TEST_F(CloseCurveDialogTest, FindsAndAppliesTheCurvatureThatClosesACircle) {
    // κ = a = 1.05 over 126 samples of 2π/125, stepped accurately: a = 1 closes it.
    sendMessage(window, Msg::Command, cmd::integratorAccurate, 0);
    // 126 samples span 125 intervals, an arc length of 2π, which is the circumference of a unit
    // circle. With a = 1.05 the curve turns through 2.1π and its ends lie about 0.30 apart, well
    // over the 0.1 checked below.
    curveParams.numSteps = 126;
    curveParams.stepSize = 2 * std::acos(-1.0) / 125;
    CustomCurveRefusal refusal;
    ASSERT_TRUE(applyCustomCurve(window, {"a", "0", {1.05, 1.0, 1.0}}, refusal));
    cycle();

    QDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(choice(dialog, "a")->isChecked()) << "the first parameter is chosen";
    EXPECT_TRUE(labelText(dialog, "value").startsWith(QStringLiteral("a = ")));
    EXPECT_GT(labelText(dialog, "gapBefore").toDouble(), 0.1);
    EXPECT_LT(labelText(dialog, "gapAfter").toDouble(), 1e-12);

    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    cycle();
    EXPECT_NEAR(customFamilyState.parameters.a, 1.0, 1e-12);
    // findChild also returns hidden children, so null means the dialog is gone and not merely
    // closed from view.
    EXPECT_EQ(frame()->findChild<QDialog*>(QStringLiteral("closeCurveDialog")), nullptr);
}

// No custom curve is applied here, so a, b and c have nothing to act on and the step count is the
// one choice left.
TEST_F(CloseCurveDialogTest, OffersOnlyTheNumberOfStepsForAFamily) {
    QDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    for (const char* name : {"a", "b", "c"}) EXPECT_FALSE(choice(dialog, name)->isEnabled()) << name;
    EXPECT_TRUE(choice(dialog, "steps")->isChecked());
    EXPECT_TRUE(labelText(dialog, "value").startsWith(QStringLiteral("steps = ")));
    dialog->reject();
    cycle();
    EXPECT_EQ(curveParams.numSteps, 125) << "Cancel changed the Number of Steps";
}

TEST_F(CloseCurveDialogTest, TheIntegratorAndFrameItemsMoveTheirMarks) {
    struct Case {
        uint16 command;
        uint16 checked;
        uint16 unchecked;
    };
    // The start state is classic and Frenet, so each pair switches away first and then back. In
    // the opposite order the first row of a pair would pass even if its command did nothing.
    const Case cases[] = {
        {cmd::integratorAccurate, cmd::integratorAccurate, cmd::integratorClassic},
        {cmd::integratorClassic, cmd::integratorClassic, cmd::integratorAccurate},
        {cmd::rotationMinimisingFrame, cmd::rotationMinimisingFrame, cmd::frenetFrame},
        {cmd::frenetFrame, cmd::frenetFrame, cmd::rotationMinimisingFrame},
    };
    EXPECT_TRUE(action(cmd::integratorClassic)->isChecked());
    EXPECT_TRUE(action(cmd::frenetFrame)->isChecked());
    for (const Case& c : cases) {
        sendMessage(window, Msg::Command, c.command, 0);
        cycle();
        EXPECT_TRUE(action(c.checked)->isChecked()) << c.command;
        EXPECT_FALSE(action(c.unchecked)->isChecked()) << c.command;
    }
}

}  // namespace
}  // namespace vx::test
