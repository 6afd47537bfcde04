#include "app/idle_cycle.h"

#include "app/app_state.h"
#include "app/camera_placement.h"
#include "app/curve_history.h"
#include "app/command_extension.h"
#include "app/curve_state.h"
#include "app/shell_build.h"
#include "app/window_bitmap.h"
#include "viewer/viewer_motion.h"

namespace vx {

void idleCycle(WindowHandle window) {
    // The turn comes before a rebuild, so a refit applies on top of it in
    // the same frame.
    if (appState.tumbleOn) {
        rotateViewer(theViewer, 0.0, tumbleStep, 0.0);
        appState.redrawFlag = 1;
    }
    if (!appState.rebuildFlag && !appState.redrawFlag) return;

    if (appState.rebuildFlag) {
        const Viewer before = theViewer;
        buildShellRibbon(window);
        placeCameraAfterBuild(before);
        noteCurveBuilt();
    }
    // A build that failed has already destroyed the canvas: nothing is drawn
    // from its arrays.
    if (appState.canvas != nullptr) {
        appState.canvas->showFrame(theViewer, appState.lightDirection, shellRibbon);
        if (CommandExtension* extension = commandExtension()) extension->onFrameShown(window);
    }
    appState.rebuildFlag = 0;
    appState.redrawFlag = 0;
}

bool idleCycleWouldDraw() {
    return appState.tumbleOn || appState.rebuildFlag || appState.redrawFlag;
}

}  // namespace vx
