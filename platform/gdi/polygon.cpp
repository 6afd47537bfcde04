#include <algorithm>
#include <cstddef>

#include "platform/gdi/raster.h"

// Which pixels a polygon covers
// -----------------------------
// Pixel (x, y) is the unit square whose centre is (x + 0.5, y + 0.5);
// vertices are integer points.
//
// Fill (the selected brush): pixel (x, y) is filled when its centre is
// inside the polygon by the odd-even rule, counting crossings of the row's
// centre line y + 0.5 with the edges. Because vertices are integers and
// centres half-integers, a centre never lies on a vertex or on a horizontal
// edge; a centre lying exactly on a sloped or vertical edge belongs to the
// side to the right of that edge. In other words: along each row, every
// crossing at X becomes the pixel boundary E = ceil(X - 0.5); the sorted
// boundaries, paired, give the half-open spans [E0, E1), [E2, E3), ...
// Two polygons sharing an edge therefore split its pixels exactly: none
// is left out, none is filled by both. Zero-area polygons (all points
// equal, collinear points) fill nothing; self-intersecting ones fill what
// the odd-even rule says.
//
// Outline (the selected pen, when it is not the null pen): for every edge,
// the closing one included, the 1-pixel line from one vertex to the next,
// both end points included. Along the line's major axis (x when |dx| >= |dy|)
// each step has one pixel; the minor coordinate is the exact one rounded to
// the nearest integer, halves rounded away from the end point with the
// smaller major coordinate. The line between two points is thus the same
// whichever way it is walked, so neighbours sharing an edge outline it with
// the same pixels. The outline is drawn over the fill. Pens are always one
// pixel wide, whatever width they were made with.
//
// Clipping: every span and every line is cut to the target's rectangle
// before a pixel is written, so points anywhere in the 16-bit range are
// safe and cost nothing for the parts off the surface.
//
// At most maxPolygonPoints points: the edge tables are fixed arrays, so a
// polygon never touches the heap; more points, or fewer than two, draw
// nothing and answer false.
namespace vx {

bool polygon(DcHandle dc, const Point16* points, int count) {
    DeviceContext* c = gdi::liveContext(dc, "polygon on a context that is not alive");
    if (c == nullptr || points == nullptr || count < 2 || count > gdi::maxPolygonPoints) return false;
    const SurfaceView target = gdi::targetOf(*c);
    if (target.pixels == nullptr) return true;
    const bool outlined = c->pen->style != PenStyle::Null;

    int32 minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, int32{points[i].x});
        maxX = std::max(maxX, int32{points[i].x});
        minY = std::min(minY, int32{points[i].y});
        maxY = std::max(maxY, int32{points[i].y});
    }
    if (maxX - minX <= 1 && maxY - minY <= 1) {
        // Within a 2 x 2 block of points, common in a long ribbon seen whole:
        // only the centre of pixel (minX, minY) can be inside, and every edge
        // is one step or none, so the outline is the points themselves.
        //
        // The centre's row is crossed only by edges from row minY to row
        // minY + 1, at their midpoint, which lies left of or on the centre
        // unless both ends are in column minX + 1. Counting those crossings
        // is the odd-even rule with the centre-on-edge case as stated above.
        bool inside = false;
        for (int i = 0; i < count; ++i) {
            const Point16 a = points[i];
            const Point16 b = points[i + 1 < count ? i + 1 : 0];
            inside ^= a.y != b.y && (a.x == minX || b.x == minX);
        }
        const size_t stride = static_cast<size_t>(target.width);
        const ColorRef pen = c->pen->color;
        if (minX >= 0 && minY >= 0 && maxX < target.width && maxY < target.height) {
            if (inside) target.pixels[static_cast<size_t>(minY) * stride + static_cast<size_t>(minX)] = c->brush->color;
            if (outlined) {
                for (int i = 0; i < count; ++i) {
                    target.pixels[static_cast<size_t>(points[i].y) * stride + static_cast<size_t>(points[i].x)] = pen;
                }
            }
            return true;
        }
        auto put = [&target, stride](int32 x, int32 y, ColorRef color) {
            if (x >= 0 && y >= 0 && x < target.width && y < target.height) {
                target.pixels[static_cast<size_t>(y) * stride + static_cast<size_t>(x)] = color;
            }
        };
        if (inside) put(minX, minY, c->brush->color);
        if (outlined) {
            for (int i = 0; i < count; ++i) put(points[i].x, points[i].y, pen);
        }
        return true;
    }

    gdi::fillPolygon(target, points, count, c->brush->color);
    if (outlined) {
        const ColorRef color = c->pen->color;
        for (int i = 0; i < count; ++i) {
            gdi::drawSegment(target, points[i], points[i + 1 < count ? i + 1 : 0], color);
        }
    }
    return true;
}

}  // namespace vx
