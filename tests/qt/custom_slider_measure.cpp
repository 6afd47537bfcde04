// How many frames a second the real program draws while a slider of the
// Custom Curve dialog moves, on a 32767-step custom curve. Not a test: run it
// on a display (tests/qt/measure_slider_on_xvfb.sh runs it under Xvfb, on one
// core). It moves the slider the way a drag does (setSliderPosition, with
// tracking on), every 2 ms for 5 s, with Tumble off, so that every frame
// drawn is one the slider asked for; the frame log counts the frames.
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
#include "curve/curve_params.h"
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
    double seconds = 0.0;
    long presents = 0;
    long updates = 0;
};
FrameTally tally;
QtMessageHandler defaultHandler = nullptr;

void frameLogHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    static const QRegularExpression line(QStringLiteral("^(\\d+) presents, (\\d+) surface updates in ([\\d.]+) s"));
    const QRegularExpressionMatch match = line.match(message);
    if (match.hasMatch()) {
        if (tally.counting) {
            tally.presents += match.captured(1).toLong();
            tally.updates += match.captured(2).toLong();
            tally.seconds += match.captured(3).toDouble();
        }
        return;
    }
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
            tally.counting = false;
            tally.cpuEnd = std::clock();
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
                auto* dialog = main->findChild<QDialog*>(QStringLiteral("customCurveDialog"));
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
                tally.counting = true;
                tally.cpuStart = std::clock();
                dragClock.start();
                if (tumbleOnly) {
                    QTimer::singleShot(dragMilliseconds, [] {
                        tally.counting = false;
                        tally.cpuEnd = std::clock();
                    });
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
    std::printf("processor: %.0f %% of a core\n",
                100.0 * static_cast<double>(tally.cpuEnd - tally.cpuStart) / CLOCKS_PER_SEC /
                    (dragMilliseconds / 1000.0));
    std::printf("client paints during the %.1f s: %ld, %.2f a second\n", dragMilliseconds / 1000.0,
                paintCounter.paints, paintCounter.paints * 1000.0 / dragMilliseconds);
    if (tally.seconds > 0.0) {
        std::printf("frames drawn (surface updates): %ld in %.3f s: %.2f a second\n", tally.updates, tally.seconds,
                    tally.updates / tally.seconds);
        std::printf("frames shown (presents): %ld in %.3f s: %.2f a second\n", tally.presents, tally.seconds,
                    tally.presents / tally.seconds);
    }
    return status;
}
