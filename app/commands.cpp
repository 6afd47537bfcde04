/*
 * Carries out the menu commands of the window. onCommand takes the family range first, then the
 * classic commands by their ids, and offers what is left to the View menu's additions, the frame's
 * choices and the installed extension, in that order. Most of the work is done by shell actions
 * shared with the keys in onChar, so a change to such an action alters both.
 */
#include "app/app_state.h"
#include "app/camera_placement.h"
#include "app/command_extension.h"
#include "app/frame_commands.h"
#include "app/message_boxes.h"
#include "app/shell_actions.h"
#include "app/view_commands.h"
#include "app/window_handlers.h"
#include "app/curve_state.h"
#include "app/window_bitmap.h"
#include "resources/command_ids.h"
#include "viewer/viewer.h"

namespace vx {

namespace {

// The two lens factors are reciprocals: 1.5 times 2/3 is 1, so one of each cancels out up to
// rounding.
constexpr double wideAngleFactor = 1.5;
constexpr double telephotoFactor = 2.0 / 3.0;

void toggleLightOnTop(WindowHandle window) {
    appState.lightOnTop = appState.lightOnTop ? 0 : 1;
    // The light is flipped from where it stands, not set from the flag. The key 'u' calls
    // flipLight alone, so the mark and the light can disagree, and this command turns over both.
    flipLight();
    setCheckMark(window, cmd::lightOnTop, appState.lightOnTop != 0);
}

}  // namespace

void onCommand(WindowHandle window, uint16 commandId) {
    if (commandId >= cmd::firstFamily && commandId <= cmd::lastFamily) {
        // The family ids must stay consecutive and in family order, since the offset is the index:
        // firstFamily gives 0, as the key '1' does.
        chooseFamily(window, static_cast<int16>(commandId - cmd::firstFamily));
        return;
    }
    switch (commandId) {
        case cmd::showCurrentParams: showCurrentParams(window); break;
        case cmd::resetParams:
            resetMultipliers();
            // Nothing is built here; the flag leaves that to the idle cycle.
            appState.rebuildFlag = 1;
            break;
        // Sent as a message, so leaving by the menu runs the window's own handling of Close.
        case cmd::exitProgram: sendMessage(window, Msg::Close, 0, 0); break;

        case cmd::lightOnTop: toggleLightOnTop(window); break;
        case cmd::fastShading: chooseShading(window, Fast); break;
        case cmd::prettyShading: chooseShading(window, Pretty); break;
        case cmd::twoColor: toggleTwoColor(window); break;
        case cmd::tumble: toggleTumble(window); break;

        case cmd::xRotate: turnViewer(rotationStep, 0.0, 0.0); break;
        case cmd::yRotate: turnViewer(0.0, rotationStep, 0.0); break;
        case cmd::zRotate: turnViewer(0.0, 0.0, rotationStep); break;
        case cmd::wideAngle: scaleLens(wideAngleFactor); break;
        case cmd::telephoto: scaleLens(telephotoFactor); break;

        case cmd::stepsIncrease: changeSteps(true); break;
        case cmd::stepsDecrease: changeSteps(false); break;
        case cmd::widthIncrease: scaleParameter(curveParams.width, true); break;
        case cmd::widthDecrease: scaleParameter(curveParams.width, false); break;
        case cmd::stepSizeIncrease: scaleParameter(curveParams.stepSize, true); break;
        case cmd::stepSizeDecrease: scaleParameter(curveParams.stepSize, false); break;
        case cmd::kappaIncrease: scaleParameter(curveParams.kappaMultiplier, true); break;
        case cmd::kappaDecrease: scaleParameter(curveParams.kappaMultiplier, false); break;
        case cmd::tauIncrease: scaleParameter(curveParams.tauMultiplier, true); break;
        case cmd::tauDecrease: scaleParameter(curveParams.tauMultiplier, false); break;

        case cmd::about: showAbout(window); break;
        case cmd::helpContents: winHelp(window, helpFileName, HelpCommand::Index, 0); break;
        case cmd::fitWholeRibbon: fitWholeRibbonCommand(); break;
        default:
            // Not a classic command: the View menu's additions, the frame's
            // choices, else the extension's, if one is installed.
            if (onViewCommand(window, commandId)) break;
            // A handler that returns true has taken the command, and the later ones are not asked.
            if (onFrameCommand(window, commandId)) break;
            if (CommandExtension* extension = commandExtension()) extension->onExtraCommand(window, commandId);
            break;
    }
}

}  // namespace vx
