#include <algorithm>

#include "platform/gdi/raster.h"

// Scanline fill for small polygons: each sloped edge walks its crossing
// boundary E = ceil(X - 0.5) down the rows with an exact integer step, so
// the rows cost no division and the spans are filled a row at a time.
namespace vx::gdi {

namespace {

struct Edge {
    int32 top = 0;     // first row crossed
    int32 bottom = 0;  // one past the last row crossed
    int32 boundary = 0;  // E on the current row
    int32 rest = 0;      // the fraction behind E, in (-den, 0]
    int32 stepWhole = 0;
    int32 stepRest = 0;  // in [0, den)
    int32 den = 0;

    void advance() {
        boundary += stepWhole;
        rest += stepRest;
        if (rest > 0) {
            ++boundary;
            rest -= den;
        }
    }
};

// Edge from (x0, y0) to (x1, y1) with y0 < y1, placed on row `first`.
// On row y it crosses the centre line at X = x0 + (2(y - y0) + 1) dx / 2dy,
// so E - x0 = ceil(N / 2dy) with N = (2(y - y0) + 1) dx - dy, and N grows
// by 2dx from one row to the next.
Edge makeEdge(int32 x0, int32 y0, int32 x1, int32 y1, int32 first) {
    const long long dx = x1 - x0;
    const long long dy = y1 - y0;
    const long long den = 2 * dy;
    const long long n = (2 * (static_cast<long long>(first) - y0) + 1) * dx - dy;
    const long long c = ceilDiv(n, den);
    const long long stepWhole = floorDiv(2 * dx, den);
    Edge e;
    e.top = first;
    e.bottom = y1;
    e.boundary = static_cast<int32>(x0 + c);
    e.rest = static_cast<int32>(n - c * den);
    e.stepWhole = static_cast<int32>(stepWhole);
    e.stepRest = static_cast<int32>(2 * dx - stepWhole * den);
    e.den = static_cast<int32>(den);
    return e;
}

}  // namespace

void fillPolygon(const SurfaceView& target, const Point16* points, int count, ColorRef color) {
    Edge edges[maxPolygonPoints];
    int edgeCount = 0;
    int32 rowFrom = target.height;
    int32 rowTo = 0;
    for (int i = 0; i < count; ++i) {
        Point16 a = points[i];
        Point16 b = points[i + 1 < count ? i + 1 : 0];
        if (a.y == b.y) continue;  // a horizontal edge crosses no centre line
        if (a.y > b.y) std::swap(a, b);
        const int32 first = std::max(int32{a.y}, int32{0});
        const int32 last = std::min(int32{b.y}, target.height);  // exclusive
        if (first >= last) continue;
        edges[edgeCount++] = makeEdge(a.x, a.y, b.x, b.y, first);
        rowFrom = std::min(rowFrom, first);
        rowTo = std::max(rowTo, last);
    }
    if (edgeCount < 2) return;

    const int32 width = target.width;
    for (int32 y = rowFrom; y < rowTo; ++y) {
        int32 cuts[maxPolygonPoints];
        int cutCount = 0;
        for (int k = 0; k < edgeCount; ++k) {
            Edge& e = edges[k];
            if (y < e.top || y >= e.bottom) continue;
            // Insertion into the sorted cuts of this row.
            int32 v = e.boundary;
            int j = cutCount++;
            while (j > 0 && cuts[j - 1] > v) {
                cuts[j] = cuts[j - 1];
                --j;
            }
            cuts[j] = v;
            e.advance();
        }
        ColorRef* row = target.pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int j = 0; j + 1 < cutCount; j += 2) {
            const int32 from = std::max(cuts[j], int32{0});
            const int32 to = std::min(cuts[j + 1], width);
            if (from < to) std::fill_n(row + from, to - from, color);
        }
    }
}

}  // namespace vx::gdi
