#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/curve_gallery.h"
#include "platform/window/window_services.h"

class QObject;

// The window's curve files: File > Open Curve... and Save Curve As..., the
// recent files (kept in the user's settings: it is their own history, shown
// as such, and nothing of the curve is restored from it), the gallery, and
// .volutrix files dropped on the window.
namespace vx {

class CurveFiles {
public:
    CurveFiles();
    ~CurveFiles();
    CurveFiles(const CurveFiles&) = delete;
    CurveFiles& operator=(const CurveFiles&) = delete;

    // Once the window is shown: the gallery read (each file left out said
    // once on standard error) and put in the menu, the recent files shown,
    // drops accepted; then `fileToOpen`, unless it is empty, opened.
    void startUp(WindowHandle window, const std::string& fileToOpen);

    // True for a command of its own (Open, Save As, a recent file, a gallery curve).
    bool onCommand(WindowHandle window, uint16 commandId);

    // Opens the file; a message box names the file, the field and the reason
    // when it cannot be shown. Returns whether it was.
    bool open(WindowHandle window, const std::string& path);
    bool save(WindowHandle window, const std::string& path);

    const Gallery& gallery() const { return gallery_; }
    const std::vector<std::string>& recentFiles() const { return recent_; }
    // The file the curve shown came from (opened or last saved), which
    // File > Save Curve writes; empty for a curve of no file (the start,
    // the gallery's).
    const std::string& currentFile() const { return currentFile_; }

private:
    void remember(WindowHandle window, const std::string& path);
    std::string startFolder() const;
    void saveAs(WindowHandle window);

    Gallery gallery_;
    std::vector<std::string> recent_;
    std::string currentFile_;
    bool recentProblemSaid_ = false;
    std::unique_ptr<QObject> dropFilter_;
};

// Where the gallery is: beside the installed program, where it was to be
// installed, or in the source tree; empty when none of them has it.
std::string galleryFolder();

}  // namespace vx
