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

// Fills n >= 1 pixels from p with four-pixel stores, the last ones
// overlapping those before. Polygon rows are short and of every length, so
// what costs is the branching, not the stores: each size class below is a
// fixed set of stores, and a polygon's rows mostly stay in one class.
inline void fillPixels(ColorRef* p, std::size_t n, ColorRef color) {
    const ColorRef four[4] = {color, color, color, color};
    auto put = [&four](ColorRef* at) { std::memcpy(at, four, sizeof four); };
    if (n < 4) {
        p[0] = color;
        p[n / 2] = color;
        p[n - 1] = color;
    } else if (n <= 8) {
        put(p);
        put(p + n - 4);
    } else if (n <= 16) {
        put(p);
        put(p + 4);
        put(p + n - 8);
        put(p + n - 4);
    } else {
        // The first four, then from the next 16-byte boundary on, so that no
        // store of the long middle straddles two cache lines; the last
        // sixteen end the row, overlapping what came before.
        ColorRef* const last = p + (n - 16);
        put(p);
        ColorRef* at = p + ((0u - reinterpret_cast<std::uintptr_t>(p) / sizeof(ColorRef)) & 3u);
        for (; at < last; at += 16) {
            put(at);
            put(at + 4);
            put(at + 8);
            put(at + 12);
        }
        put(last);
        put(last + 4);
        put(last + 8);
        put(last + 12);
    }
}

}  // namespace vx::gdi
