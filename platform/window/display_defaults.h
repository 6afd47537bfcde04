#pragma once

#include "platform/types.h"

// The display that a window runs on when there is no real one: the values the
// headless backend starts with, and those of the built-in fallback backend.
namespace vx::display_defaults {

constexpr int16 clientWidth = 640;
constexpr int16 clientHeight = 480;
constexpr int16 screenWidth = 1920;
constexpr int16 screenHeight = 1080;
// A maximised window loses its title bar from the screen's height; the frame
// of a maximised window lies off the screen.
constexpr int16 captionHeight = 23;
constexpr int16 scrollBarExtent = 17;
constexpr int16 menuHeight = 19;
constexpr int16 dpi = 96;

}  // namespace vx::display_defaults
