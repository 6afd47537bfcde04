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
namespace vx::gdi {

// Everything but the polygons within a 2 x 2 block, which gdi::fast::polygon
// in gdi_objects.h draws itself.
void drawPolygon(const SurfaceView& target, const DeviceContext& dc, const Point16* points, int count) {
    fillPolygon(target, points, count, dc.brush->color);
    if (dc.pen->style == PenStyle::Null) return;
    const ColorRef color = dc.pen->color;
    for (int i = 0; i < count; ++i) drawSegment(target, points[i], points[i + 1 < count ? i + 1 : 0], color);
}

}  // namespace vx::gdi

namespace vx {

bool polygon(DcHandle dc, const Point16* points, int count) { return gdi::fast::polygon(dc, points, count); }

}  // namespace vx
