/*
 * Applies single user actions to the shared state: appState, curveParams, theViewer and the
 * canvas. Changes to the curve raise rebuildFlag, changes to the lens, the viewpoint or the canvas
 * raise redrawFlag, and the work itself is left to whoever reads the flags. Menu marks are set
 * after the state they show.
 */
#include "app/shell_actions.h"

#include "app/app_state.h"
#include "app/parameter_steps.h"
#include "app/curve_state.h"
#include "app/window_bitmap.h"
#include "resources/command_ids.h"
#include "viewer/viewer_motion.h"

namespace vx {

void setCheckMark(WindowHandle window, uint16 itemId, bool checked) {
    checkMenuItem(getMenu(window), itemId, checked ? MenuCheck::Checked : MenuCheck::Unchecked);
}

void chooseFamily(WindowHandle window, int16 family) {
    selectFamily(family);
    appState.rebuildFlag = 1;
    // The old mark goes first: choosing the current family again clears and sets the same item,
    // which must end up checked. The family items need consecutive ids in family order.
    setCheckMark(window, appState.checkedFamilyItem, false);
    appState.checkedFamilyItem = static_cast<uint16>(cmd::firstFamily + family);
    setCheckMark(window, appState.checkedFamilyItem, true);
}

void scaleParameter(double& parameter, bool increase) {
    parameter = increase ? parameter * parameterFactor : parameter / parameterFactor;
    appState.rebuildFlag = 1;
}

void changeSteps(bool increase) {
    // Truncation makes the two directions inexact inverses: 25 goes up to 37, and 37 comes down to
    // 24. From 12, a decrease gives 8, which the floor lifts to 10.
    curveParams.numSteps = increase ? increasedSteps(curveParams.numSteps)
                                    : decreasedSteps(curveParams.numSteps);
    appState.rebuildFlag = 1;
}

bool setCanvasShading(uint8 mode) {
    if (appState.canvas == nullptr) return false;
    appState.canvas->setShadingMode(mode);
    appState.redrawFlag = 1;
    return true;
}

void toggleTumble(WindowHandle window) {
    appState.tumbleOn = appState.tumbleOn ? 0 : 1;
    setCheckMark(window, cmd::tumble, appState.tumbleOn != 0);
}

void flipLight() {
    Vec3& light = appState.lightDirection;
    light.x = light.x * -1.0;
    light.y = light.y * -1.0;
    light.z = light.z * -1.0;
}

void scaleLens(double factor) {
    // The factor applies to the current angle, so repeated calls compound.
    setLensAngle(theViewer, factor * theViewer.lensAngle);
    appState.redrawFlag = 1;
}

void turnViewer(double ax, double ay, double az) {
    rotateViewer(theViewer, ax, ay, az);
    appState.redrawFlag = 1;
}

void panBy(int16 dx, int16 dy) {
    panViewer(theViewer, dx, dy);
    appState.redrawFlag = 1;
}

void chooseShading(WindowHandle window, uint8 mode) {
    // Without a canvas there is no mode for the marks to show.
    if (!setCanvasShading(mode)) return;
    // Each mark is compared separately, so a mode that is neither Fast nor Pretty clears both.
    setCheckMark(window, cmd::fastShading, mode == Fast);
    setCheckMark(window, cmd::prettyShading, mode == Pretty);
}

void toggleTwoColor(WindowHandle window) {
    // Without a canvas there is no colour mode to switch: the mark stays as
    // it was rather than show a state that does not exist.
    WindowBitmap* canvas = appState.canvas;
    if (canvas == nullptr) return;
    canvas->twoColor = canvas->twoColor ? 0 : 1;
    setCheckMark(window, cmd::twoColor, canvas->twoColor != 0);
    appState.redrawFlag = 1;
}

}  // namespace vx
