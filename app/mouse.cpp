#include <algorithm>
#include <cmath>

#include "app/app_state.h"
#include "app/window_handlers.h"
#include "viewer/viewer_motion.h"
#include "viewer/viewer_turn.h"

namespace vx {

namespace {

constexpr double dollyStep = 0.5;
// A drag across the shorter side of the client area turns half a turn.
constexpr double dragHalfTurn = 3.141592653589793;
// Each notch of the wheel brings the eye a tenth nearer (or farther).
constexpr double wheelNotch = 120.0;
constexpr double wheelFactorPerNotch = 0.9;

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

void onDrag(int16 dx, int16 dy) {
    if (dx == 0 && dy == 0) return;
    const int shorter = std::max<int>(1, std::min(theViewer.clientWidth, theViewer.clientHeight));
    dragViewer(theViewer, dx, dy, dragHalfTurn / shorter);
    appState.redrawFlag = 1;
}

void onWheel(int16 turn) {
    if (turn == 0) return;
    const double factor = std::pow(wheelFactorPerNotch, turn / wheelNotch);
    setViewerDistance(theViewer, theViewer.distance * factor);
    appState.redrawFlag = 1;
}

}  // namespace vx
