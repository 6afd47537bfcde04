#pragma once

#include <cstddef>

#include "platform/window/window_services.h"
#include "resources/captions.h"

namespace vx {

inline constexpr const char* helpFileName = "volutrix.HLP";

// The five numbers of the curve in the words of the Show Current Params box,
// written into `buffer` and cut short to fit `size` (terminator included).
// Returns the length of the text written.
int formatCurrentParams(char* buffer, std::size_t size);

// "&Show Current Params": formats into AppState's paramsText and shows it.
void showCurrentParams(WindowHandle window);

// "&About": one line saying what the program is.
void showAbout(WindowHandle window);
const char* aboutNotice();

// The report of a canvas that could not be had.
void reportBitmapFailure(WindowHandle window);

}  // namespace vx
