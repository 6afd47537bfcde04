#pragma once

#include "app/curve_closing.h"
#include "app/curve_history.h"
#include "platform/window/window_services.h"

namespace vx {

// The page's Edit > Undo and Redo, and Parameters > Close the Curve...: the
// desktop's history of the curve, kept for the page's run, and its closing
// search, with the dialog in the page's HTML. The view's and the frame's
// choices and Fit Whole Ribbon need nothing here: the shell answers them.
class PageCurveEdits {
public:
    // The history is the one every build of the page's run tells of.
    PageCurveEdits() { installCurveHistory(&history_); }
    ~PageCurveEdits() { installCurveHistory(nullptr); }
    PageCurveEdits(const PageCurveEdits&) = delete;
    PageCurveEdits& operator=(const PageCurveEdits&) = delete;

    // Undo, Redo and Close the Curve...; false for any other command.
    bool onCommand(WindowHandle window, uint16 commandId);

    // The Custom Curve panel's next edit belongs to the page's gesture
    // `pageGesture` (0: none): a drag of one slider, a word typed in one
    // field. Its edits are one step of the history.
    void noteGesture(unsigned pageGesture);
    // The panel's curve was applied: the build that follows joins the step
    // of the gesture noted.
    void curveApplied();

    // Close the Curve's search for parameter `parameter` (0 to 3: a, b, c,
    // the Number of Steps), its result shown in the page's dialog.
    void searchClosing(int parameter);
    // The dialog's OK: the value found becomes the curve's; false, with the
    // reason shown in the dialog, when the curve refuses it.
    bool applyClosing(WindowHandle window);

private:
    CurveHistory history_;
    unsigned pageGesture_ = 0;  // the page's gesture of the last edit
    unsigned gesture_ = 0;      // the history's gesture it is
    ClosingParameter chosen_ = ClosingParameter::Steps;
    ClosingValue found_;
};

}  // namespace vx
