#include "platform/window/window_backend.h"
#include "platform/window/window_registry.h"

// The services that are the display's to answer: metrics, densities, the
// system's message boxes and the help viewer.
namespace vx {

int16 getSystemMetrics(SystemMetric metric) { return detail::backend().systemMetric(metric); }

int16 getDeviceCaps(DcHandle /*dc*/, DeviceCap cap) { return detail::backend().logicalDpi(cap); }

int messageBox(WindowHandle owner, const char* text, const char* caption, uint16 style) {
    return detail::backend().messageBox(owner, text != nullptr ? text : "",
                                        caption != nullptr ? caption : "", style);
}

bool winHelp(WindowHandle window, const char* helpFile, HelpCommand command, uint32 data) {
    return detail::backend().winHelp(window, helpFile != nullptr ? helpFile : "", command, data);
}

}  // namespace vx
