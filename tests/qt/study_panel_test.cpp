// The study panel over the real window, on the offscreen display: the
// slider, the keys [ and ], Play and the plot move s*, and with it the
// plot's marker and the arrows in the picture; the plot holds the samples.
#include <QApplication>
#include <QChart>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QLineSeries>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScatterSeries>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/command_extension.h"
#include "app/curve_state.h"
#include "render/study_overlay.h"
#include "resources/command_ids.h"
#include "tests/qt/qt_fixture.h"
#include "ui/profile_chart.h"
#include "ui/study_panel.h"
#include "ui/window_commands.h"

namespace vx::test {
namespace {

class StudyPanelTest : public QtWindowTest {
protected:
    void SetUp() override {
        QtWindowTest::SetUp();
        installCommandExtension(&commands);
        start();
        commands.startUp(window, "");
        cycle();
        // The Helix, still: only s* moves the marks.
        sendMessage(window, Msg::Char, '2', 0);
        sendMessage(window, Msg::Char, ' ', 0);
        cycle();
    }
    void TearDown() override {
        QtWindowTest::TearDown();
        installCommandExtension(nullptr);
    }

    void command(uint16 id) {
        sendMessage(window, Msg::Command, id, 0);
        cycle();
    }
    StudyPanel& panel() { return *commands.study; }
    QSlider* slider() { return panel().findChild<QSlider*>("studySlider"); }
    // Where the tangent's arrow is drawn: the pixels of its colour.
    std::vector<size_t> tangentPixels() const {
        std::vector<size_t> at;
        for (size_t i = 0; i < window->surface.pixels.size(); ++i)
            if (window->surface.pixels[i] == tangentColor) at.push_back(i);
        return at;
    }
    // The plot module's view, as the pane shows it once opened.
    ProfileChartView* plot() { return static_cast<ProfileChartView*>(panel().plot()); }
    double markerS() { return plot()->profileChart().markerSeries()->at(0).x(); }

    WindowCommands commands;
};

TEST_F(StudyPanelTest, TheSliderMovesTheMarkerAndTheArrows) {
    command(cmd::studyFrame);
    ASSERT_TRUE(panel().isVisible());
    ASSERT_TRUE(panel().plotDock()->isVisible());
    command(cmd::showFrameArrows);
    EXPECT_TRUE(action(cmd::showFrameArrows)->isChecked());
    ASSERT_EQ(slider()->maximum(), 124);
    slider()->setValue(20);
    cycle();
    const std::vector<size_t> at20 = tangentPixels();
    EXPECT_GT(at20.size(), 20u);
    EXPECT_DOUBLE_EQ(markerS(), panel().profile().samples[20].s);

    slider()->setValue(80);
    cycle();
    EXPECT_EQ(panel().sample(), 80);
    EXPECT_DOUBLE_EQ(markerS(), panel().profile().samples[80].s);
    const std::vector<size_t> at80 = tangentPixels();
    EXPECT_GT(at80.size(), 20u);
    EXPECT_NE(at80, at20);

    // ] and [ step it a sample, as typed into the picture.
    sendMessage(window, Msg::Char, ']', 0);
    sendMessage(window, Msg::Char, ']', 0);
    sendMessage(window, Msg::Char, '[', 0);
    cycle();
    EXPECT_EQ(panel().sample(), 81);
    EXPECT_EQ(slider()->value(), 81);
}

// With the marks taken away again the picture is the plain one, pixel for
// pixel: what is drawn over a frame is all the marks change.
TEST_F(StudyPanelTest, NothingShownLeavesThePicture) {
    command(cmd::studyFrame);
    // The docks widen the window when the display gets round to it, which a
    // busy machine may put off for a few frames: the plain picture is the
    // one two frames in a row agree on.
    std::vector<ColorRef> plain;
    for (int frame = 0; frame < 100 && window->surface.pixels != plain; ++frame) {
        plain = window->surface.pixels;
        QTest::qWait(2);
        cycle();
    }
    for (uint16 mark : {cmd::showFrameArrows, cmd::showOsculatingCircle, cmd::showOsculatingPlane}) {
        command(mark);
        EXPECT_NE(window->surface.pixels, plain) << mark;
        command(mark);
        EXPECT_EQ(window->surface.pixels, plain) << mark;
        EXPECT_FALSE(action(mark)->isChecked());
    }
}

// Both functions at every sample, as the profile has them, and κ's zeros.
TEST_F(StudyPanelTest, ThePlotHoldsTheSamples) {
    sendMessage(window, Msg::Char, '4', 0);  // the Phone-cord: κ = 10 sin s changes sign
    command(cmd::studyFrame);
    const FrameProfile& profile = panel().profile();
    ASSERT_EQ(profile.samples.size(), static_cast<size_t>(shellRibbon.count()));
    ProfileChart& chart = plot()->profileChart();
    ASSERT_EQ(chart.kappaSeries()->count(), static_cast<qsizetype>(profile.samples.size()));
    ASSERT_EQ(chart.tauSeries()->count(), static_cast<qsizetype>(profile.samples.size()));
    for (size_t i = 0; i < profile.samples.size(); ++i) {
        const auto k = static_cast<qsizetype>(i);
        ASSERT_EQ(chart.kappaSeries()->at(k), QPointF(profile.samples[i].s, profile.samples[i].kappa)) << i;
        ASSERT_EQ(chart.tauSeries()->at(k), QPointF(profile.samples[i].s, profile.samples[i].tau)) << i;
    }
    EXPECT_EQ(chart.zeroSeries()->count(), static_cast<qsizetype>(kappaZeros(profile).size()));
    EXPECT_GE(chart.zeroSeries()->count(), 4);
}

// A press on the plot moves s* to the sample under it; a drag follows.
TEST_F(StudyPanelTest, APressOnThePlotMovesThePoint) {
    command(cmd::studyFrame);
    ProfileChartView* view = plot();
    view->resize(600, 200);
    QApplication::processEvents();
    const QRectF area = view->chart()->plotArea();
    const QPoint quarter = view->mapFromScene(QPointF(area.left() + area.width() / 4, area.center().y()));
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, quarter);
    cycle();
    const int expected = sampleNearest(view->sAt(quarter), 0.1, 125);
    EXPECT_EQ(panel().sample(), expected);
    EXPECT_NEAR(panel().sample(), 31, 2);
    const QPoint half = view->mapFromScene(QPointF(area.center().x(), area.center().y()));
    QTest::mouseMove(view->viewport(), half);
    QMouseEvent drag(QEvent::MouseMove, QPointF(half), view->viewport()->mapToGlobal(QPointF(half)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &drag);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, half);
    cycle();
    EXPECT_NEAR(panel().sample(), 62, 2);
}

// The plot's view comes with the pane's first showing; when its module cannot
// be opened, the pane says why, and s* and its values go on as before.
TEST_F(StudyPanelTest, ThePlotComesWhenShownAndItsAbsenceIsSaid) {
    EXPECT_EQ(panel().plot(), nullptr) << "no plot before the pane is shown";
    const char* before = std::getenv("VOLUTRIX_PLOT_MODULE");
    const std::string kept = before != nullptr ? before : "";
    ::setenv("VOLUTRIX_PLOT_MODULE", "/nonexistent/volutrix-plot.so", 1);
    command(cmd::studyFrame);
    if (before != nullptr) {
        ::setenv("VOLUTRIX_PLOT_MODULE", kept.c_str(), 1);
    } else {
        ::unsetenv("VOLUTRIX_PLOT_MODULE");
    }
    EXPECT_EQ(panel().plot(), nullptr);
    ASSERT_TRUE(panel().plotDock()->isVisible());
    auto* why = qobject_cast<QLabel*>(panel().plotDock()->widget());
    ASSERT_NE(why, nullptr);
    EXPECT_TRUE(why->text().startsWith("the plot could not be loaded: /nonexistent/volutrix-plot.so"))
        << why->text().toStdString();
    auto* values = panel().findChild<QLabel*>("studyValues");
    ASSERT_NE(values, nullptr);
    const QString first = values->text();
    slider()->setValue(slider()->maximum() / 2);
    cycle();
    EXPECT_EQ(panel().sample(), slider()->maximum() / 2);
    EXPECT_NE(values->text(), first);
}

// Play moves s* on by the clock, and stops where it is.
TEST_F(StudyPanelTest, PlayMovesThePointAlong) {
    command(cmd::studyFrame);
    auto* play = panel().findChild<QPushButton*>("studyPlay");
    ASSERT_NE(play, nullptr);
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_TRUE(panel().playing());
    QTest::qWait(400);  // a 25th of the curve a 400 ms
    cycle();
    const int moved = panel().sample();
    EXPECT_GE(moved, 2);
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_FALSE(panel().playing());
    QTest::qWait(100);
    EXPECT_EQ(panel().sample(), moved);
}

// The numbers come from another thread, and then read as the tool's.
TEST_F(StudyPanelTest, TheNumbersArriveWhenReady) {
    command(cmd::studyFrame);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !panel().numbersText().isEmpty(); }, 5000));
    EXPECT_TRUE(panel().numbersText().startsWith("samples 125\nlength 12.4\n")) << panel().numbersText().toStdString();
    EXPECT_TRUE(panel().numbersText().contains("closed 0\n"));
    // Another curve: its numbers replace the first's, two rebuilds in a row
    // worked out one after the other.
    sendMessage(window, Msg::Char, '4', 0);
    cycle();
    sendMessage(window, Msg::Char, 'N', 0);
    cycle();
    EXPECT_TRUE(QTest::qWaitFor([this] { return panel().numbersText().startsWith("samples 240\n"); }, 5000))
        << panel().numbersText().toStdString();
}

// File > Show Curve Numbers: a box that stays open beside the picture, and
// a second command brings it the numbers of the curve shown then.
TEST_F(StudyPanelTest, TheCurveNumbersBoxReadsTheCurveShown) {
    command(cmd::showCurveNumbers);
    auto* box = frame()->findChild<QMessageBox*>("curveNumbersBox");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isModal());
    EXPECT_TRUE(box->text().contains(QString::fromUtf8("Length L = (n - 1) h: 12.4\n"))) << box->text().toStdString();
    EXPECT_TRUE(box->text().contains(QString::fromUtf8("1.974 \u00D7 2\u03C0")));
    sendMessage(window, Msg::Char, '4', 0);
    cycle();
    command(cmd::showCurveNumbers);
    EXPECT_EQ(frame()->findChildren<QMessageBox*>("curveNumbersBox").size(), 1);
    EXPECT_TRUE(box->text().contains("Length L = (n - 1) h: 15.9\n")) << box->text().toStdString();
    EXPECT_TRUE(box->text().contains("passes through itself"));
    box->close();
}

// A screenshot of the panel, the arrows, the circle and the plot, where
// VOLUTRIX_STUDY_SHOT names the file (run on a real display, the screen's
// own pixels); VOLUTRIX_STUDY_KEYS are typed first (another family).
TEST_F(StudyPanelTest, Screenshot) {
    const QByteArray file = qgetenv("VOLUTRIX_STUDY_SHOT");
    if (file.isEmpty()) GTEST_SKIP() << "VOLUTRIX_STUDY_SHOT names no file";
    frame()->resize(1280, 860);
    for (char c : qgetenv("VOLUTRIX_STUDY_KEYS")) sendMessage(window, Msg::Char, static_cast<unsigned char>(c), 0);
    command(cmd::studyFrame);
    command(cmd::showFrameArrows);
    command(cmd::showOsculatingCircle);
    command(cmd::showOsculatingPlane);
    command(cmd::showIndicatrices);
    slider()->setValue(30);
    for (int i = 0; i < 20; ++i) {
        cycle();
        QTest::qWait(20);
    }
    EXPECT_TRUE(QTest::qWaitFor([this] { return !panel().numbersText().isEmpty(); }, 5000));
    cycle();
    QTest::qWait(200);
    QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    if (shot.isNull() || QGuiApplication::platformName() == "offscreen") shot = frame()->grab();
    EXPECT_TRUE(shot.save(QString::fromLocal8Bit(file)));
}

}  // namespace
}  // namespace vx::test
