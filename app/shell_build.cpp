/*
 * Builds the current curve into shellRibbon and turns the outcome into a go-on or stop answer for
 * the caller. Only a fresh build re-aims the viewer; a refused allocation ends the program.
 */
#include "app/shell_build.h"

#include "app/app_state.h"
#include "app/curve_state.h"
#include "curve/ribbon_builder.h"
#include "resources/captions.h"
#include "viewer/viewer.h"

namespace vx {

namespace {

// The program cannot go on without its ribbon: tell the user and end it.
void failAllocation(WindowHandle window, const char* text) {
    // The message comes before Destroy, while the window that owns the box still exists.
    messageBox(window, text, memoryProblemsCaption, mbOk | mbIconExclamation);
    sendMessage(window, Msg::Destroy, 0, 0);
}

}  // namespace

void aimViewerAtShellRibbon() {
    const RibbonFit fit = fitRibbon(shellRibbon);
    theViewer.center = fit.mean;
    setViewerSize(theViewer, fit.radius);
}

bool buildShellRibbon(WindowHandle window) {
    switch (buildRibbon(currentCurveDefinition(), shellRibbon)) {
        case BuildOutcome::Built: aimViewerAtShellRibbon(); return true;
        // Having no steps is not a failure: the caller goes on, and the viewer keeps its previous
        // aim.
        case BuildOutcome::NoSteps: return true;
        case BuildOutcome::RibbonRefused: failAllocation(window, "Failure in Ribbon Allocation!"); return false;
        case BuildOutcome::LadderRefused: failAllocation(window, "Failure in Ladder Allocation!"); return false;
    }
    return true;
}

}  // namespace vx
