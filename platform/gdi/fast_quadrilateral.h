#pragma once

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/raster.h"

namespace vx::gdi::fast {

// gdi::fast::drawOn for four points within a 2 x 2 block, the context and
// points checked and the target with pixels: false, drawing nothing, for
// any other four points.
[[gnu::always_inline]] inline bool drawSmallQuadrilateralOn(const SurfaceView& target, const DeviceContext& dc,
                                                            const Point16* points) {
#if VX_SSE2
    return target.width <= 32767 && drawSmallQuadrilateral(target, dc, points);
#else
    int32 minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (int i = 1; i < 4; ++i) {
        minX = points[i].x < minX ? points[i].x : minX;
        maxX = points[i].x > maxX ? points[i].x : maxX;
        minY = points[i].y < minY ? points[i].y : minY;
        maxY = points[i].y > maxY ? points[i].y : maxY;
    }
    if (maxX - minX > 1 || maxY - minY > 1) return false;
    drawOn(target, dc, points, 4);
    return true;
#endif
}

// gdi::fast::drawOn for four points not within a 2 x 2 block, except that
// the outline's edge from point 0 to point 1 is left out when `leaveFirst`,
// and the one from point 2 to point 3 when `leaveThird`, for a caller that
// knows every pixel of those lines is drawn over in the same pen later.
[[gnu::always_inline]] inline void drawLargeQuadrilateralLeaving(const SurfaceView& target, const DeviceContext& dc,
                                                                 const Point16* points, bool leaveFirst,
                                                                 bool leaveThird) {
    // Along one segment and back (point 3 on point 0, point 2 on point 1) it
    // fills nothing, and its whole outline is that segment's pixels, which
    // the edges from point 0 and from point 2 each draw: drawn once, and
    // not at all when either of them is to be drawn over later.
    if (points[0] == points[3] && points[1] == points[2]) {
        if (dc.pen->style != PenStyle::Null && !leaveFirst && !leaveThird) {
            drawSegment(target, points[0], points[1], dc.pen->color);
        }
        return;
    }
    fillPolygon(target, points, 4, dc.brush->color);
    if (dc.pen->style == PenStyle::Null) return;
    const ColorRef color = dc.pen->color;
    if (!leaveFirst) drawSegment(target, points[0], points[1], color);
    drawSegment(target, points[1], points[2], color);
    if (!leaveThird) drawSegment(target, points[2], points[3], color);
    drawSegment(target, points[3], points[0], color);
}

}  // namespace vx::gdi::fast
