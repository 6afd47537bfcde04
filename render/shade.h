#pragma once

#include <cstdint>

#include "platform/types.h"

namespace vx {

// The shade index of a face whose normal makes the dot product d with the
// light: the integer part of ((d + 1) * 255) / 2, truncated toward zero and
// kept to its low 8 bits, so 1 gives 255, -1 gives 0 and 0 gives 127.
//
// A binormal is not renormalised, so d may stray a little beyond [-1, 1];
// the low 8 bits are kept as they come (256 gives 0, -1 gives 255). A d
// that is not a number gives 0, and a value beyond the 32-bit range is
// clamped to it before the conversion, so no input is undefined.
inline uint8 shadeIndex(double d) {
    const double value = ((d + 1.0) * 255.0) / 2.0;
    if (!(value == value)) return 0;
    double bounded = value;
    if (bounded > 2147483647.0) bounded = 2147483647.0;
    if (bounded < -2147483648.0) bounded = -2147483648.0;
    const std::int64_t whole = static_cast<std::int64_t>(bounded);
    return static_cast<uint8>(static_cast<std::uint64_t>(whole) & 0xFFu);
}

}  // namespace vx
