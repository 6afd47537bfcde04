#include "ui/window_commands.h"

#include <QDialog>

#include "platform/qt/qt_backend.h"
#include "platform/window/window_backend.h"
#include "resources/command_ids.h"
#include "ui/close_curve_dialog.h"
#include "ui/custom_curve_dialog.h"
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

void WindowCommands::startUp(WindowHandle window, const std::string& fileToOpen) {
    curveFiles.startUp(window, fileToOpen);
}

bool WindowCommands::onExtraCommand(WindowHandle window, uint16 commandId) {
    // The curve files' commands include the ranges of recent files and
    // gallery curves.
    if (curveFiles.onCommand(window, commandId)) return true;
    switch (commandId) {
        // One case per command of the dialogs; each calls its dialog's entry.
        case cmd::customCurve: openCustomCurveDialog(window); return true;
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
