// The whole program, as the installed volutrix runs it, on a real display
// server: ctest runs it under a headless Weston (Wayland) and under Xvfb
// (X11), see with_display.sh. Started with a curve file, the window comes up
// with that curve and its gallery, draws, takes a key and a close, and the
// program ends with status 0.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <fstream>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/curve_state.h"
#include "platform/qt/qt_main.h"
#include "tests/support/scratch_folder.h"
#include "ui/ui_entry.h"

namespace vx::test {
namespace {

// What the driver saw while the program ran.
struct Seen {
    QString platform;
    bool exposed = false;
    int family = -1;
    bool galleryInMenu = false;
    int ribbonPixels = 0;
    int tumbleBefore = -1;
    int tumbleAfter = -1;
    bool closed = false;
};

Seen seen;
// Where the program keeps its recent files during the test, not the user's.
std::string settingsFolder;

QMainWindow* shownMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<QMainWindow*>(w);
        if (main != nullptr && main->isVisible() && main->windowTitle().startsWith("Volutrix, Ver")) return main;
    }
    return nullptr;
}

// Whether a drop-down of the menu bar, at any depth, is titled `title`.
bool menuBarHas(QMainWindow* main, const QString& title) {
    std::vector<QMenu*> menus;
    for (QAction* action : main->menuBar()->actions()) {
        if (action->menu() != nullptr) menus.push_back(action->menu());
    }
    while (!menus.empty()) {
        QMenu* menu = menus.back();
        menus.pop_back();
        if (menu->title() == title) return true;
        for (QAction* action : menu->actions()) {
            if (action->menu() != nullptr) menus.push_back(action->menu());
        }
    }
    return false;
}

// The ribbon's pixels in the window's backing store (the buffer the display
// server is handed), within the client area.
int ribbonPixelsShownBy(QMainWindow* main) {
    QWidget* client = main->focusWidget();
    QBackingStore* store = main->backingStore();
    auto* shown = store != nullptr ? dynamic_cast<QImage*>(store->paintDevice()) : nullptr;
    if (client == nullptr || shown == nullptr) return 0;
    const qreal ratio = shown->devicePixelRatio();
    const QRect area(client->mapTo(main, QPoint(0, 0)) * ratio, client->size() * ratio);
    const QRect inside = area.intersected(shown->rect());
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); y += 2) {
        for (int x = inside.left(); x <= inside.right(); x += 2) {
            if (QColor(shown->pixel(x, y)) != QColor(0, 255, 0)) ++count;
        }
    }
    return count;
}

// The program's entry (the one app/main.cpp runs) with a driver beside it:
// once the display shows the window with the ribbon, a Space (Tumble off),
// then, once the program has taken it, a close. A program still running
// after a long while is ended with status 99 (a watchdog, not a measurement).
int driveProgram(InstanceHandle instance, InstanceHandle previous, const char* commandLine, int show) {
    seen.platform = QGuiApplication::platformName();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(settingsFolder));
    QTimer poll;
    poll.setInterval(25);
    int ticks = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (++ticks > 1200) {
            postQuitMessage(99);
            poll.stop();
            return;
        }
        QMainWindow* main = shownMainWindow();
        if (main == nullptr || main->windowHandle() == nullptr || !main->windowHandle()->isExposed()) return;
        seen.exposed = true;
        if (seen.tumbleBefore < 0) {
            seen.ribbonPixels = ribbonPixelsShownBy(main);
            if (seen.ribbonPixels < 1000) return;
            seen.family = curveParams.family;
            seen.galleryInMenu = menuBarHas(main, QStringLiteral("&Gallery"));
            seen.tumbleBefore = appState.tumbleOn;
            QTest::keyClick(main->focusWidget() != nullptr ? main->focusWidget() : main, Qt::Key_Space);
            return;
        }
        if (appState.tumbleOn == seen.tumbleBefore) return;
        seen.tumbleAfter = appState.tumbleOn;
        main->close();
        seen.closed = true;
        poll.stop();
    });
    poll.start();
    return uiProgramEntry(instance, previous, commandLine, show);
}

TEST(RealDisplay, OpensDrawsTakesAKeyAndClosesWithStatusZero) {
    const QString expected = qEnvironmentVariable("VX_EXPECT_PLATFORM");
    if (expected.isEmpty()) GTEST_SKIP() << "run through tests/qt/with_display.sh (ctest does)";
    ScratchFolder folder;
    settingsFolder = folder.pathOf("settings");
    // A curve of another family than the one the program starts with.
    std::string curve = folder.pathOf("ruffle.volutrix");
    std::ofstream(curve) << R"({"version": 1, "curve": {"family": "ruffle"}, "view": {"tumble": true}})";
    char name[] = "volutrix";
    char* argv[] = {name, curve.data(), nullptr};
    const int status = runQtProgram(2, argv, driveProgram);
    EXPECT_EQ(seen.platform.toStdString(), expected.toStdString());
    EXPECT_TRUE(seen.exposed) << "the display never showed the window";
    EXPECT_GE(seen.ribbonPixels, 1000) << "the window showed no ribbon";
    EXPECT_EQ(seen.family, Ruffle) << "the command line's curve file was not opened";
    EXPECT_TRUE(seen.galleryInMenu) << "Types has no Gallery";
    EXPECT_EQ(seen.tumbleBefore, 1);
    EXPECT_EQ(seen.tumbleAfter, 0) << "the key was not taken";
    EXPECT_TRUE(seen.closed);
    EXPECT_EQ(status, 0);
}

// The curve file on the command line reaches the program as the bytes the
// shell gave, once Qt has taken its own options out: a name that is not
// UTF-8 still names its file.
std::string commandLineSeen;
int recordCommandLine(InstanceHandle, InstanceHandle, const char* commandLine, int) {
    commandLineSeen = commandLine != nullptr ? commandLine : "(none)";
    return 0;
}

TEST(RealDisplay, TheCommandLinesFileNameIsPassedOnAsItsBytes) {
    if (qEnvironmentVariable("VX_EXPECT_PLATFORM").isEmpty()) GTEST_SKIP() << "run through tests/qt/with_display.sh";
    struct Case {
        std::vector<std::string> arguments;
        std::string seen;
    };
    const Case cases[] = {
        {{"volutrix", "bad\xff.volutrix"}, "bad\xff.volutrix"},
        {{"volutrix", "-reverse", "caf\xe9 \x80.volutrix"}, "caf\xe9 \x80.volutrix"},
        {{"volutrix"}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = c.arguments;
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        commandLineSeen = "(not called)";
        EXPECT_EQ(runQtProgram(static_cast<int>(words.size()), argv.data(), recordCommandLine), 0);
        EXPECT_EQ(commandLineSeen, c.seen);
    }
}

}  // namespace
}  // namespace vx::test
