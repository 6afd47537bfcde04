#include "app/message_boxes.h"

#include <cstdio>

#include "app/app_state.h"
#include "app/curve_state.h"

namespace vx {

int formatCurrentParams(char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) return 0;
    // Very large values have hundreds of digits in %f: the text is cut short
    // at the end of the buffer rather than run past it.
    const int wanted = std::snprintf(buffer, size,
                                     "Number of Steps = %d, Width = %6.3f, Step Size = %6.3f, "
                                     "Kappa Multiplier = %6.3f, Tau Multiplier = %6.3f",
                                     static_cast<int>(curveParams.numSteps), curveParams.width,
                                     curveParams.stepSize, curveParams.kappaMultiplier,
                                     curveParams.tauMultiplier);
    if (wanted < 0) {
        buffer[0] = '\0';
        return 0;
    }
    const std::size_t written = static_cast<std::size_t>(wanted) < size ? static_cast<std::size_t>(wanted)
                                                                          : size - 1;
    return static_cast<int>(written);
}

void showCurrentParams(WindowHandle window) {
    formatCurrentParams(appState.paramsText, sizeof appState.paramsText);
    messageBox(window, appState.paramsText, programCaption, mbOk | mbIconInformation);
}

const char* aboutNotice() {
    return "Volutrix draws a space curve from its curvature and torsion as a shaded, tumbling ribbon.";
}

void showAbout(WindowHandle window) {
    messageBox(window, aboutNotice(), programCaption, mbOk | mbIconInformation);
}

void reportBitmapFailure(WindowHandle window) {
    messageBox(window, bitmapFailureText, memoryProblemsCaption, mbOk | mbIconExclamation);
}

}  // namespace vx
