#include "app/app_state.h"

namespace vx {

AppState appState;
Viewer theViewer;

void initializeShellGlobals() {
    appState = AppState{};
    theViewer = Viewer{};  // also the additions initViewer knows nothing of
    initViewer(theViewer, 4.0);
    appState.lightDirection = Vec3{0.0, 1.0, 0.0};
}

namespace {
// The globals are ready before the entry point runs.
const bool shellGlobalsReady = (initializeShellGlobals(), true);
}  // namespace

}  // namespace vx
