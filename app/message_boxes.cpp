#include "app/message_boxes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/app_state.h"
#include "curve/curve_params.h"
#include "platform/c_numbers.h"
#include "app/curve_state.h"

namespace vx {

namespace {

int formatClassic(char* buffer, std::size_t size) {
    return std::snprintf(buffer, size,
                         "Number of Steps = %d, Width = %6.3f, Step Size = %6.3f, "
                         "Kappa Multiplier = %6.3f, Tau Multiplier = %6.3f",
                         static_cast<int>(curveParams.numSteps), curveParams.width, curveParams.stepSize,
                         curveParams.kappaMultiplier, curveParams.tauMultiplier);
}

// The same, but a double that takes 32 characters or more in "%6.3f"
// (magnitudes from about 10^27 on, up to 313 characters) is written exactly
// in "%.17g", which never takes more than 24.
int formatWhole(char* buffer, std::size_t size) {
    const double values[4] = {curveParams.width, curveParams.stepSize, curveParams.kappaMultiplier,
                              curveParams.tauMultiplier};
    char fields[4][32];
    for (int k = 0; k < 4; ++k) {
        const int fixed = std::snprintf(fields[k], sizeof fields[k], "%6.3f", values[k]);
        if (fixed < 0 || fixed >= static_cast<int>(sizeof fields[k])) {
            std::snprintf(fields[k], sizeof fields[k], "%.17g", values[k]);
        }
    }
    return std::snprintf(buffer, size,
                         "Number of Steps = %d, Width = %s, Step Size = %s, "
                         "Kappa Multiplier = %s, Tau Multiplier = %s",
                         static_cast<int>(curveParams.numSteps), fields[0], fields[1], fields[2], fields[3]);
}

}  // namespace

int formatCurrentParams(char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) return 0;
    const CNumberFormat cNumbers;
    // The text as ever whenever it fits paramsText's 256 characters; when
    // it does not, the values too long for it are written exactly in %.17g
    // rather than cut short, and then every field fits whole. Only a buffer
    // smaller than paramsText cuts the text, at its end, never past it.
    char whole[256];
    int wanted = formatClassic(whole, sizeof whole);
    if (wanted < 0 || static_cast<std::size_t>(wanted) >= sizeof whole) wanted = formatWhole(whole, sizeof whole);
    if (wanted < 0) {
        buffer[0] = '\0';
        return 0;
    }
    const std::size_t written = std::min(static_cast<std::size_t>(wanted), size - 1);
    std::memcpy(buffer, whole, written);
    buffer[written] = '\0';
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
