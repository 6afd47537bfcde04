#include "ui/window_commands.h"

#include <QDialog>
#include <cstdio>

#include "platform/qt/qt_backend.h"
#include "platform/window/window_backend.h"
#include "resources/command_ids.h"
#include "ui/close_curve_dialog.h"
#include "ui/custom_curve_dialog.h"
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

void WindowCommands::startUp(WindowHandle window, const std::string& fileToOpen) {
    curveFiles.startUp(window, fileToOpen);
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
