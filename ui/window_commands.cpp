#include "ui/window_commands.h"

#include <QDialog>
#include <cstdio>

#include "platform/qt/qt_backend.h"
#include "platform/window/window_backend.h"
#include "resources/command_ids.h"
#include "app/curve_file_actions.h"
#include "app/curve_state.h"
#include "ui/close_curve_dialog.h"
#include "ui/custom_curve_panel.h"
#include "ui/export_dialogs.h"
#include "ui/set_values_dialog.h"

namespace vx {

namespace {

// The installed backend when it is the Qt window's; nullptr for any other
// (the headless display) or none.
QtWindowBackend* qtWindowBackend() { return dynamic_cast<QtWindowBackend*>(windowBackend()); }

}  // namespace

QWidget* dialogParent(WindowHandle window) {
    QtWindowBackend* backend = qtWindowBackend();
    return backend != nullptr ? backend->frameOf(window) : nullptr;
}

bool raiseOpenDialog(QWidget* parent, const char* objectName) {
    auto* open = parent->findChild<QDialog*>(QString::fromLatin1(objectName));
    if (open == nullptr) return false;
    open->raise();
    open->activateWindow();
    return true;
}

void wakeMessageLoop() {
    if (QtWindowBackend* backend = qtWindowBackend()) backend->noteActivity();
}

namespace {

// The Types menu's names of the families, as the title shows them.
const char* familyTitle(int16 family) {
    static constexpr const char* titles[] = {"Pseudobaseball", "Helix", "Vortex", "Phone-cord", "Ruffle", "Random"};
    if (family >= 0 && family < 6) return titles[family];
    return "Custom Curve";
}

}  // namespace

void WindowCommands::startUp(WindowHandle window, const std::string& fileToOpen) {
    curveFiles.startUp(window, fileToOpen);
    // The title follows the curve, whatever changed it.
    titleTimer_.setInterval(200);
    QObject::connect(&titleTimer_, &QTimer::timeout, [this, window] { showTitle(window); });
    titleTimer_.start();
    showTitle(window);
}

void WindowCommands::showTitle(WindowHandle window) {
    QWidget* frame = dialogParent(window);
    if (frame == nullptr) return;
    const CurveWords words = curveWordsOfProgram();
    QString curve = QString::fromStdString(words.name);
    if (curve.isEmpty()) curve = QString::fromLatin1(familyTitle(curveParams.family));
    // The program's own title, then the curve's name.
    const QString title = QString::fromLatin1(window->title.c_str()) + QString::fromUtf8(" \xe2\x80\x94 ") + curve;
    if (frame->windowTitle() != title) frame->setWindowTitle(title);
}

bool WindowCommands::onExtraCommand(WindowHandle window, uint16 commandId) {
    // Every command here may open a dialog or a message box over the Qt
    // window (a curve file that cannot be read says so in one): on another
    // display there is no window of Qt's to open it over, so the command is
    // left undone, and said so.
    if (qtWindowBackend() == nullptr) {
        if (cmd::isAddedCommand(commandId)) {
            std::fprintf(stderr, "volutrix: command %u opens its dialog over the Qt window, and this display has "
                                 "none; nothing was done\n",
                         static_cast<unsigned>(commandId));
        }
        return false;
    }
    // The curve files' commands include the ranges of recent files and
    // gallery curves.
    if (curveFiles.onCommand(window, commandId)) return true;
    switch (commandId) {
        // One case per command of the dialogs; each calls its dialog's entry.
        case cmd::customCurve: openCustomCurvePanel(window); return true;
        case cmd::undoCurve:
        case cmd::redoCurve:
            if (commandId == cmd::undoCurve ? history.undo(window) : history.redo(window)) {
                refreshCustomCurvePanel(window);
                wakeMessageLoop();
            }
            return true;
        case cmd::setValues: openSetValuesDialog(window); return true;
        case cmd::closeCurve: openCloseCurveDialog(window); return true;
        case cmd::savePicture: savePictureFromWindow(window); return true;
        case cmd::copyPicture: copyPictureFromWindow(window); return true;
        case cmd::saveAnimation: saveAnimationFromWindow(window); return true;
        case cmd::exportMesh: exportMeshFromWindow(window); return true;
        default: return false;
    }
}

}  // namespace vx
