/*
 * Runs the page's undo and redo and its closing search. The search keeps the chosen parameter and
 * the value found, and the later apply step uses just those, so a search must come before it.
 * Gestures numbered by the page are mapped to the history's own, which lets the edits of one drag
 * share a step.
 */
#include "web/page_curve_edits.h"

#include <cstdio>
#include <string>

#include "platform/web/page.h"
#include "platform/window/window.h"
#include "resources/command_ids.h"

namespace vx {

namespace {

// The position here is both the parameter number exchanged with the page and its bit in the mask
// sent when the dialog opens, so the order must agree with the page's.
constexpr ClosingParameter closingParameters[] = {ClosingParameter::A, ClosingParameter::B, ClosingParameter::C,
                                                  ClosingParameter::Steps};
constexpr int closingParameterCount = 4;

// A gap as the desktop's dialog shows it.
std::string gapText(double gap) {
    // Three significant digits: 0.012345 becomes 0.0123.
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", gap);
    return text;
}

}  // namespace

bool PageCurveEdits::onCommand(WindowHandle window, uint16 commandId) {
    switch (commandId) {
        case cmd::undoCurve: history_.undo(window); return true;
        case cmd::redoCurve: history_.redo(window); return true;
        case cmd::closeCurve: {
            // The dialog opens on the first parameter that can close the
            // curve, searched at once, as the desktop's does.
            int applies = 0;
            int first = -1;
            for (int k = 0; k < closingParameterCount; ++k) {
                if (!closingParameterApplies(closingParameters[k])) continue;
                // If only a and c apply, the mask is 1 + 4 = 5 and the search starts on a.
                applies |= 1 << k;
                if (first < 0) first = k;
            }
            vx_page_open_close_curve(applies);
            // Drops the last search's result, so that with no applicable parameter the dialog's OK
            // has nothing old to apply.
            found_ = {};
            if (first >= 0) searchClosing(first);
            return true;
        }
        default: return false;
    }
}

void PageCurveEdits::noteGesture(unsigned pageGesture) {
    // Gestures 7, 7, 0, 7 start a new history gesture at the first and the last: the 0 between
    // them is remembered and ends the run.
    if (pageGesture != 0 && pageGesture != pageGesture_) gesture_ = history_.newGesture();
    pageGesture_ = pageGesture;
}

void PageCurveEdits::curveApplied() { history_.markGesture(pageGesture_ != 0 ? gesture_ : 0); }

// A number outside 0 to 3 leaves the previous choice and result in place.
void PageCurveEdits::searchClosing(int parameter) {
    if (parameter < 0 || parameter >= closingParameterCount) return;
    chosen_ = closingParameters[parameter];
    found_ = findClosingValue(chosen_);
    const std::string before = gapText(found_.gapBefore);
    if (!found_.found) {
        vx_page_closing(parameter, 0, "none nearby", before.c_str(), "");
        return;
    }
    vx_page_closing(parameter, 1, closingValueText(chosen_, found_.value).c_str(), before.c_str(),
                    gapText(found_.gapAfter).c_str());
}

bool PageCurveEdits::applyClosing(WindowHandle window) {
    if (!isWindow(window) || !found_.found) return false;
    CustomCurveRefusal refusal;
    if (applyClosingValue(window, chosen_, found_.value, refusal)) return true;
    const std::string reason = "The curve with this value is " + describeRefusal(refusal) + ": nothing is applied.";
    vx_page_closing_refused(reason.c_str());
    return false;
}

}  // namespace vx
