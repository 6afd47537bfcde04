/*
 * Checks the Qt window of the program from the outside: it reads menus, scroll bars, pictures and
 * message boxes and compares them with the program's own state in the globals `appState` and
 * `theViewer`. The window tests begin with `startAndSettle`, whose result must be non-null before
 * `frame()`, `client()` or `window` is used. A test then changes something through a menu click, a
 * resize, a flag or an event, and lets `cycle`, `drainMessages` or `processEvents` carry it
 * through before it reads the result. Pictures are judged against `window->surface`, the pixels
 * the program drew, so a mismatch points at the path from there to the screen. The last test needs
 * no window and covers the lookup of the help document.
 */
#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QBackingStore>
#include <QPixmap>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>
#include <QExposeEvent>

#include "app/app_state.h"
#include "app/entry_point.h"
#include "platform/allocation_gate.h"
#include "platform/qt/frame_log.h"
#include "platform/qt/help_file.h"
#include "platform/surface_limit.h"
#include "resources/command_ids.h"
#include "tests/qt/qt_fixture.h"
#include "viewer/viewer.h"

namespace vx::test {
namespace {

using QtWindow = QtWindowTest;

TEST_F(QtWindow, OpensWithTitleMenuBarScrollBarsAndTheRibbon) {
    ASSERT_NE(startAndSettle(), nullptr);
    EXPECT_TRUE(frame()->isVisible());
    EXPECT_EQ(frame()->windowTitle(), QStringLiteral("Volutrix, Ver 1.1, April 17, 1997"));
    EXPECT_FALSE(frame()->windowIcon().isNull());

    // Separators are actions of the menu bar too, so they are left out before the entries are
    // compared; the comparison then fixes both the texts and their order.
    QStringList entries;
    for (QAction* a : menuBar()->actions()) {
        if (!a->isSeparator()) entries << a->text();
    }
    EXPECT_EQ(entries, (QStringList{"File", "Types", "View", "&Parameters", "&Edit", "&Help"}));

    EXPECT_TRUE(scrollBar(ScrollBar::Horizontal)->isVisible());
    EXPECT_TRUE(scrollBar(ScrollBar::Vertical)->isVisible());
    // The range is centred on zero: a span of 1001 gives a minimum of -500 by integer division,
    // and the thumb starts at 0, in the middle.
    EXPECT_EQ(scrollBar(ScrollBar::Horizontal)->value(), 0);
    EXPECT_EQ(scrollBar(ScrollBar::Horizontal)->minimum(), -(appState.scrollSpanX / 2));
    EXPECT_EQ(scrollBar(ScrollBar::Vertical)->maximum(), appState.scrollSpanY / 2);

    // The first idle cycle drew the ribbon into the surface the client shows.
    EXPECT_GT(ribbonPixels(), 1000);
    // Grabbing the client makes it paint into a pixmap, so this compares what the view paints with
    // the surface it paints from, on a grid of every fourth pixel.
    const QImage shown = client()->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(window->clientWidth, window->clientHeight));
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(0, 255, 0));
    int drawn = 0;
    for (int y = 0; y < shown.height(); y += 4) {
        for (int x = 0; x < shown.width(); x += 4) {
            const ColorRef p = window->surface.at(x, y);
            const QColor c = shown.pixelColor(x, y);
            EXPECT_EQ(c, QColor(redOf(p), greenOf(p), blueOf(p))) << "at " << x << "," << y;
            if (c != QColor(0, 255, 0)) ++drawn;
            // The comparison above does not end the test by itself; returning at the first wrong
            // pixel keeps a shifted picture from reporting thousands of them.
            if (HasFailure()) return;
        }
    }
    // Without this a client and a surface that are both plain background would pass the loop.
    EXPECT_GT(drawn, 0);
}

// The window shows the ribbon picture of the desktop entry, not a generic
// icon of a program.
TEST_F(QtWindow, TheWindowShowsTheProgramsOwnIcon) {
    ASSERT_NE(startAndSettle(), nullptr);
    // Images of different formats compare unequal whatever their pixels, so both icons are brought
    // to the same size and the same format before the comparison.
    const QImage shown = frame()->windowIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage drawn = QIcon(QStringLiteral(VOLUTRIX_SOURCE_ICON)).pixmap(QSize(32, 32)).toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    // An icon that cannot be rendered gives a null image; stopping here tells that case apart from
    // a window that shows the wrong picture.
    ASSERT_FALSE(drawn.isNull()) << "Qt's SVG support (libqt6svg6) draws the icon";
    EXPECT_EQ(shown, drawn);
    // The green of the canvas behind the ribbon, inside the rounded frame.
    EXPECT_EQ(shown.pixelColor(16, 5), QColor(0, 255, 0));
}

// The pixels that reach the display: the window's backing store, where the
// client view writes the surface's rows straight in.
TEST_F(QtWindow, TheDisplayShowsTheSurfacePixelForPixel) {
    ASSERT_NE(startAndSettle(), nullptr);
    QBackingStore* store = frame()->backingStore();
    ASSERT_NE(store, nullptr);
    // The cast succeeds where the backing store paints into a `QImage`, as a raster store does;
    // with another kind of paint device the test stops at the next line.
    auto* shown = dynamic_cast<QImage*>(store->paintDevice());
    ASSERT_NE(shown, nullptr);
    // The backing store covers the whole top-level window, menu bar included, so client
    // coordinates have to be moved by the client's place in the frame before they index it.
    const QPoint origin = client()->mapTo(frame(), QPoint(0, 0));
    int drawn = 0;
    for (int y = 0; y < window->clientHeight; y += 3) {
        for (int x = 0; x < window->clientWidth; x += 3) {
            const ColorRef p = window->surface.at(x, y);
            // An assertion that ends the test, because one wrong row offset would make nearly
            // every later sample fail as well.
            ASSERT_EQ(QColor(shown->pixel(origin + QPoint(x, y))), QColor(redOf(p), greenOf(p), blueOf(p)))
                << "at " << x << "," << y;
            if (p != rgb(0, 255, 0)) ++drawn;
        }
    }
    EXPECT_GT(drawn, 100);
}

// Painted at twice the density the view cannot copy rows: it draws a
// converted picture, scaled.
TEST_F(QtWindow, AScaledPaintShowsTheSurfaceToo) {
    ASSERT_NE(startAndSettle(), nullptr);
    QPixmap doubled(client()->size() * 2);
    // With a ratio of 2 the painter still works in the view's own units, while the pixmap holds
    // twice as many pixels in each direction.
    doubled.setDevicePixelRatio(2.0);
    client()->render(&doubled);
    const QImage image = doubled.toImage();
    for (int y = 1; y < window->clientHeight; y += 7) {
        for (int x = 1; x < window->clientWidth; x += 7) {
            const ColorRef p = window->surface.at(x, y);
            // Surface pixel (8, 1) covers the block that starts at (16, 2) in the doubled picture.
            // The first pixel of the block must have the exact colour, so scaling may not blend
            // neighbours into it.
            ASSERT_EQ(image.pixelColor(2 * x, 2 * y), QColor(redOf(p), greenOf(p), blueOf(p)))
                << "at " << x << "," << y;
        }
    }
}

// Compares geometry rather than order, since the order of the entries would be the same with Help
// placed directly after Edit.
TEST_F(QtWindow, HelpSitsAtTheRightEndOfTheMenuBar) {
    ASSERT_NE(startAndSettle(), nullptr);
    QAction* help = nullptr;
    QAction* parameters = nullptr;
    for (QAction* a : menuBar()->actions()) {
        if (a->text() == "&Help") help = a;
        if (a->text() == "&Parameters") parameters = a;
    }
    ASSERT_NE(help, nullptr);
    ASSERT_NE(parameters, nullptr);
    const QRect helpRect = menuBar()->actionGeometry(help);
    const QRect parametersRect = menuBar()->actionGeometry(parameters);
    // Edit lies between these two entries, so its width is part of the distance. On a bar 800
    // pixels wide the distance must exceed 200.
    EXPECT_GT(helpRect.left(), parametersRect.right() + menuBar()->width() / 4);
    // Leaves a small margin for the style: on a bar 800 pixels wide the entry's last pixel must be
    // at 788 or beyond.
    EXPECT_GE(helpRect.right(), menuBar()->width() - 12);
}

// Covers marked and unmarked items, and one plain command, with the state they have before any
// click.
TEST_F(QtWindow, MarksAtStartFollowTheMenuResource) {
    ASSERT_NE(startAndSettle(), nullptr);
    const struct {
        uint16 id;
        bool checked;
    } marks[] = {{cmd::pseudobaseball, true}, {cmd::helix, false},       {cmd::prettyShading, true},
                 {cmd::fastShading, false},   {cmd::tumble, true},       {cmd::lightOnTop, true},
                 {cmd::twoColor, false},      {cmd::exitProgram, false}};
    for (const auto& mark : marks) {
        // Ends the test on an id without an action, since the next lines dereference the pointer;
        // the id is printed to tell which row failed.
        ASSERT_NE(action(mark.id), nullptr) << mark.id;
        EXPECT_EQ(action(mark.id)->isChecked(), mark.checked) << mark.id;
        // Items without a mark show no empty box either.
        EXPECT_EQ(action(mark.id)->isCheckable(), mark.checked) << mark.id;
    }
    EXPECT_EQ(action(cmd::exitProgram)->text(), "E&xit");
}

// The sizes must add up exactly: the frame is the client plus its menu bar and scroll bars, with
// no border or gap in between. The window record and the viewer must hold the same client size, as
// drawing relies on both.
TEST_F(QtWindow, ClientAreaExcludesMenuBarAndScrollBars) {
    ASSERT_NE(startAndSettle(), nullptr);
    EXPECT_EQ(window->clientWidth, client()->width());
    EXPECT_EQ(window->clientHeight, client()->height());
    EXPECT_EQ(client()->width() + scrollBar(ScrollBar::Vertical)->width(), frame()->width());
    EXPECT_EQ(menuBar()->height() + client()->height() + scrollBar(ScrollBar::Horizontal)->height(),
              frame()->height());
    EXPECT_EQ(theViewer.clientWidth, window->clientWidth);
    EXPECT_EQ(theViewer.clientHeight, window->clientHeight);
}

// Compares the metrics the program asks for with what Qt reports for the screen and with the
// widgets as laid out, so the expected values follow the machine and style the test runs on.
TEST_F(QtWindow, MetricsComeFromTheScreenAndTheStyle) {
    ASSERT_NE(startAndSettle(), nullptr);
    const QScreen* screen = frame()->screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(getSystemMetrics(SystemMetric::ScreenWidth), screen->geometry().width());
    EXPECT_EQ(getSystemMetrics(SystemMetric::ScreenHeight), screen->geometry().height());
    EXPECT_EQ(getSystemMetrics(SystemMetric::FullScreenClientWidth), screen->availableGeometry().width());
    // Strictly less, unlike the width above: a full-screen client still gives up part of the
    // available height.
    EXPECT_LT(getSystemMetrics(SystemMetric::FullScreenClientHeight), screen->availableGeometry().height());
    EXPECT_EQ(getSystemMetrics(SystemMetric::VScrollWidth), scrollBar(ScrollBar::Vertical)->width());
    EXPECT_EQ(getSystemMetrics(SystemMetric::HScrollHeight), scrollBar(ScrollBar::Horizontal)->height());
    EXPECT_EQ(getSystemMetrics(SystemMetric::MenuHeight), menuBar()->height());
    EXPECT_EQ(getDeviceCaps(nullptr, DeviceCap::LogPixelsX), qRound(screen->logicalDotsPerInchX()));
    EXPECT_EQ(getDeviceCaps(nullptr, DeviceCap::LogPixelsY), qRound(screen->logicalDotsPerInchY()));
    const double rate = windowBackend()->refreshRate();
    // A screen may report no usable rate; 60 Hz then stands in, which keeps the rate positive for
    // code that divides by it.
    EXPECT_EQ(rate, screen->refreshRate() > 0 ? screen->refreshRate() : 60.0);
    // The scroll spans the program took at creation.
    EXPECT_EQ(appState.scrollSpanX, getSystemMetrics(SystemMetric::FullScreenClientWidth) + 1 -
                                        getSystemMetrics(SystemMetric::VScrollWidth));
}

// Follows a resize in two stages: handling the events updates the sizes and raises the redraw
// flag, and the next cycle draws the frame.
TEST_F(QtWindow, ResizeRedrawsAtTheNewSizeWithoutRebuilding) {
    ASSERT_NE(startAndSettle(), nullptr);
    const Vec3 centerBefore = theViewer.center;
    const QSize before = client()->size();
    frame()->resize(frame()->width() + 120, frame()->height() + 80);
    QApplication::processEvents();
    const QSize after = client()->size();
    // Menu bar and scroll bars keep their thickness, so the client grows by exactly what the frame
    // grew. The later checks build on this, hence the assertion that ends the test.
    ASSERT_EQ(after, before + QSize(120, 80));
    EXPECT_EQ(window->clientWidth, after.width());
    EXPECT_EQ(window->clientHeight, after.height());
    EXPECT_EQ(theViewer.clientWidth, after.width());
    EXPECT_EQ(appState.redrawFlag, 1);

    appState.tumbleOn = 0;  // only the resize asks for a frame
    cycle();
    EXPECT_EQ(window->surface.width, after.width());
    EXPECT_EQ(window->surface.height, after.height());
    EXPECT_GT(ribbonPixels(), 1000);
    // The centre is taken as the sign of a rebuild: it must come through the resize unchanged to
    // the last bit, as the comparison has no tolerance.
    EXPECT_EQ(theViewer.center, centerBefore) << "a resize must not rebuild";
    EXPECT_EQ(client()->grab().toImage().size(), after);
}

// A frame rate is measured by reading the frame log's counters at the start
// and the end: between the two readings they count every frame drawn and
// shown, and nothing while the picture stands still.
TEST_F(QtWindow, TheFrameLogCountsTheFramesBetweenTwoReadings) {
    ASSERT_NE(startAndSettle(), nullptr);
    appState.tumbleOn = 0;
    // Run before the first reading so that a frame still due from the start is not counted among
    // those of the still picture.
    cycle();
    QLoggingCategory::setFilterRules(QStringLiteral("volutrix.frames.debug=true"));
    const FrameCounter& counter = backend->frameCounter();
    // The counters keep running totals, so the test works with differences from these readings and
    // does not depend on how many frames came before.
    const long updates = counter.updatesSoFar();
    const long presents = counter.presentsSoFar();
    for (int i = 0; i < 4; ++i) cycle();
    EXPECT_EQ(counter.updatesSoFar(), updates) << "a still picture was drawn";
    for (int i = 0; i < 3; ++i) {
        // Set again on each pass, because one request yields one frame: three passes must add
        // exactly three updates and three presents.
        appState.rebuildFlag = 1;
        cycle();
    }
    EXPECT_EQ(counter.updatesSoFar() - updates, 3);
    EXPECT_EQ(counter.presentsSoFar() - presents, 3);
    // Off, the log counts nothing.
    QLoggingCategory::setFilterRules(QString());
    appState.rebuildFlag = 1;
    cycle();
    // Still 3 although a fourth rebuild was asked for, since the empty rules set above switched
    // the category off again.
    EXPECT_EQ(counter.updatesSoFar() - updates, 3);
}

// The frame tells the window manager its largest size, so that neither the
// program's surface nor the toolkit's backing store is asked for more than
// the machine can hold. (A real resize to the limit would allocate a
// gigabyte here; tests/qt/check_largest_window.sh does that under Xvfb.)
TEST_F(QtWindow, TheClientAreaHasALargestSize) {
    ASSERT_NE(startAndSettle(), nullptr);
    // The limit is in device pixels and widget sizes are in logical ones: at a ratio of 2 a limit
    // of 16000 becomes 8000. The cast rounds down, so the result stays within the limit.
    const int side = static_cast<int>(largestClientSide() / client()->devicePixelRatioF());
    ASSERT_LE(side, 16384);
    EXPECT_EQ(client()->maximumSize(), QSize(side, side));
    // What the menu bar and scroll bars take. The frame's maximum must be larger than the client's
    // by this amount, or the client could not reach its own.
    const QSize decorations = frame()->size() - client()->size();
    EXPECT_EQ(frame()->maximumSize(), QSize(side, side) + decorations);
}

// A size whose surface cannot be had: the window keeps the surface it had,
// shows the class background beyond it, says so once on standard error, and
// goes on drawing.
TEST_F(QtWindow, ASurfaceThatCannotBeHadKeepsThePreviousOne) {
    ASSERT_NE(startAndSettle(), nullptr);
    const QSize before = client()->size();
    // Refuses window surfaces alone; other allocations go through, so what fails below comes from
    // the surface.
    setAllocationGate([](AllocationSite site) { return site != AllocationSite::WindowSurface; });
    ::testing::internal::CaptureStderr();
    frame()->resize(frame()->width() + 120, frame()->height() + 80);
    QApplication::processEvents();
    // A second size that cannot be had either, 130 by 90 over the start. It shows that a repeated
    // failure adds no second message.
    frame()->resize(frame()->width() + 10, frame()->height() + 10);
    QApplication::processEvents();
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The gate is global, so it is lifted before the checks; an assertion that ended the test
    // earlier would leave it in place for the tests after this one.
    setAllocationGate(nullptr);
    // The client size follows the window while the surface stays behind, so from here on the two
    // differ and drawing has to cope with that.
    EXPECT_EQ(window->clientWidth, before.width() + 130);
    EXPECT_EQ(window->surface.width, before.width());
    EXPECT_EQ(window->surface.height, before.height());
    const std::string expected = "cannot allocate a " + std::to_string(before.width() + 120) + "x" +
                                 std::to_string(before.height() + 80) + " window surface";
    EXPECT_NE(said.find(expected), std::string::npos) << said;
    // Searches on from one character past the first report, so that report does not count. If the
    // first report was missing, `npos + 1` wraps to 0 and the whole output is searched.
    EXPECT_EQ(said.find("cannot allocate", said.find(expected) + 1), std::string::npos) << "reported once: " << said;

    cycle();
    EXPECT_GT(ribbonPixels(), 1000);
    const QImage shown = client()->grab().toImage();
    const ColorRef inside = window->surface.at(before.width() / 2, before.height() / 2);
    EXPECT_EQ(shown.pixelColor(before.width() / 2, before.height() / 2),
              QColor(redOf(inside), greenOf(inside), blueOf(inside)));
    // The window grew by 130 columns, so 60 beyond the old width lies inside the client but
    // outside the old surface.
    EXPECT_EQ(shown.pixelColor(before.width() + 60, before.height() / 2), QColor(0, 255, 0))
        << "beyond the surface: the class background";
}

TEST_F(QtWindow, AboutAndShowCurrentParamsShowInformationBoxesCaptionedVolutrix) {
    ASSERT_NE(startAndSettle(), nullptr);
    clickMenuItem(cmd::about);
    // The click leaves its command to be handled in a cycle. Here the box is answered
    // automatically, so the cycle returns and the second command can follow.
    cycle();
    clickMenuItem(cmd::showCurrentParams);
    cycle();
    const auto& boxes = backend->messageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.caption, QStringLiteral("Volutrix"));
        EXPECT_EQ(box.icon, static_cast<int>(QMessageBox::Information));
    }
    EXPECT_FALSE(boxes[0].text.isEmpty());
    // The whole text is compared, padding included: the decimal values have two spaces before
    // them. It also pins the parameters the program starts with.
    EXPECT_EQ(boxes[1].text, QStringLiteral("Number of Steps = 125, Width =  0.300, Step Size =  0.100, "
                                            "Kappa Multiplier =  1.000, Tau Multiplier =  1.000"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a box stayed open";
}

// The box runs an event loop of its own inside `drainMessages`, so nothing after that call runs
// while the box is open. The checks on the open box therefore sit in a timer, which that inner
// loop keeps firing.
TEST_F(QtWindow, PaintingGoesOnBehindAnOpenMessageBox) {
    ASSERT_NE(startAndSettle(), nullptr);
    backend->setMessageBoxAutoAnswer(false);
    appState.tumbleOn = 0;
    // Starts at a value that fails the check below, so a box that did not open cannot pass as one
    // with a painted window behind it.
    int pixelsWhileOpen = -1;
    bool sawBox = false;
    // Waits for the box to open, whenever that is.
    QTimer watcher;
    watcher.setInterval(20);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        // Stopped before `processEvents` below, which could otherwise fire the timer again and run
        // this handler inside itself.
        watcher.stop();
        sawBox = true;
        // A new size refills the surface with the background; the program's
        // Paint copies the last frame back although its loop is stopped.
        frame()->resize(frame()->width() + 40, frame()->height() + 30);
        QApplication::processEvents();
        pixelsWhileOpen = ribbonPixels();
        // Ends the box's event loop, and with it the wait in `drainMessages`; the pixels have to
        // be counted before this.
        box->button(QMessageBox::Ok)->click();
    });
    watcher.start();
    clickMenuItem(cmd::about);
    drainMessages();  // opens the box and returns when it is answered
    EXPECT_TRUE(sawBox);
    EXPECT_GT(pixelsWhileOpen, 1000);
    EXPECT_EQ(backend->messageBoxes().size(), 1u);
}

TEST_F(QtWindow, MessageBoxesShowTheIconTheStyleAsksFor) {
    ASSERT_NE(startAndSettle(), nullptr);
    const struct {
        uint16 style;
        QMessageBox::Icon icon;
    } cases[] = {
        {mbOk | mbIconInformation, QMessageBox::Information},
        {mbOk | mbIconExclamation, QMessageBox::Warning},
        {mbOk, QMessageBox::NoIcon},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(messageBox(window, "Failure in Ribbon Allocation!", "Memory Problems!", c.style), idOk);
        // The records pile up over the loop, so the last one belongs to the call just made.
        const auto& box = backend->messageBoxes().back();
        EXPECT_EQ(box.icon, static_cast<int>(c.icon)) << c.style;
        EXPECT_EQ(box.caption, QStringLiteral("Memory Problems!"));
        EXPECT_EQ(box.text, QStringLiteral("Failure in Ribbon Allocation!"));
    }
}

// A message naming κ(s) (UTF-8) shows κ; a byte that is no UTF-8 reads as
// Latin-1, as the classic texts do.
TEST_F(QtWindow, MessageBoxesReadUtf8AndKeepLatin1) {
    // The first text holds the bytes CE BA, which are κ in UTF-8. In the second, E9 would begin a
    // longer UTF-8 sequence but the text ends there, so it is read as Latin-1 and gives é. Plain
    // ASCII reads the same either way.
    ASSERT_NE(startAndSettle(), nullptr);
    const struct {
        const char* text;
        QString shown;
    } cases[] = {
        {"The integrator stays Accurate: \xce\xba(s) is not a finite number", QString::fromUtf8("The integrator stays Accurate: \u03ba(s) is not a finite number")},
        {"caf\xe9", QString::fromUtf8("caf\u00e9")},
        {"Memory Problems!", QStringLiteral("Memory Problems!")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(messageBox(window, c.text, "Volutrix", mbOk), idOk);
        EXPECT_EQ(backend->messageBoxes().back().text, c.shown) << c.text;
    }
}

// The parameters read on one line, in the box's own words, at the default font.
TEST_F(QtWindow, TheCurrentParamsBoxShowsItsTextOnOneLine) {
    ASSERT_NE(startAndSettle(), nullptr);
    backend->setMessageBoxAutoAnswer(false);
    QString shownText;
    int lineHeight = 0;
    int labelHeight = 0;
    int boxWidth = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A box that is not yet visible may not have its final layout, and its sizes would mean
        // nothing; the timer simply tries again.
        if (box == nullptr || !box->isVisible()) return;
        // This is the object name Qt gives the text label of a message box. If it is not found the
        // text stays empty and the checks below fail.
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (label != nullptr) {
            shownText = label->text();
            lineHeight = label->fontMetrics().lineSpacing();
            labelHeight = label->height();
            boxWidth = box->width();
        }
        // Clicked even when the label was not found, since the box is not answered automatically
        // here and `cycle` would wait for it without end.
        box->button(QMessageBox::Ok)->click();
    });
    watch.start(0);
    clickMenuItem(cmd::showCurrentParams);
    cycle();
    watch.stop();
    ASSERT_EQ(backend->messageBoxes().size(), 1u);
    EXPECT_EQ(shownText, QString::fromLatin1(appState.paramsText));
    EXPECT_TRUE(shownText.startsWith(QStringLiteral("Number of Steps = "))) << shownText.toStdString();
    EXPECT_TRUE(shownText.contains(QStringLiteral(", Kappa Multiplier = "))) << shownText.toStdString();
    ASSERT_GT(lineHeight, 0);
    // With a line spacing of 17 the label must stay under 34 pixels, which leaves room for padding
    // around one line but not for a second line.
    EXPECT_LT(labelHeight, 2 * lineHeight) << "the text wrapped";
    EXPECT_LE(boxWidth, frame()->screen()->availableGeometry().width());
}

TEST_F(QtWindow, AnExposureAsksTheProgramToPaint) {
    ASSERT_NE(startAndSettle(), nullptr);
    // Handles any paint still due, so that the window starts out valid and the flag seen below can
    // come from the exposure alone.
    drainMessages();
    ASSERT_FALSE(window->invalid);
    QWindow* native = frame()->windowHandle();
    ASSERT_TRUE(native->isExposed());
    QExposeEvent exposure(QRegion(QRect(QPoint(0, 0), native->size())));
    // `sendEvent` delivers the event before it returns, so the flag can be read at once, ahead of
    // the Paint that clears it.
    QApplication::sendEvent(native, &exposure);
    EXPECT_TRUE(window->invalid);
    drainMessages();  // the Paint copies the canvas again and validates
    EXPECT_FALSE(window->invalid);
    EXPECT_GT(ribbonPixels(), 1000);
}

// The fragment tells that the viewer was sent to the index and not just to the top of the
// document; the two words show that the page has really been loaded.
TEST_F(QtWindow, ContentsOpensTheHelpViewerAtTheIndex) {
    ASSERT_NE(startAndSettle(), nullptr);
    clickMenuItem(cmd::helpContents);
    cycle();
    QTextBrowser* browser = backend->helpBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->window()->isVisible());
    EXPECT_EQ(QFileInfo(browser->source().toLocalFile()).fileName(), QStringLiteral("volutrix.html"));
    EXPECT_EQ(browser->source().fragment(), QStringLiteral("index"));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Index")));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Frenet")));
}

// The mapping ignores the case of the extension, drops the folder and also accepts a name without
// an extension. The lookup then returns an existing file, or an empty string for a name it cannot
// find.
TEST(HelpFile, OldHelpNameMapsToTheHtmlDocument) {
    EXPECT_EQ(helpDocumentName("volutrix.HLP"), QStringLiteral("volutrix.html"));
    EXPECT_EQ(helpDocumentName("volutrix.hlp"), QStringLiteral("volutrix.html"));
    EXPECT_EQ(helpDocumentName("/some/where/volutrix.HLP"), QStringLiteral("volutrix.html"));
    EXPECT_EQ(helpDocumentName("volutrix"), QStringLiteral("volutrix.html"));
    const QString found = findHelpDocument("volutrix.HLP");
    ASSERT_FALSE(found.isEmpty());
    EXPECT_TRUE(QFileInfo(found).isFile());
    EXPECT_TRUE(findHelpDocument("no-such-help.HLP").isEmpty());
    // An installed tree is found from the program's own folder first.
    const QStringList folders = helpSearchFolders();
    // Ends the test on a shorter list, as the next lines index its first two entries.
    ASSERT_GE(folders.size(), 2);
    EXPECT_EQ(folders[0], QCoreApplication::applicationDirPath());
    // The path is compared in its cleaned form: for a program in /opt/app/bin it is
    // /opt/app/share/volutrix, with no ".." left in it.
    EXPECT_EQ(folders[1], QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/volutrix"));
}

}  // namespace
}  // namespace vx::test
