#pragma once

#include <cstdint>

// The small vocabulary shared by every part of the platform layer: integer
// widths of the original machine, colours, and the message words.
namespace vx {

using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using uint8 = std::uint8_t;

// 0x00BBGGRR: red in the lowest byte.
using ColorRef = uint32;
constexpr ColorRef rgb(uint8 r, uint8 g, uint8 b) {
    return static_cast<ColorRef>(r) | (static_cast<ColorRef>(g) << 8) |
           (static_cast<ColorRef>(b) << 16);
}
constexpr uint8 redOf(ColorRef c) { return static_cast<uint8>(c & 0xFFu); }
constexpr uint8 greenOf(ColorRef c) { return static_cast<uint8>((c >> 8) & 0xFFu); }
constexpr uint8 blueOf(ColorRef c) { return static_cast<uint8>((c >> 16) & 0xFFu); }

struct Point16 {
    int16 x = 0;
    int16 y = 0;
    friend bool operator==(const Point16&, const Point16&) = default;
};

// A rectangle of pixels: left and top included, right and bottom excluded.
struct Rect {
    int32 left = 0;
    int32 top = 0;
    int32 right = 0;
    int32 bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Message words, as on the 16-bit window system: a 16-bit wParam and a
// 32-bit lParam; a window procedure answers with a 32-bit result.
using WParam = uint16;
using LParam = int32;
using LResult = int32;

constexpr LParam makeLParam(uint16 low, uint16 high) {
    return static_cast<LParam>(static_cast<uint32>(low) | (static_cast<uint32>(high) << 16));
}
constexpr uint16 lowWord(LParam l) { return static_cast<uint16>(static_cast<uint32>(l) & 0xFFFFu); }
constexpr uint16 highWord(LParam l) { return static_cast<uint16>(static_cast<uint32>(l) >> 16); }

}  // namespace vx
