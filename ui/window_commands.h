#pragma once

#include <string>

#include <QTimer>

#include "app/command_extension.h"
#include "app/curve_history.h"
#include "ui/curve_files.h"

class QWidget;

namespace vx {

class StudyPanel;

// The window's answer to the commands beyond the classic menu: each opens
// its dialog over the main window and applies the result through app/'s
// actions. On a display other than Qt's none is answered: each says so on
// standard error and does nothing.
class WindowCommands final : public CommandExtension {
public:
    bool onExtraCommand(WindowHandle window, uint16 commandId) override;
    // '[' and ']' move s* one sample back and on.
    bool onExtraCharacter(WindowHandle window, uint16 character) override;
    // The study panel follows the ribbon shown, and the marks at s* go onto
    // the picture; with the panel closed and nothing shown, nothing happens.
    void onFrameShown(WindowHandle window) override;

    // Once the main window is shown, before the loop: the commands' own
    // menus and files; `fileToOpen` is the command line's curve file, if any.
    void startUp(WindowHandle window, const std::string& fileToOpen);

    CurveFiles curveFiles;
    // Every change of the curve, for Edit > Undo and Redo.
    CurveHistory history;
    // The panel of the point s*, made with the main window's frame.
    StudyPanel* study = nullptr;

private:
    void showTitle(WindowHandle window);
    void toggleMark(WindowHandle window, uint16 commandId);
    QTimer titleTimer_;
};

// The Qt frame of the program's main window, the parent of every dialog;
// nullptr when it has none (the window is gone, or the display is not Qt's).
QWidget* dialogParent(WindowHandle window);

// Brings the dialog called `objectName` over `parent` to the front when it is
// open already (a second command opens no second one); false when it is not.
bool raiseOpenDialog(QWidget* parent, const char* objectName);

// A dialog changed what the next frame shows: the program's loop, which may
// be waiting for input to the main window, goes on to draw it (nothing on a
// display that is not Qt's).
void wakeMessageLoop();

}  // namespace vx
