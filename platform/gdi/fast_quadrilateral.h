#pragma once

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/raster.h"

namespace vx::gdi::fast {

// gdi::fast::drawOn for four points, the context and points checked and the
// target with pixels, except that the outline's edge from point 0 to point
// 1 is left out when `leaveFirst`, and the one from point 2 to point 3 when
// `leaveThird`, for a caller that knows every pixel of those lines is
// drawn over in the same pen later. A polygon within a 2 x 2 block is drawn
// whole.
[[gnu::always_inline]] inline void drawQuadrilateralLeaving(const SurfaceView& target, const DeviceContext& dc,
                                                            const Point16* points, bool leaveFirst, bool leaveThird) {
#if VX_SSE2
    if (target.width <= 32767 && drawSmallQuadrilateral(target, dc, points)) return;
#else
    int32 minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (int i = 1; i < 4; ++i) {
        minX = points[i].x < minX ? points[i].x : minX;
        maxX = points[i].x > maxX ? points[i].x : maxX;
        minY = points[i].y < minY ? points[i].y : minY;
        maxY = points[i].y > maxY ? points[i].y : maxY;
    }
    if (maxX - minX <= 1 && maxY - minY <= 1) {
        drawOn(target, dc, points, 4);
        return;
    }
#endif
    fillPolygon(target, points, 4, dc.brush->color);
    if (dc.pen->style == PenStyle::Null) return;
    const ColorRef color = dc.pen->color;
    if (!leaveFirst) drawSegment(target, points[0], points[1], color);
    drawSegment(target, points[1], points[2], color);
    if (!leaveThird) drawSegment(target, points[2], points[3], color);
    drawSegment(target, points[3], points[0], color);
}

}  // namespace vx::gdi::fast
