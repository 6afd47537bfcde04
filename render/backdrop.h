#pragma once

#include "platform/types.h"

namespace vx {

// The colour behind the ribbon. Classic green is the program's own; white
// and black suit a printed handout and a projector.
enum class Background : uint8 { ClassicGreen = 0, White = 1, Black = 2 };

constexpr ColorRef backgroundColorOf(Background background) {
    switch (background) {
        case Background::White: return rgb(255, 255, 255);
        case Background::Black: return rgb(0, 0, 0);
        case Background::ClassicGreen: break;
    }
    return rgb(0, 255, 0);
}

}  // namespace vx
