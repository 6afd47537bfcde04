#include "app/app_state.h"
#include "app/camera_placement.h"
#include "app/command_extension.h"
#include "app/shell_actions.h"
#include "app/window_handlers.h"
#include "app/curve_state.h"
#include "app/window_bitmap.h"

namespace vx {

namespace {

constexpr int16 keyPanStep = 50;
constexpr double keyWideFactor = 1.3;
constexpr double keyNarrowFactor = 0.7692307692307692;  // the double nearest 1/1.3

}  // namespace

// Upper and lower case are different keys. The shading keys leave the
// marks of the Shading menu as they are, and 'u' the mark of Light on Top.
void onChar(WindowHandle window, uint16 character) {
    if (character >= '1' && character <= '6') {
        chooseFamily(window, static_cast<int16>(character - '1'));
        return;
    }
    switch (character) {
        case ' ': toggleTumble(window); break;
        case '*': panBy(0, -keyPanStep); break;
        case '+': panBy(-keyPanStep, 0); break;
        case '-': panBy(keyPanStep, 0); break;
        case '/': panBy(0, keyPanStep); break;

        case 'K': scaleParameter(curveParams.kappaMultiplier, true); break;
        case 'k': scaleParameter(curveParams.kappaMultiplier, false); break;
        case 'T': scaleParameter(curveParams.tauMultiplier, true); break;
        case 't': scaleParameter(curveParams.tauMultiplier, false); break;
        case 'S': scaleParameter(curveParams.stepSize, true); break;
        case 's': scaleParameter(curveParams.stepSize, false); break;
        case 'W': scaleParameter(curveParams.width, true); break;
        case 'w': scaleParameter(curveParams.width, false); break;
        case 'N': changeSteps(true); break;
        case 'n': changeSteps(false); break;

        case 'L': scaleLens(keyWideFactor); break;
        case 'l': scaleLens(keyNarrowFactor); break;
        case 'O': setCanvasShading(Pretty); break;
        case 'o': setCanvasShading(Fast); break;
        case 'q': appState.redrawFlag = 1; break;
        // Beyond the classic keys: no classic command uses 'f'.
        case 'f': fitWholeRibbonCommand(); break;
        case 'u':
            flipLight();
            appState.redrawFlag = 1;
            break;
        default:  // not a key of the classic program: perhaps of an addition
            if (CommandExtension* extension = commandExtension()) extension->onExtraCharacter(window, character);
            break;
    }
}

}  // namespace vx
