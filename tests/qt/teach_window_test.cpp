// The window as a teacher uses it, on the offscreen display: a click that
// keeps the classic dolly and a drag that turns, the wheel, the Custom
// Curve panel docked beside a picture that keeps its keys, menus and mouse,
// a slider that keeps the camera, a slow formula checked off the window's
// thread, undo from the keyboard, exact numbers kept, Save to the file the
// curve came from, the title naming the curve.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QWheelEvent>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/command_extension.h"
#include "app/curve_file_actions.h"
#include "app/custom_curve.h"
#include "app/curve_state.h"
#include "app/curve_state.h"
#include "io/curve_file.h"
#include "platform/qt/client_view.h"
#include "resources/command_ids.h"
#include "tests/qt/qt_fixture.h"
#include "tests/support/scratch_folder.h"
#include "ui/window_commands.h"
#include "viewer/viewer_motion.h"

namespace vx::test {
namespace {

// The camera's place and direction, field by field.
void expectSameViewer(const Viewer& actual, const Viewer& expected) {
    EXPECT_EQ(actual.center, expected.center);
    EXPECT_EQ(actual.eye, expected.eye);
    EXPECT_EQ(actual.distance, expected.distance);
    EXPECT_EQ(actual.size, expected.size);
    EXPECT_EQ(actual.focalLength, expected.focalLength);
    EXPECT_EQ(actual.orientation, expected.orientation);
}

class TeachWindowTest : public QtWindowTest {
protected:
    void SetUp() override {
        QtWindowTest::SetUp();
        ASSERT_TRUE(settings.isValid());
        // The recent files go to settings of the test's own, not the user's.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.filePath(QStringLiteral("settings")));
        QSettings(QStringLiteral("volutrix"), QStringLiteral("volutrix")).clear();
        installCommandExtension(&commands);
        installCurveHistory(&commands.history);
        startAndSettle();
        commands.startUp(window, {});
        sendMessage(window, Msg::Char, ' ', 0);  // a still picture
        cycle();
    }
    void TearDown() override {
        QtWindowTest::TearDown();
        installCurveHistory(nullptr);
        installCommandExtension(nullptr);
    }

    // A mouse event straight to the client, with the buttons it holds.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), client()->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(client(), &event);
        cycle();
    }
    void pressMoveRelease(QPoint from, QPoint to) {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    QWidget* panel() const {
        auto* dock = frame()->findChild<QDockWidget*>(QStringLiteral("sidePanel"));
        if (dock == nullptr || !dock->isVisible()) return nullptr;
        return dock->findChild<QWidget*>(QStringLiteral("customCurvePanel"));
    }
    QWidget* openPanel() {
        sendMessage(window, Msg::Command, cmd::customCurve, 0);
        cycle();
        return panel();
    }
    // Until the panel's edit is checked, applied and drawn.
    void settle(int timeoutMs = 20000) {
        EXPECT_TRUE(QTest::qWaitFor(
            [this] {
                cycle();
                QWidget* p = frame()->findChild<QWidget*>(QStringLiteral("customCurvePanel"));
                return p == nullptr || !p->property("applyPending").toBool();
            },
            timeoutMs));
        cycle();
        cycle();
    }
    void typeInto(const char* field, const QString& text) {
        auto* edit = panel()->findChild<QLineEdit*>(QString::fromLatin1(field));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    void press(QDialogButtonBox::StandardButton which) {
        QTest::mouseClick(panel()->findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
        settle();
    }
    std::vector<ColorRef> picture() const { return window->surface.pixels; }

    QTemporaryDir settings;
    WindowCommands commands;
};

// A press that does not move is the classic click: the same dolly, the
// same picture as the press the classic program took.
TEST_F(TeachWindowTest, APressThatDoesNotMoveIsTheClassicDollyAndADragTurnsInstead) {
    Viewer expected = theViewer;
    dollyViewer(expected, -0.5);
    // Within the tolerance each way, and back: still a click.
    mouse(QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, QPoint(100 + clickTolerancePixels, 100 - clickTolerancePixels), Qt::NoButton,
          Qt::LeftButton);
    EXPECT_EQ(theViewer.distance, expected.distance + 0.5) << "the dolly came before the button was up";
    mouse(QEvent::MouseButtonRelease, QPoint(100, 100), Qt::LeftButton, Qt::NoButton);
    expectSameViewer(theViewer, expected);
    const std::vector<ColorRef> clicked = picture();
    // The same press as the classic message gives the same picture.
    sendMessage(window, Msg::RButtonDown, 0, 0);
    cycle();
    sendMessage(window, Msg::LButtonDown, 0, 0);
    cycle();
    EXPECT_EQ(picture(), clicked);

    const Viewer beforeDrag = theViewer;
    pressMoveRelease(QPoint(100, 100), QPoint(160, 130));
    EXPECT_FALSE(theViewer.orientation == beforeDrag.orientation);
    EXPECT_EQ(theViewer.distance, beforeDrag.distance) << "a drag dollied";
    EXPECT_EQ(theViewer.center, beforeDrag.center);
    EXPECT_NE(picture(), clicked);

    // The right button still dollies at once; the wheel dollies smoothly.
    const double distance = theViewer.distance;
    QWheelEvent wheel(QPointF(50, 50), client()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(client(), &wheel);
    cycle();
    EXPECT_NEAR(theViewer.distance, distance * 0.9, 1e-12);
}

TEST_F(TeachWindowTest, ThePanelDocksBesideThePictureWhichKeepsItsKeysMenusAndMouse) {
    const int clientWidth = window->clientWidth;
    QWidget* page = openPanel();
    ASSERT_NE(page, nullptr);
    auto* dock = frame()->findChild<QDockWidget*>(QStringLiteral("sidePanel"));
    EXPECT_FALSE(dock->isFloating());
    EXPECT_FALSE(dock->geometry().intersects(frame()->centralWidget()->geometry())) << "the panel covers the picture";
    EXPECT_EQ(window->clientWidth, clientWidth);

    // A key on the picture, a menu item, a click: all while the panel is open.
    client()->setFocus();
    QTest::keyClick(client(), Qt::Key_3);
    cycle();
    EXPECT_EQ(curveParams.family, Vortex);
    // The open panel follows the curve chosen on the picture.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->findChild<QLineEdit*>("tauField")->text() == "5/(1+s)"; }, 2000));
    EXPECT_EQ(page->findChild<QLineEdit*>("kappaField")->text(), "s");
    clickMenuItem(cmd::helix);
    cycle();
    EXPECT_EQ(curveParams.family, Helix);
    const double distance = theViewer.distance;
    QTest::mouseClick(client(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    cycle();
    EXPECT_EQ(theViewer.distance, distance - 0.5);
    clickMenuItem(cmd::about);
    cycle();
    ASSERT_FALSE(backend->messageBoxes().empty());
    EXPECT_EQ(panel(), page) << "the panel closed";

    // Closed and opened again: it shows the curve as it is now.
    dock->close();
    cycle();
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(window->clientWidth, clientWidth) << "closing the panel left the picture another size";
    sendMessage(window, Msg::Char, '4', 0);
    cycle();
    ASSERT_EQ(openPanel(), page);
    EXPECT_EQ(page->findChild<QLineEdit*>("kappaField")->text(), "sin(s)*10");
    EXPECT_EQ(page->findChild<QLineEdit*>("tauField")->text(), "3");
}

TEST_F(TeachWindowTest, ANewFunctionOpensFittedAndASliderDragKeepsTheCamera) {
    ASSERT_NE(openPanel(), nullptr);
    typeInto("kappaField", QStringLiteral("a*sin(s)+1"));
    settle();
    ASSERT_EQ(curveParams.family, Custom);
    // Seen whole: every sample inside the client area.
    for (int i = 0; i < shellRibbon.count(); ++i) {
        const Vec3 v = theViewer.orientation * (shellRibbon.samples()[i].edge - theViewer.center);
        int16 x = 0;
        int16 y = 0;
        ASSERT_EQ(projectPoint(theViewer, v.x, v.y, v.z, x, y), OnWindow) << i;
    }
    const Viewer camera = theViewer;
    const std::vector<ColorRef> before = picture();
    auto* slider = panel()->findChild<QSlider*>("slider_a");
    ASSERT_NE(slider, nullptr);
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider->width() / 2, slider->height() / 2));
    for (int step = 1; step <= 5; ++step) {
        slider->setValue(slider->value() + 40);
        settle();
        expectSameViewer(theViewer, camera);
    }
    QTest::mouseRelease(slider, Qt::LeftButton);
    settle();
    EXPECT_NE(picture(), before);
    // The drag is one step to undo.
    QTest::keyClick(frame(), Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(currentCustomCurve().parameters.a, 1.0);
}

TEST_F(TeachWindowTest, ASlowFormulaNeverBlocksTheWindowShowsComputingAndANewerEditWins) {
    curveParams.numSteps = 32767;
    appState.rebuildFlag = 1;
    cycle();
    ASSERT_NE(openPanel(), nullptr);
    const std::vector<ColorRef> before = picture();
    QString slow = QStringLiteral("sin(s)");
    // Under 4096 characters, the most a curve file holds, and still a few
    // tenths of a second for all 32767 steps.
    for (int i = 0; i < 550; ++i) slow += QStringLiteral("+sin(s)");
    auto* field = panel()->findChild<QLineEdit*>("kappaField");
    field->setFocus();
    field->setText(slow.left(slow.size() - 1));
    QElapsedTimer typing;
    typing.start();
    QTest::keyClicks(field, QStringLiteral(")"));
    EXPECT_LT(typing.elapsed(), 200) << "the keystroke waited for the check";
    // The picture keeps the last good curve, marked after 100 ms.
    QLabel* mark = nullptr;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            cycle();
            mark = client()->findChild<QLabel*>(QStringLiteral("computingMark"));
            return mark != nullptr && mark->isVisible();
        },
        5000));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->text(), QString::fromUtf8("computing\xe2\x80\xa6"));
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(curveParams.family, Pseudobaseball);
    // A newer edit abandons the slow one: only the newer is applied.
    typeInto("kappaField", QStringLiteral("2"));
    settle();
    EXPECT_EQ(currentCustomCurve().kappa, "2");
    EXPECT_FALSE(mark->isVisible());
    QApplication::processEvents();
    cycle();
    EXPECT_EQ(currentCustomCurve().kappa, "2") << "the abandoned check came back";
}

TEST_F(TeachWindowTest, OkWithoutAnEditChangesNothingAndSetValuesTakesAnExpressionExactly) {
    ScratchFolder folder;
    const std::string gallery = std::string(VOLUTRIX_SOURCE_GALLERY) + "/06-constant-torsion.volutrix";
    ASSERT_TRUE(commands.curveFiles.open(window, gallery));
    cycle();
    QTest::qWait(250);  // the title follows the curve within a fifth of a second
    EXPECT_TRUE(frame()->windowTitle().endsWith(QStringLiteral("Closed curve of constant torsion")))
        << frame()->windowTitle().toStdString();
    ASSERT_NE(openPanel(), nullptr);
    EXPECT_EQ(panel()->findChild<QDoubleSpinBox*>("value_a")->value(), 0.6634832434626696);
    EXPECT_EQ(panel()->findChild<QDoubleSpinBox*>("value_a")->text(), "0.6634832434626696");
    press(QDialogButtonBox::Ok);
    EXPECT_EQ(panel(), nullptr);
    const std::string saved = folder.pathOf("saved.volutrix");
    ASSERT_TRUE(saveCurveFile(window, saved).ok);
    const CurveFileRead read = readCurveFile(saved);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.record.a, 0.6634832434626696);
    EXPECT_EQ(read.record.b, 1.1614742047991224);
    EXPECT_EQ(read.record.name, "Closed curve of constant torsion");
    EXPECT_FALSE(read.record.description.empty());

    sendMessage(window, Msg::Command, cmd::setValues, 0);
    cycle();
    auto* dialog = frame()->findChild<QDialog*>(QStringLiteral("setValuesDialog"));
    ASSERT_NE(dialog, nullptr);
    auto* stepSize = dialog->findChild<QLineEdit*>("stepSize");
    EXPECT_EQ(stepSize->text(), "0.012566370614359173");
    EXPECT_GE(stepSize->width(), stepSize->fontMetrics().horizontalAdvance(stepSize->text()));
    stepSize->setFocus();
    stepSize->selectAll();
    QTest::keyClicks(stepSize, QStringLiteral("2*pi/250"));
    EXPECT_EQ(dialog->findChild<QLabel*>("stepSizeReason")->text(), "= 0.025132741228718346");
    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    cycle();
    EXPECT_EQ(curveParams.stepSize, 2 * std::numbers::pi / 250);
}

TEST_F(TeachWindowTest, CtrlSSavesToTheFileTheCurveCameFromAndTheHelpKeyOpensTheLanguage) {
    ScratchFolder folder;
    const std::string path = folder.pathOf("mine.volutrix");
    std::ofstream(path) << R"({"version": 1, "name": "Mine", "curve": {"family": "helix"}})";
    ASSERT_TRUE(commands.curveFiles.open(window, path));
    cycle();
    sendMessage(window, Msg::Char, 'W', 0);
    cycle();
    QTest::keyClick(frame(), Qt::Key_S, Qt::ControlModifier);
    cycle();
    const CurveFileRead read = readCurveFile(path);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.record.width, 0.3 * 1.5);
    EXPECT_EQ(read.record.name, "Mine");

    ASSERT_NE(openPanel(), nullptr);
    panel()->findChild<QLineEdit*>("kappaField")->setFocus();
    QTest::keyClick(panel()->findChild<QLineEdit*>("kappaField"), Qt::Key_F1);
    QTextBrowser* help = backend->helpBrowser();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->window()->isVisible());
    EXPECT_GT(help->verticalScrollBar()->value(), 0) << "the help did not go to the expressions";
}

}  // namespace
}  // namespace vx::test
