#include "ui/window_commands.h"

#include <QDialog>

#include "platform/qt/qt_backend.h"
#include "platform/window/window_backend.h"
#include "resources/command_ids.h"
#include "app/curve_file_actions.h"
#include "curve/curve_params.h"
#include "ui/custom_curve_panel.h"
#include "ui/export_dialogs.h"
#include "ui/set_values_dialog.h"

namespace vx {

QWidget* dialogParent(WindowHandle window) {
    // The dialogs only exist in the Qt program, whose backend this is.
    auto* backend = static_cast<QtWindowBackend*>(windowBackend());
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
    auto* backend = static_cast<QtWindowBackend*>(windowBackend());
    if (backend != nullptr) backend->noteActivity();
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
        case cmd::savePicture: savePictureFromWindow(window); return true;
        case cmd::copyPicture: copyPictureFromWindow(window); return true;
        case cmd::saveAnimation: saveAnimationFromWindow(window); return true;
        case cmd::exportMesh: exportMeshFromWindow(window); return true;
        default: return false;
    }
}

}  // namespace vx
