#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>

#include "app/app_state.h"
#include "app/entry_point.h"
#include "app/frame_pacer.h"
#include "app/message_loop.h"
#include "resources/command_ids.h"
#include "tests/qt/qt_fixture.h"
#include "viewer/viewer.h"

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

// The paced loop's clock in this test: every reading moves it on by 5 ms, so
// the frames the loop draws depend on its readings alone, never on how busy
// the machine is. After `runFor` of it the program is asked to quit.
struct SteppingClock {
    FramePacer::TimePoint now{};
    FramePacer::Duration runFor{};
    bool quitPosted = false;
    // Frames drawn, seen as turns of the view between two readings.
    int turns = 0;
    Mat3 lastOrientation;
};
SteppingClock steppingClock;

FramePacer::TimePoint readSteppingClock() {
    SteppingClock& c = steppingClock;
    c.now += std::chrono::milliseconds(5);
    if (!(theViewer.orientation == c.lastOrientation)) {
        ++c.turns;
        c.lastOrientation = theViewer.orientation;
    }
    if (!c.quitPosted && c.now.time_since_epoch() >= c.runFor) {
        postQuitMessage(0);
        c.quitPosted = true;
    }
    return c.now;
}

TEST_F(QtProgram, TheTumbleDrawsOneFramePerDisplayPeriodWhileTheLoopRuns) {
    ASSERT_NE(startAndSettle(), nullptr);
    ASSERT_TRUE(appState.tumbleOn);
    const QImage before = client()->grab().toImage();

    const FramePacer::Duration period = FramePacer(backend->refreshRate()).period();
    steppingClock = SteppingClock{};
    steppingClock.runFor = 12 * period;
    steppingClock.lastOrientation = theViewer.orientation;
    EXPECT_EQ(runMessageLoop(window, readSteppingClock), 0);

    // Twelve display periods: twelve frames, give or take the one at either
    // end. Unpaced, the loop would draw one at every other reading (twenty).
    EXPECT_NEAR(steppingClock.turns, 12, 1);
    QApplication::processEvents();
    EXPECT_NE(client()->grab().toImage(), before) << "the picture on screen did not turn";
}

// A timer that ends a wait for input when it fires, so that a pump that
// waits too long fails the test instead of hanging it.
class WaitGuard {
public:
    WaitGuard(QtWindowBackend& backend, int ms) {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this, &backend] {
            fired_ = true;
            backend.noteActivity();
        });
        timer_.start(ms);
    }
    bool fired() const { return fired_; }

private:
    QTimer timer_;
    bool fired_ = false;
};

// What the pump waits for is told by the order of events, not by the time
// it took: a real-time figure belongs to tests/qt/measure_on_xvfb.sh.
TEST_F(QtProgram, PumpWaitsForInputOrTheTimeout) {
    startAndSettle();
    drainMessages();
    {
        WaitGuard guard(*backend, 10000);
        backend->pumpEvents(0);
        EXPECT_FALSE(guard.fired()) << "a pump without wait waited";
    }
    {
        // Nothing comes: the pump sleeps past a timer that fires before its
        // own time is up, and ends by itself.
        WaitGuard sooner(*backend, 20);
        WaitGuard guard(*backend, 10000);
        backend->pumpEvents(60);
        EXPECT_TRUE(sooner.fired()) << "nothing came, and the pump did not wait";
        EXPECT_FALSE(guard.fired()) << "the pump waited past its time";
    }
    // Input ends an unlimited wait.
    WaitGuard guard(*backend, 10000);
    QTimer::singleShot(30, client(), [this] { QTest::keyClick(client(), Qt::Key_Q); });
    backend->pumpEvents(-1);
    EXPECT_FALSE(guard.fired()) << "the key press did not end the wait";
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
