#pragma once

#include "platform/types.h"

// Every way a wider number becomes a 16-bit one, each defined for every
// input: a value out of range is clamped before the conversion.
namespace vx {

// An integer saturated into the 16-bit range.
constexpr int16 saturateToInt16(int32 value) {
    if (value > 32767) return 32767;
    if (value < -32768) return -32768;
    return static_cast<int16>(value);
}

// A size, a metric or a resolution, which is never negative: saturated into
// 0..32767.
constexpr int16 saturateToNonNegativeInt16(int32 value) {
    if (value > 32767) return 32767;
    if (value < 0) return 0;
    return static_cast<int16>(value);
}

// Truncated toward zero into the 16-bit range; out-of-range values (the
// infinities too) saturate and a value that is not a number becomes 0.
constexpr int16 truncateToInt16(double value) {
    if (!(value == value)) return 0;
    if (value >= 32767.0) return 32767;
    if (value <= -32768.0) return -32768;
    return static_cast<int16>(value);
}

// A size or a resolution measured in fractions (device pixels, dots per
// inch), rounded to the nearest whole number, halves away from zero, into
// 0..32767; a value that is not a number becomes 0.
constexpr int16 roundToNonNegativeInt16(double value) {
    if (!(value > 0.0)) return 0;
    if (value >= 32767.0) return 32767;
    const int32 whole = static_cast<int32>(value);
    return static_cast<int16>(value - whole >= 0.5 ? whole + 1 : whole);
}

}  // namespace vx
