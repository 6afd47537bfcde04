#pragma once

#include <cstdint>

#include "platform/types.h"

namespace vx {

// The surface's pixels (0x00BBGGRR) as the page's canvas takes them: bytes
// red, green, blue, then an opaque alpha. `count` pixels from `from` to `to`.
void toPageOrder(const ColorRef* from, std::uint32_t* to, int count);
// Back from the page's order to the surface's: the alpha byte is cleared
// (the surface's colours have none).
void fromPageOrder(const std::uint32_t* from, ColorRef* to, int count);

}  // namespace vx
