// How many frames a second the real program draws while a slider of the
// Custom Curve dialog moves, on a 32767-step custom curve. Not a test: run it
// on a display (tests/qt/measure_slider_on_xvfb.sh runs it under Xvfb, on one
// core). It moves the slider the way a drag does (setSliderPosition, with
// tracking on), every 2 ms for 5 s, with Tumble off, so that every frame
// drawn is one the slider asked for; the frame log's counters, read at the
// start and the end of the drag, count the frames of exactly the drag (its
// once-a-second lines would also cover the still picture before it).
// With --tumble it measures instead the same ribbon length tumbling without
// the dialog (the Pseudobaseball, 32767 steps): what drawing alone allows.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <ctime>

#include "app/command_extension.h"
#include "app/entry_point.h"
#include "app/curve_state.h"
#include "platform/qt/frame_log.h"
#include "platform/qt/qt_backend.h"
#include "platform/window/window.h"
#include "ui/window_commands.h"

namespace {

constexpr int dragMilliseconds = 5000;
constexpr int moveEveryMilliseconds = 2;

struct FrameTally {
    bool counting = false;
    std::clock_t cpuStart = 0;
    std::clock_t cpuEnd = 0;
    QElapsedTimer clock;
    double seconds = 0.0;
    long presents = 0;
    long updates = 0;

    void start(const vx::FrameCounter& counter) {
        counting = true;
        cpuStart = std::clock();
        presents = -counter.presentsSoFar();
        updates = -counter.updatesSoFar();
        clock.start();
    }
    void stop(const vx::FrameCounter& counter) {
        seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        presents += counter.presentsSoFar();
        updates += counter.updatesSoFar();
        cpuEnd = std::clock();
        counting = false;
    }
};
FrameTally tally;
QtMessageHandler defaultHandler = nullptr;

// The frame log's own lines are left out of the output.
void frameLogHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    static const QRegularExpression line(QStringLiteral("^\\d+ presents, \\d+ surface updates in "));
    if (line.match(message).hasMatch()) return;
    if (message.startsWith(QStringLiteral("This plugin does not support"))) return;
    if (defaultHandler != nullptr) defaultHandler(type, context, message);
}

// Counts the client view's paints while the tally counts: the frames that
// reached the screen, over exactly the drag.
class PaintCounter final : public QObject {
public:
    long paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && tally.counting) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

QMainWindow* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<QMainWindow*>(w);
        if (main != nullptr && main->isVisible() && main->windowTitle().startsWith("Volutrix, Ver")) return main;
    }
    return nullptr;
}

QAction* actionNamed(QMainWindow* main, const char* text) {
    for (QAction* a : main->findChildren<QAction*>()) {
        if (a->text() == QString::fromLatin1(text)) return a;
    }
    return nullptr;
}

const char instanceToken = 0;

}  // namespace

int main(int argc, char** argv) {
    const bool tumbleOnly = argc > 1 && QString::fromLatin1(argv[1]) == QStringLiteral("--tumble");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QLoggingCategory::setFilterRules(QStringLiteral("volutrix.frames.debug=true"));
    defaultHandler = qInstallMessageHandler(frameLogHandler);

    vx::QtWindowBackend backend;
    vx::installWindowBackend(&backend);
    vx::WindowCommands commands;
    vx::installCommandExtension(&commands);

    PaintCounter paintCounter;
    int phase = 0;
    long moves = 0;
    QElapsedTimer dragClock;
    QTimer drag;
    drag.setTimerType(Qt::PreciseTimer);
    drag.setInterval(moveEveryMilliseconds);
    QSlider* slider = nullptr;
    QObject::connect(&drag, &QTimer::timeout, [&] {
        if (dragClock.elapsed() >= dragMilliseconds) {
            drag.stop();
            tally.stop(backend.frameCounter());
            return;
        }
        // Back and forth across the whole slider, one step per move.
        const int span = slider->maximum();
        const long at = moves % (2 * span);
        slider->setSliderPosition(static_cast<int>(at < span ? at : 2 * span - at));
        ++moves;
    });

    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QMainWindow* main = mainWindow();
        if (main == nullptr) return;
        QWidget* client = main->centralWidget()->findChildren<QWidget*>().value(0);
        switch (phase++) {
            case 0:
                client->installEventFilter(&paintCounter);
                // Tumble off, and the Number of Steps up to its ceiling.
                QTest::keyClicks(client, tumbleOnly ? QStringLiteral("NNNNNNNNNNNNNNNN")
                                                    : QStringLiteral(" NNNNNNNNNNNNNNNN"));
                if (tumbleOnly) {
                    phase = 3;
                    return;
                }
                break;
            case 1: actionNamed(main, "&Custom Curve...")->trigger(); break;
            case 2: {
                auto* dialog = main->findChild<QWidget*>(QStringLiteral("customCurvePanel"));
                auto* kappa = dialog->findChild<QLineEdit*>(QStringLiteral("kappaField"));
                auto* tau = dialog->findChild<QLineEdit*>(QStringLiteral("tauField"));
                kappa->selectAll();
                QTest::keyClicks(kappa, QStringLiteral("a*sin(b*s)"));
                tau->selectAll();
                QTest::keyClicks(tau, QStringLiteral("c"));
                slider = dialog->findChild<QSlider*>(QStringLiteral("slider_a"));
                break;
            }
            case 3:
                std::printf("curve: family %d, %d steps\n", static_cast<int>(vx::curveParams.family),
                            static_cast<int>(vx::curveParams.numSteps));
                tally.start(backend.frameCounter());
                dragClock.start();
                if (tumbleOnly) {
                    QTimer::singleShot(dragMilliseconds, [&backend] { tally.stop(backend.frameCounter()); });
                    phase = 4 + dragMilliseconds / 100;
                } else {
                    drag.start();
                }
                break;
            default:
                if (drag.isActive() || tally.counting || phase < 10) return;
                poll.stop();
                actionNamed(main, "E&xit")->trigger();
                break;
        }
    });
    poll.start();
    const int status = vx::programEntry(&instanceToken, nullptr, "", 1);

    vx::installCommandExtension(nullptr);
    vx::installWindowBackend(nullptr);
    std::printf("slider moves: %ld in %.3f s (%.1f a second)\n", moves, dragMilliseconds / 1000.0,
                moves * 1000.0 / dragMilliseconds);
    const double seconds = tally.seconds > 0.0 ? tally.seconds : dragMilliseconds / 1000.0;
    std::printf("processor: %.0f %% of a core\n",
                100.0 * static_cast<double>(tally.cpuEnd - tally.cpuStart) / CLOCKS_PER_SEC / seconds);
    std::printf("client paints during the %.3f s: %ld, %.2f a second\n", seconds, paintCounter.paints,
                paintCounter.paints / seconds);
    if (tally.seconds > 0.0) {
        std::printf("frames drawn (surface updates): %ld in %.3f s: %.2f a second\n", tally.updates, tally.seconds,
                    tally.updates / tally.seconds);
        std::printf("frames shown (presents): %ld in %.3f s: %.2f a second\n", tally.presents, tally.seconds,
                    tally.presents / tally.seconds);
    }
    return status;
}
