#include "app/app_state.h"
#include "app/window_handlers.h"
#include "viewer/viewer_motion.h"

namespace vx {

namespace {

constexpr double dollyStep = 0.5;

}  // namespace

// Wherever the pointer is: the left button brings the eye nearer, the right
// takes it farther.
void onLeftButtonDown() {
    dollyViewer(theViewer, -dollyStep);
    appState.redrawFlag = 1;
}

void onRightButtonDown() {
    dollyViewer(theViewer, dollyStep);
    appState.redrawFlag = 1;
}

}  // namespace vx
