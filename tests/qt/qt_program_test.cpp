#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/app_state.h"
#include "app/entry_point.h"
#include "resources/command_ids.h"
#include "tests/qt/qt_fixture.h"

namespace vx::test {
namespace {

using QtProgram = QtWindowTest;

const char instanceToken = 0;

// The program's main window, once it is on screen.
QMainWindow* shownMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<QMainWindow*>(w);
        if (main != nullptr && main->isVisible() && main->windowTitle().startsWith("Volutrix, Ver")) return main;
    }
    return nullptr;
}

// Runs the whole program, its paced loop included. Every 25 ms, once the
// window is on screen, `watch` is called with the window and the number of
// its call; it returns true once it has closed the window. A program still
// running after ten seconds is ended with the status 99.
int runProgramWatching(const std::function<bool(QMainWindow*, int)>& watch) {
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(25);
    int calls = 0;
    bool closed = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (clock.elapsed() > 10000) {
            postQuitMessage(99);
            poll.stop();
            return;
        }
        QMainWindow* main = shownMainWindow();
        if (main == nullptr || closed) return;
        closed = watch(main, calls++);
    });
    poll.start();
    return programEntry(&instanceToken, nullptr, "", 1);
}

// Runs the program and closes it with `close` after a few frames.
int runProgramAndThen(const std::function<void(QMainWindow*)>& close) {
    return runProgramWatching([&close](QMainWindow* main, int call) {
        if (call < 8) return false;
        close(main);
        return true;
    });
}

QAction* exitAction(QMainWindow* main) {
    for (QAction* a : main->findChildren<QAction*>()) {
        if (a->text() == "E&xit") return a;
    }
    return nullptr;
}

TEST_F(QtProgram, ExitEndsTheProgramWithStatusZero) {
    const int status = runProgramAndThen([](QMainWindow* main) {
        QAction* exit = exitAction(main);
        ASSERT_NE(exit, nullptr);
        exit->trigger();
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(appState.canvas, nullptr);
    EXPECT_EQ(shownMainWindow(), nullptr) << "the window is still on screen";
}

TEST_F(QtProgram, TheCloseButtonEndsTheProgramWithStatusZero) {
    EXPECT_EQ(runProgramAndThen([](QMainWindow* main) { main->close(); }), 0);
    EXPECT_EQ(shownMainWindow(), nullptr);
}

TEST_F(QtProgram, AltF4EndsTheProgramWithStatusZero) {
    EXPECT_EQ(runProgramAndThen([](QMainWindow* main) {
                  QTest::keyClick(main->focusWidget() != nullptr ? main->focusWidget() : main, Qt::Key_F4,
                                  Qt::AltModifier);
              }),
              0);
}

TEST_F(QtProgram, TheTumbleKeepsDrawingWhileTheLoopRuns) {
    int changes = 0;
    QImage last;
    const int status = runProgramWatching([&](QMainWindow* main, int call) {
        QWidget* client = main->centralWidget()->findChildren<QWidget*>().value(0);
        const QImage now = client->grab().toImage();
        if (call > 0 && now != last) ++changes;
        last = now;
        if (call < 12) return false;
        exitAction(main)->trigger();
        return true;
    });
    EXPECT_EQ(status, 0);
    // Every tick would see a new frame at 60 a second; a slow (sanitized,
    // busy) machine sees fewer, but still sees the picture turn.
    EXPECT_GE(changes, 4) << "the picture did not keep turning";
}

TEST_F(QtProgram, PumpWaitsForInputOrTheTimeout) {
    startAndSettle();
    drainMessages();
    QElapsedTimer clock;
    clock.start();
    backend->pumpEvents(0);
    EXPECT_LT(clock.elapsed(), 50) << "a pump without wait waited";

    clock.restart();
    backend->pumpEvents(60);
    EXPECT_GE(clock.elapsed(), 55) << "nothing came, and the pump did not wait";

    // Input ends an unlimited wait.
    QTimer::singleShot(30, [this] { QTest::keyClick(client(), Qt::Key_Q); });
    clock.restart();
    backend->pumpEvents(-1);
    EXPECT_LT(clock.elapsed(), 5000);
    MessageRecord message;
    bool sawChar = false;
    while (peekMessage(message)) {
        if (message.message == Msg::Char && message.wParam == 'q') sawChar = true;
        dispatchMessage(message);
    }
    EXPECT_TRUE(sawChar);
}

}  // namespace
}  // namespace vx::test
