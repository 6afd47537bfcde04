// Not a test: pictures of the real window on a display (tests/qt/shots_on_xvfb.sh).
//   window_shots CURVE-FILE FITTED.png PANEL.png
// Opens the curve file as the program does from its command line, takes the
// screen once the fitted ribbon shows, then opens Custom Curve... and takes
// the screen again half-way through a drag of the slider of a.
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <string>

#include "app/app_state.h"
#include "platform/qt/qt_main.h"
#include "platform/window/window_services.h"
#include "resources/command_ids.h"
#include "ui/ui_entry.h"

namespace {

// A timer set up in drive runs beside the program's own event loop and works through a numbered
// list of phases, at most one per tick, until it triggers the exit action. The two paths are
// globals because main fills them before runQtProgram calls drive, whose parameters have no place
// for them.
QString fittedShot;
QString panelShot;

QMainWindow* programWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<QMainWindow*>(w);
        if (main != nullptr && main->isVisible() && main->windowTitle().startsWith("Volutrix, Ver")) return main;
    }
    return nullptr;
}

// The match is on the whole text, mnemonic ampersand included, so "E&xit" is found and "Exit" is
// not.
QAction* actionNamed(QMainWindow* main, const QString& text) {
    for (QAction* action : main->findChildren<QAction*>()) {
        if (action->text() == text) return action;
    }
    return nullptr;
}

// Window 0 stands for the whole screen, so docks and anything else on the display are in the
// picture too.
bool grab(const QString& path) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const bool ok = screen != nullptr && screen->grabWindow(0).save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", path.toLocal8Bit().constData());
    return ok;
}

int drive(vx::InstanceHandle instance, vx::InstanceHandle previous, const char* commandLine, int show) {
    auto* poll = new QTimer;
    poll->setInterval(100);
    int phase = 0;
    int ticks = 0;
    QSlider* slider = nullptr;
    // The lambda holds phase, ticks and slider by reference: they live in drive's frame, which
    // lasts as long as uiProgramEntry runs.
    QObject::connect(poll, &QTimer::timeout, [&] {
        // At 100 ms a tick, 600 ticks give the run about a minute before it quits with code 99.
        if (++ticks > 600) {
            vx::postQuitMessage(99);
            poll->stop();
            return;
        }
        QMainWindow* main = programWindow();
        // Returning before ++phase repeats the same phase on the next tick; ticks still counts, so
        // the waiting is bounded.
        if (main == nullptr || main->windowHandle() == nullptr || !main->windowHandle()->isExposed()) return;
        switch (phase) {
            case 0:
                // The tumble off, so the picture waits for its shot.
                if (ticks < 10) return;
                vx::appState.tumbleOn = 0;
                break;
            case 1: grab(fittedShot); break;
            case 2: actionNamed(main, "&Custom Curve...")->trigger(); break;
            case 3:
                slider = main->findChild<QSlider*>(QStringLiteral("slider_a"));
                // The panel may not be there yet: stay in this phase until its slider is found.
                if (slider == nullptr) return;
                QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider->width() / 2, slider->height() / 2));
                break;
            case 4:
            case 5:
            case 6:
                // Phases 4, 5 and 6 put the pointer 12, 24 and 36 pixels right of the middle, with
                // the button held until phase 8, so the shot in phase 7 falls within the drag.
                QTest::mouseMove(slider, QPoint(slider->width() / 2 + (phase - 3) * 12, slider->height() / 2));
                slider->setValue(slider->value() + 4);
                break;
            case 7: grab(panelShot); break;
            case 8:
                QTest::mouseRelease(slider, Qt::LeftButton);
                break;
            default:
                poll->stop();
                actionNamed(main, "E&xit")->trigger();
                return;
        }
        ++phase;
    });
    poll->start();
    return vx::uiProgramEntry(instance, previous, commandLine, show);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: window_shots CURVE-FILE FITTED.png PANEL.png\n");
        return 2;
    }
    fittedShot = QString::fromLocal8Bit(argv[2]);
    panelShot = QString::fromLocal8Bit(argv[3]);
    // The program sees only its name and the curve file, hence the count of 2; the null ends the
    // list as in a real argv.
    char* programArgs[] = {argv[0], argv[1], nullptr};
    return vx::runQtProgram(2, programArgs, drive);
}
