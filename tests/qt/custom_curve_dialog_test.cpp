// The Custom Curve panel and the Set Values dialog over the real window, on
// the offscreen display: typing redraws the ribbon, a bad expression shows
// where it goes wrong, Cancel puts everything back.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <vector>

#include "app/app_state.h"
#include "app/command_extension.h"
#include "app/curve_state.h"
#include "resources/command_ids.h"
#include "tests/qt/qt_fixture.h"
#include "ui/window_commands.h"

namespace vx::test {
namespace {

// Types into the Custom Curve panel and the Set Values dialog as a user would, then checks the
// curve state, the menu marks and the drawn pixels. Changes are applied with a delay, so typeInto
// and press end in settle(), which runs the window until no dialog has a change pending. Pictures
// are compared pixel for pixel, which works only because SetUp stops the motion first. The panel
// applies edits while typing, whereas Set Values waits for OK.
class DialogTest : public QtWindowTest {
protected:
    void SetUp() override {
        QtWindowTest::SetUp();
        installCommandExtension(&commands);
        startAndSettle();
        // A still picture: only the curve changes it.
        sendMessage(window, Msg::Char, ' ', 0);
        cycle();
    }
    void TearDown() override {
        QtWindowTest::TearDown();
        // Cleared here because the extension points at a member that dies with the fixture.
        installCommandExtension(nullptr);
    }

    // Returns a plain QWidget because the Custom Curve panel sits in a dock and is not a QDialog.
    QWidget* openDialog(uint16 command, const char* name) {
        sendMessage(window, Msg::Command, command, 0);
        cycle();
        return frame()->findChild<QWidget*>(QString::fromLatin1(name));
    }

    // The Custom Curve panel, when it is shown.
    QWidget* shownPanel() const {
        auto* dock = frame()->findChild<QDockWidget*>(QStringLiteral("sidePanel"));
        // findChild also finds hidden widgets, so the dock's visibility decides whether the panel
        // counts as shown.
        if (dock == nullptr || !dock->isVisible()) return nullptr;
        return dock->findChild<QWidget*>(QStringLiteral("customCurvePanel"));
    }

    // Types `text` over the field's contents, as a person does.
    void typeInto(QWidget* dialog, const char* field, const char* text) {
        auto* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(field));
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_NE(edit, nullptr) << field;
        edit->setFocus();
        edit->selectAll();
        // The field passes through empty and every partial text on its way to the final one, and
        // settle() runs only after the last key.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QString::fromLatin1(text));
        settle();
    }

    // The loop runs until the dialogs' pending change is applied (it waits
    // for the frame of the change before it) and drawn.
    void settle() {
        QApplication::processEvents();
        QList<QWidget*> pending;
        for (QDialog* dialog : frame()->findChildren<QDialog*>()) pending << dialog;
        // The panel is not a QDialog, so the search above misses it and it is added by name.
        if (QWidget* panel = frame()->findChild<QWidget*>(QStringLiteral("customCurvePanel"))) pending << panel;
        for (QWidget* dialog : pending) {
            EXPECT_TRUE(QTest::qWaitFor(
                [this, dialog] {
                    cycle();
                    // A dialog that never set this property reads as false and so counts as
                    // settled at once.
                    return !dialog->property("applyPending").toBool();
                },
                10000));
        }
        cycle();
    }

    QString labelText(QWidget* dialog, const char* name) {
        auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(name));
        return label != nullptr ? label->text() : QStringLiteral("<no label>");
    }

    void press(QWidget* dialog, QDialogButtonBox::StandardButton which) {
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        QTest::mouseClick(buttons->button(which), Qt::LeftButton);
        // settle() collects the dialogs afresh from the frame, since the click may have closed the
        // one passed in.
        settle();
    }

    // Returns a copy, so a saved picture stays as it was while the window goes on drawing.
    std::vector<ColorRef> picture() const { return window->surface.pixels; }
    // The Pseudobaseball of the start, its mark and the very picture it drew.
    void expectTheStartUpCurve(const std::vector<ColorRef>& before) const {

        EXPECT_EQ(curveParams.family, Pseudobaseball);
        // The function is checked as well as the family, so a custom curvature left behind under
        // the old family name would show.
        EXPECT_EQ(curveParams.kappaFn, pseudobaseballKappa);
        EXPECT_TRUE(action(cmd::pseudobaseball)->isChecked());
        EXPECT_FALSE(action(cmd::customCurve)->isChecked());
        EXPECT_EQ(picture(), before);
    }

    WindowCommands commands;
};

TEST_F(DialogTest, TypingRedrawsTheRibbonABadExpressionShowsWhereAndCancelRestores) {
    const std::vector<ColorRef> before = picture();
    const int clientWidth = window->clientWidth;

    QWidget* dialog = openDialog(cmd::customCurve, "customCurvePanel");
    ASSERT_NE(dialog, nullptr);
    cycle();
    // The width was read before the panel opened, so opening it must leave the drawing area as
    // wide as it was.
    EXPECT_EQ(window->clientWidth, clientWidth) << "the panel took the picture's room";
    EXPECT_EQ(dialog->findChild<QLineEdit*>("kappaField")->text(), "1");
    EXPECT_EQ(dialog->findChild<QLineEdit*>("tauField")->text(), "sin(s)");

    typeInto(dialog, "kappaField", "2*cos(s)");
    EXPECT_EQ(curveParams.family, Custom);
    EXPECT_TRUE(action(cmd::customCurve)->isChecked());
    const std::vector<ColorRef> typed = picture();
    EXPECT_NE(typed, before);

    typeInto(dialog, "kappaField", "sin(s");
    // "sin(s" has five characters and positions count from 1, so position 6 is just past the end,
    // where the parenthesis was expected.
    EXPECT_EQ(labelText(dialog, "kappaError"), "missing closing parenthesis at position 6");
    // Typing passes through "s", a valid curvature by itself, yet the picture must end up as that
    // of the last good expression, 2*cos(s).
    EXPECT_EQ(picture(), typed) << "a bad expression changed the picture";

    // A slider redraws too: κ = a·s with a moved.
    typeInto(dialog, "kappaField", "a*s");
    const std::vector<ColorRef> withA = picture();
    EXPECT_TRUE(labelText(dialog, "kappaError").isEmpty());
    auto* slider = dialog->findChild<QSlider*>("slider_a");
    ASSERT_NE(slider, nullptr);
    // Setting the value in code signals a change as dragging does, so the redraw is awaited with
    // settle() just as after typing.
    slider->setValue(slider->value() + 150);
    settle();
    EXPECT_NE(picture(), withA);

    press(dialog, QDialogButtonBox::Cancel);
    expectTheStartUpCurve(before);
    EXPECT_EQ(shownPanel(), nullptr);
}

// Apply does not move the point that Cancel returns to: after applying 2 and typing 3, Cancel must
// restore the Pseudobaseball and not the applied 2.
TEST_F(DialogTest, CancelAfterApplyRestoresTheCurveFromBeforeTheDialogOpened) {
    const std::vector<ColorRef> before = picture();
    QWidget* dialog = openDialog(cmd::customCurve, "customCurvePanel");
    ASSERT_NE(dialog, nullptr);
    typeInto(dialog, "kappaField", "2");
    press(dialog, QDialogButtonBox::Apply);
    EXPECT_EQ(curveParams.family, Custom);
    EXPECT_NE(picture(), before);
    // Comparing pointers shows that the same panel stayed open, not that a new one replaced it.
    ASSERT_EQ(shownPanel(), dialog) << "Apply closed the panel";

    typeInto(dialog, "kappaField", "3");
    press(dialog, QDialogButtonBox::Cancel);
    expectTheStartUpCurve(before);

    // The next dialog starts from the Pseudobaseball's functions again.
    dialog = openDialog(cmd::customCurve, "customCurvePanel");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLineEdit*>("kappaField")->text(), "1");
}

TEST_F(DialogTest, AValueThatIsNotFiniteIsNamedAndTheCurveStays) {
    QWidget* dialog = openDialog(cmd::customCurve, "customCurvePanel");
    ASSERT_NE(dialog, nullptr);
    const std::vector<ColorRef> before = picture();
    typeInto(dialog, "tauField", "ln(s-2)");
    // ln(s-2) has no finite real value until s passes 2. The sample named is step 1, at one step
    // size of 0.1, which prints as 0.10000000000000001 with 17 significant digits.
    EXPECT_TRUE(labelText(dialog, "valueError").contains("at s = 0.10000000000000001 (step 1)"))
        << labelText(dialog, "valueError").toStdString();
    // Nothing valid was applied in this panel before, so the family must still be the one from the
    // start.
    EXPECT_EQ(curveParams.family, Pseudobaseball);
    EXPECT_EQ(picture(), before);
    // OK with a good curve keeps it.
    typeInto(dialog, "tauField", "cos(s)");
    press(dialog, QDialogButtonBox::Ok);
    EXPECT_EQ(curveParams.family, Custom);
    EXPECT_EQ(shownPanel(), nullptr);
}

// One bad field holds back the whole dialog: OK with 5 steps leaves it open and the step count at
// 125. The valid width of 0.55 stays in its field, so correcting the steps and pressing OK again
// applies both.
TEST_F(DialogTest, SetValuesRefusesABadFieldAndAppliesOnlyOnOk) {
    QWidget* dialog = openDialog(cmd::setValues, "setValuesDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLineEdit*>("stepSize")->text(), "0.1");
    typeInto(dialog, "steps", "5");
    EXPECT_EQ(labelText(dialog, "stepsReason"), "from 10 to 32767");
    typeInto(dialog, "width", "0.55");
    EXPECT_EQ(curveParams.width, 0.3) << "applied before OK";
    press(dialog, QDialogButtonBox::Ok);
    EXPECT_NE(frame()->findChild<QDialog*>("setValuesDialog"), nullptr) << "closed with a bad field";
    EXPECT_EQ(curveParams.numSteps, 125);
    typeInto(dialog, "steps", "2000");
    press(dialog, QDialogButtonBox::Ok);
    EXPECT_EQ(curveParams.numSteps, 2000);
    EXPECT_EQ(curveParams.width, 0.55);
    EXPECT_EQ(curveParams.family, Pseudobaseball);
}

// A reason beside a field takes room of its own: the fields keep a width at
// which a number can be read, and the reason is shown whole.
TEST_F(DialogTest, SetValuesFieldsStayReadableBesideAReason) {
    QWidget* dialog = openDialog(cmd::setValues, "setValuesDialog");
    ASSERT_NE(dialog, nullptr);
    settle();
    const QList<QLineEdit*> edits = dialog->findChildren<QLineEdit*>();
    // Collected before any reason is shown, so the same five fields are measured once the reasons
    // compete for room.
    ASSERT_EQ(edits.size(), 5);
    typeInto(dialog, "steps", "99999");
    // One value is out of range and the other is not a number, so two reasons are on show at once.
    typeInto(dialog, "width", "wide");
    ASSERT_EQ(labelText(dialog, "stepsReason"), "from 10 to 32767");
    // Lets the layout make room for the new texts before any width is measured.
    QApplication::processEvents();
    for (QLineEdit* edit : edits) {
        // Room for a Step Size such as the Ruffle's.
        const int readable = edit->fontMetrics().horizontalAdvance(QStringLiteral("0.37699111836")) +
                             edit->textMargins().left() + edit->textMargins().right();
        EXPECT_GE(edit->width(), readable) << edit->objectName().toStdString();
    }
    for (const char* name : {"stepsReason", "widthReason"}) {
        auto* reason = dialog->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(reason, nullptr);
        // The size hint is the width the label wants for its whole text, so anything narrower
        // would cut it.
        EXPECT_GE(reason->width(), reason->sizeHint().width()) << name << " is cut";
        EXPECT_LE(reason->geometry().right(), dialog->width()) << name << " lies outside the dialog";
    }
}

}  // namespace
}  // namespace vx::test
