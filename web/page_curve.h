#pragma once

#include "app/command_extension.h"
#include "app/curve_gallery.h"
#include "app/custom_curve.h"
#include "web/page_curve_edits.h"
#include "web/page_study.h"

namespace vx {

// The page's fields that the module reads and marks (platform/web/page.h).
enum PageField : int {
    kappaField = 0,
    tauField = 1,
    // The Custom Curve panel's line for a value that is not finite, of κ or τ.
    kappaValueLine = 2,
    tauValueLine = 3,
    // Set Values: Number of Steps, Width, Step Size, the two multipliers.
    firstValueField = 10,
    // Set Values' line for a custom curve the values would break, in κ or τ.
    setValuesKappaLine = 15,
    setValuesTauLine = 16,
    // A curve file's text the page hands over: from its address or a file.
    curveTextField = 20,
    curveSourceField = 21,  // where it came from, as a refusal names it
};

// The commands the page answers in its own HTML: Custom Curve opens its
// panel, Set Values its dialog, each on the current values; Save Picture
// and Copy Picture take the canvas as it is. What they apply
// goes through the shell's actions, as the desktop's dialogs do.
class PageCommands final : public CommandExtension {
public:
    // Types > Gallery goes into the window's menu with the gallery the
    // module carries.
    explicit PageCommands(WindowHandle window);
    bool onExtraCommand(WindowHandle window, uint16 commandId) override;
    bool onExtraCharacter(WindowHandle, uint16 character) override { return study_.onCharacter(character); }
    void onFrameShown(WindowHandle window) override { study_.onFrameShown(window); }
    PageStudy& study() { return study_; }

    // The panel's functions and these parameters as the Custom family; on
    // refusal the page marks why, and nothing changes.
    bool applyCurve(double a, double b, double c);
    // The panel closes: its OK keeps the curve, its Cancel puts back the
    // one from before it opened.
    void closeCurve(bool restore);
    // Set Values' five fields, read as the desktop reads them.
    bool applyValues();

    // The curve file's text the page holds (curveTextField) as the
    // program's curve and view; on refusal the page is told why, naming
    // where it came from (curveSourceField), and nothing changes.
    bool openCurveText();
    // The program's curve and view as a curve file's text, to the page.
    void sendCurveText(int purpose);

    // Undo and Redo, Close the Curve.
    PageCurveEdits& edits() { return edits_; }

private:
    WindowHandle window_;
    PageCurveEdits edits_;
    Gallery gallery_;
    CustomCurveSnapshot snapshot_;
    bool panelOpen_ = false;
    PageStudy study_{window_};
};

// Whether the page's menu shows a command: the classic ones, and the added
// ones that the page has (the view's, which the shell answers itself, too).
bool pageHasCommand(uint16 commandId);

}  // namespace vx
