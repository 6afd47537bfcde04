#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/gdi/gdi_objects.h"

// The two halves of a polygon, each clipped to the view it is given.
// polygon.cpp states which pixels they cover.
namespace vx::gdi {

inline constexpr int maxPolygonPoints = gdiMaxPolygonPoints;

// Fills the interior of the closed polygon by the odd-even rule.
// count is 1..maxPolygonPoints.
void fillPolygon(const SurfaceView& target, const Point16* points, int count, ColorRef color);

// Draws the 1-pixel segment from p to q, both end points included.
void drawSegment(const SurfaceView& target, Point16 p, Point16 q, ColorRef color);

// Integer division rounding toward minus and plus infinity; den > 0 and
// |num| < 2^50. A quotient in double precision is within one of the true
// one (for such operands its error is far below 1/den) and far cheaper than
// a 64-bit integer division; the integer check then makes it exact.
inline long long floorDiv(long long num, long long den) {
    long long q = static_cast<long long>(static_cast<double>(num) / static_cast<double>(den));
    long long r = num - q * den;
    while (r < 0) {
        --q;
        r += den;
    }
    while (r >= den) {
        ++q;
        r -= den;
    }
    return q;
}
inline long long ceilDiv(long long num, long long den) { return -floorDiv(-num, den); }

// Fills n pixels from p. Four at a time, the last four overlapping the ones
// before: polygon rows are short and of every length, so what matters is
// few steps per row and loop counts that stay the same from row to row.
inline void fillPixels(ColorRef* p, std::size_t n, ColorRef color) {
    if (n >= 4) {
        const ColorRef four[4] = {color, color, color, color};
        ColorRef* const last = p + (n - 4);
        for (; p < last; p += 4) std::memcpy(p, four, sizeof four);
        std::memcpy(last, four, sizeof four);
        return;
    }
    if (n > 0) p[0] = color;
    if (n > 1) p[1] = color;
    if (n > 2) p[2] = color;
}

}  // namespace vx::gdi
