#pragma once

#include <cstdint>

#include "platform/types.h"

namespace vx {

// The surface's pixels (0x00BBGGRR) as the page's canvas takes them: bytes
// red, green, blue, then an opaque alpha. `count` pixels from `from` to `to`.
void toPageOrder(const ColorRef* from, std::uint32_t* to, int count);
// The same, with the pixels also copied as they are to `same`.
void copyToPageOrder(const ColorRef* from, ColorRef* same, std::uint32_t* to, int count);

}  // namespace vx
