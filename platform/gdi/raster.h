#pragma once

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

// Integer division rounding toward minus and plus infinity; den > 0.
inline long long floorDiv(long long num, long long den) {
    long long q = num / den;
    return (num % den != 0 && num < 0) ? q - 1 : q;
}
inline long long ceilDiv(long long num, long long den) {
    long long q = num / den;
    return (num % den != 0 && num > 0) ? q + 1 : q;
}

}  // namespace vx::gdi
