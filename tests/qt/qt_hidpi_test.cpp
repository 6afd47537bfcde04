// The window on a high-density screen: ctest runs these with the offscreen
// display scaled by 2 (QT_SCALE_FACTOR=2), and, for the move between
// screens, on a display of two screens of different density.
#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <string>

#include "app/app_state.h"
#include "tests/qt/qt_fixture.h"
#include "viewer/viewer.h"

namespace vx::test {
namespace {

// QColor takes full alpha here, so the result compares equal to a pixel of an RGB32 image, which
// is opaque as well.
QColor colorOf(ColorRef p) { return QColor(redOf(p), greenOf(p), blueOf(p)); }

// Runs the headless tool with the given arguments, writing its picture to a
// PNG in a scratch folder; the picture, or a null image when it failed.
QImage toolPicture(const QString& arguments) {
    // The folder and the PNG in it are deleted when dir goes out of scope, so the picture has to
    // be loaded into memory before the return.
    QTemporaryDir dir;
    if (!dir.isValid()) return {};
    const QString png = dir.filePath(QStringLiteral("frame.png"));
    // The arguments stay outside the quotes so that the shell splits them into separate options.
    const std::string command = std::string("'") + VOLUTRIX_RENDER_PATH + "' " + arguments.toStdString() +
                                " --png '" + png.toStdString() + "'";
    if (std::system(command.c_str()) != 0) return {};
    // A PNG that cannot be read gives a null image too, since converting a null image yields
    // another one. RGB32 drops the alpha channel, which leaves only colour to compare.
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

using ScaledScreen = QtWindowTest;

// Follows the picture through three stages: the sizes and metrics the program reads, the surface
// it draws, and the image Qt puts on the display. The headless tool gets the very sizes and dpi
// the program saw, so any difference in the pixels comes from the window's side.
TEST_F(ScaledScreen, TheSurfaceIsInDevicePixelsAndEqualsTheHeadlessPicture) {
    ASSERT_NE(startAndSettle(), nullptr);
    const qreal ratio = frame()->devicePixelRatio();
    ASSERT_EQ(ratio, 2.0) << "run with QT_SCALE_FACTOR=2 (ctest does)";
    const QSize logical = client()->size();
    // Qt measures widgets in logical pixels: a client view 300 wide must give a clientWidth of
    // 600. The surface and the viewer have to agree with that same figure.
    EXPECT_EQ(window->clientWidth, 2 * logical.width());
    EXPECT_EQ(window->clientHeight, 2 * logical.height());
    EXPECT_EQ(window->surface.width, window->clientWidth);
    EXPECT_EQ(window->surface.height, window->clientHeight);
    EXPECT_EQ(theViewer.clientWidth, window->clientWidth);

    // The screen, its dpi and the bars the program reads are in device pixels.
    const QScreen* screen = frame()->screen();
    ASSERT_NE(screen, nullptr);
    const int16 screenWidth = getSystemMetrics(SystemMetric::ScreenWidth);
    const int16 screenHeight = getSystemMetrics(SystemMetric::ScreenHeight);
    EXPECT_EQ(screenWidth, 2 * screen->geometry().width());
    EXPECT_EQ(screenHeight, 2 * screen->geometry().height());
    EXPECT_EQ(getSystemMetrics(SystemMetric::VScrollWidth), 2 * scrollBar(ScrollBar::Vertical)->width());
    EXPECT_EQ(getSystemMetrics(SystemMetric::MenuHeight), 2 * menuBar()->height());
    const int16 dpiX = getDeviceCaps(nullptr, DeviceCap::LogPixelsX);
    const int16 dpiY = getDeviceCaps(nullptr, DeviceCap::LogPixelsY);
    // The dpi grows with the ratio: a logical 96 must be reported as 192.
    EXPECT_EQ(dpiX, qRound(2 * screen->logicalDotsPerInchX()));
    EXPECT_EQ(dpiY, qRound(2 * screen->logicalDotsPerInchY()));

    // The same first frame from the headless tool at that device size.
    const QImage expected = toolPicture(QStringLiteral("--client %1x%2 --screen %3x%4 --dpi %5,%6")
                                            .arg(window->clientWidth)
                                            .arg(window->clientHeight)
                                            .arg(screenWidth)
                                            .arg(screenHeight)
                                            .arg(dpiX)
                                            .arg(dpiY));
    // When the tool failed, the picture is null and its size differs from the client's, so the
    // test ends here before any pixel is read.
    ASSERT_EQ(expected.size(), QSize(window->clientWidth, window->clientHeight));
    int ribbon = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const ColorRef p = window->surface.at(x, y);
            ASSERT_EQ(colorOf(p), expected.pixelColor(x, y)) << "surface at " << x << "," << y;
            if (p != rgb(0, 255, 0)) ++ribbon;
        }
    }
    // Two empty green pictures would agree as well; the count shows that a ribbon was really
    // drawn.
    EXPECT_GT(ribbon, 4000);

    // Each of those pixels is one pixel of the display.
    QBackingStore* store = frame()->backingStore();
    ASSERT_NE(store, nullptr);
    // The cast yields null when the backing store does not paint into a QImage, and the next check
    // then ends the test.
    auto* shown = dynamic_cast<QImage*>(store->paintDevice());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->devicePixelRatio(), 2.0);
    // mapTo() answers in logical pixels, while pixel() below counts device pixels. A client view
    // that starts 20 below the top of the frame starts at row 40 of the image.
    const QPoint origin = client()->mapTo(frame(), QPoint(0, 0)) * 2;
    for (int y = 0; y < expected.height(); y += 3) {
        for (int x = 0; x < expected.width(); x += 3) {
            ASSERT_EQ(QColor(shown->pixel(origin + QPoint(x, y))), expected.pixelColor(x, y))
                << "display at " << x << "," << y;
        }
    }
}

TEST_F(ScaledScreen, ButtonsArriveInDevicePixels) {
    ASSERT_NE(startAndSettle(), nullptr);
    ASSERT_EQ(client()->devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2 (ctest does)";
    QTest::mouseClick(client(), Qt::LeftButton, {}, QPoint(30, 20));
    MessageRecord message;
    bool found = false;
    // A Paint stays queued until the window is painted, so without the dispatch this loop would
    // meet it again and again. The loop stops at the press, which leaves that record in message
    // for the checks below.
    while (!found && peekMessage(message)) {
        if (message.message == Msg::Paint) dispatchMessage(message);
        found = message.message == Msg::LButtonDown;
    }
    ASSERT_TRUE(found);
    // The low word holds x and the high word y: the click at (30, 20) arrives as (60, 40).
    EXPECT_EQ(lowWord(message.lParam), 60);
    EXPECT_EQ(highWord(message.lParam), 40);
}

// Two screens, one twice as dense as the other (see two_screens.json).
using TwoScreens = QtWindowTest;

TEST_F(TwoScreens, MovingToAScreenOfAnotherDensityDeliversTheNewSize) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2) << "run on the two-screen offscreen display (ctest does)";
    ASSERT_NE(startAndSettle(), nullptr);
    QScreen* from = frame()->screen();
    QScreen* to = screens[0] == from ? screens[1] : screens[0];
    // With equal densities the checks after the move would hold even if nothing had been
    // delivered.
    ASSERT_NE(from->devicePixelRatio(), to->devicePixelRatio());
    ASSERT_EQ(window->clientWidth, qRound(client()->width() * from->devicePixelRatio()));

    frame()->windowHandle()->setScreen(to);
    frame()->move(to->geometry().topLeft() + QPoint(10, 10));
    QApplication::processEvents();
    ASSERT_EQ(client()->devicePixelRatio(), to->devicePixelRatio());
    // No cycle() has run since the move: the new size has to reach the window and the viewer while
    // Qt handles its own events. Rounding covers a ratio that is not whole.
    EXPECT_EQ(window->clientWidth, qRound(client()->width() * to->devicePixelRatio()));
    EXPECT_EQ(window->clientHeight, qRound(client()->height() * to->devicePixelRatio()));
    EXPECT_EQ(theViewer.clientWidth, window->clientWidth);
    // Read before cycle(), this shows that the move itself asked for a new frame.
    EXPECT_EQ(appState.redrawFlag, 1);
    EXPECT_EQ(getDeviceCaps(nullptr, DeviceCap::LogPixelsX),
              qRound(to->logicalDotsPerInchX() * to->devicePixelRatio()));
    cycle();
    // The surface is compared only after a cycle, once the frame of the new size has been drawn.
    EXPECT_EQ(window->surface.width, window->clientWidth);
    EXPECT_GT(ribbonPixels(), 1000);
}

}  // namespace
}  // namespace vx::test
