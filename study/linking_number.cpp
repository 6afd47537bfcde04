/*
 * Counts how two closed polygons cross in a picture, and from that how often one winds through the
 * other. Both are projected along a fixed direction, the segments of b are binned on a grid, and
 * segments of a are tried against those in the cells their boxes touch. Crossings go into one
 * Count, which also records when the picture cannot be read. In that case, or when its two tallies
 * disagree, the next direction is tried from scratch.
 */
#include "study/linking_number.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vx {

namespace {

struct Flat {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;  // toward the one looking: larger is over
};

double cross2(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

struct Projection {
    Vec3 e1;
    Vec3 e2;
    Vec3 d;
    Flat operator()(const Vec3& p) const { return {dot(p, e1), dot(p, e2), dot(p, d)}; }
};

Projection projectionAlong(Vec3 d) {
    normalize(d);
    Vec3 helper = std::fabs(d.x) < 0.9 ? Vec3{1.0, 0.0, 0.0} : Vec3{0.0, 1.0, 0.0};
    Vec3 e1 = cross(helper, d);
    normalize(e1);
    // This order makes e1, e2, d right-handed, so the picture is not mirrored and crossing signs
    // keep their meaning.
    const Vec3 e2 = cross(d, e1);
    return {e1, e2, d};
}

// A few directions with no special relation to the axes or to each other.
constexpr double kDirections[][3] = {
    {0.3713, 0.5279, 0.7636}, {0.8101, -0.2377, 0.5359}, {-0.1723, 0.9114, 0.3738},
    {0.6291, 0.6633, -0.4054}, {-0.5477, -0.3162, 0.7746}, {0.1111, -0.8723, -0.4761},
};

struct Segments {
    std::vector<Flat> from;
    std::vector<Flat> to;
};

Segments closedSegments(std::span<const Vec3> points, const Projection& project) {
    Segments s;
    const size_t n = points.size();
    s.from.reserve(n);
    s.to.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        s.from.push_back(project(points[i]));
        // The remainder closes the polygon: with n = 3 the last segment runs from point 2 back to
        // point 0.
        s.to.push_back(project(points[(i + 1) % n]));
    }
    return s;
}

// The grid the segments of b are binned on: each cell lists the segments
// whose box touches it.
struct Grid {
    double x0 = 0.0;
    double y0 = 0.0;
    double cell = 1.0;
    int columns = 1;
    int rows = 1;
    std::vector<std::uint32_t> start;  // columns * rows + 1 offsets into items
    std::vector<std::uint32_t> items;

    // Clamping in double, before the cast, keeps points at or beyond the border in the outer
    // cells: with 5 columns of width 1 from 0, x = 2.7 gives column 2 and x = 9 gives column 4.
    int column(double x) const { return static_cast<int>(std::clamp((x - x0) / cell, 0.0, columns - 1.0)); }
    int row(double y) const { return static_cast<int>(std::clamp((y - y0) / cell, 0.0, rows - 1.0)); }
};

// Visits every cell under the bounding box of p-q, not just those the segment passes. Two segments
// that cross both have the crossing point in their boxes, so they share a cell and the pair is not
// missed.
template <typename Visit>
void forCells(const Grid& grid, const Flat& p, const Flat& q, Visit visit) {
    const int c0 = grid.column(std::min(p.x, q.x));
    const int c1 = grid.column(std::max(p.x, q.x));
    const int r0 = grid.row(std::min(p.y, q.y));
    const int r1 = grid.row(std::max(p.y, q.y));
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) visit(r * grid.columns + c);
}

Grid gridOf(const Segments& a, const Segments& b) {
    Grid grid;
    double x0 = a.from[0].x, x1 = x0, y0 = a.from[0].y, y1 = y0, total = 0.0;
    auto take = [&](const Segments& s) {
        for (size_t i = 0; i < s.from.size(); ++i) {
            x0 = std::min(x0, s.from[i].x);
            x1 = std::max(x1, s.from[i].x);
            y0 = std::min(y0, s.from[i].y);
            y1 = std::max(y1, s.from[i].y);
            total += std::hypot(s.to[i].x - s.from[i].x, s.to[i].y - s.from[i].y);
        }
    };
    take(a);
    take(b);
    const double count = static_cast<double>(a.from.size() + b.from.size());
    const double w = x1 - x0, h = y1 - y0;
    // About one segment a cell, and a cell no shorter than a mean segment.
    double cell = std::max(std::sqrt(w * h / count), 2.0 * total / count);
    // Zero when all points fall on one spot in the picture; the divisions below need a positive
    // cell.
    if (!(cell > 0.0)) cell = 1.0;
    // Caps the grid at four cells a segment, so its memory stays in proportion to the input: 100
    // segments in all allow 400 cells.
    const double most = 4.0 * count;
    while ((w / cell + 1.0) * (h / cell + 1.0) > most) cell *= 1.5;
    grid.x0 = x0;
    grid.y0 = y0;
    grid.cell = cell;
    grid.columns = static_cast<int>(w / cell) + 1;
    grid.rows = static_cast<int>(h / cell) + 1;
    const size_t cells = static_cast<size_t>(grid.columns) * grid.rows;
    std::vector<std::uint32_t> counts(cells + 1, 0);
    // Each count goes one slot up, so that the running sum yields offsets: cells with 2, 0 and 3
    // items give 0, 2, 0, 3 and then 0, 2, 2, 5.
    for (size_t i = 0; i < b.from.size(); ++i) forCells(grid, b.from[i], b.to[i], [&](int k) { ++counts[k + 1]; });
    for (size_t k = 0; k < cells; ++k) counts[k + 1] += counts[k];
    // Copied before the fill below, which moves each counts[k] on as its write position.
    grid.start = counts;
    grid.items.resize(counts[cells]);
    for (size_t i = 0; i < b.from.size(); ++i)
        forCells(grid, b.from[i], b.to[i], [&](int k) { grid.items[counts[k]++] = static_cast<std::uint32_t>(i); });
    return grid;
}

struct Count {
    bool generic = true;
    long aOverB = 0;
    long bOverA = 0;
};

// Adds the crossing of segment p-q (of a) with r-s (of b), if any.
void addCrossing(const Flat& p, const Flat& q, const Flat& r, const Flat& s, double scale, Count& count) {
    const double ax = q.x - p.x, ay = q.y - p.y;
    const double bx = s.x - r.x, by = s.y - r.y;
    const double denom = cross2(ax, ay, bx, by);
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    const double wx = r.x - p.x, wy = r.y - p.y;
    constexpr double eps = 1e-9;
    if (std::fabs(denom) <= 1e-12 * la * lb) {
        // Parallel in the picture: a crossing only if they lie on one line.
        if (std::fabs(cross2(ax, ay, wx, wy)) <= eps * scale * la) count.generic = false;
        return;
    }
    // Solves p + u(q - p) = r + v(s - r). For p (0,0), q (2,0), r (1,-1), s (1,1) denom is 4 and u
    // = v = 2 / 4 = 0.5.
    const double u = cross2(wx, wy, bx, by) / denom;
    const double v = cross2(wx, wy, ax, ay) / denom;
    if (u < -eps || u > 1.0 + eps || v < -eps || v > 1.0 + eps) return;
    if (u < eps || u > 1.0 - eps || v < eps || v > 1.0 - eps) {
        count.generic = false;  // at a vertex: this projection cannot tell
        return;
    }
    const double za = p.z + u * (q.z - p.z);
    const double zb = r.z + v * (s.z - r.z);
    if (std::fabs(za - zb) <= eps * scale) {
        count.generic = false;  // the two strands meet
        return;
    }
    // The turn from a to b gives the sign for both tallies, whichever strand is over.
    const int sign = denom > 0.0 ? 1 : -1;
    if (za > zb) {
        count.aOverB += sign;
    } else {
        count.bOverA += sign;
    }
}

Count countCrossings(std::span<const Vec3> a, std::span<const Vec3> b, const Projection& project) {
    const Segments sa = closedSegments(a, project);
    const Segments sb = closedSegments(b, project);
    const Grid grid = gridOf(sa, sb);
    double scale = 0.0;
    for (const Flat& f : sa.from) scale = std::max({scale, std::fabs(f.x), std::fabs(f.y), std::fabs(f.z)});
    for (const Flat& f : sb.from) scale = std::max({scale, std::fabs(f.x), std::fabs(f.y), std::fabs(f.z)});
    if (!(scale > 0.0)) scale = 1.0;
    Count count;
    // The last a segment each b segment was tried with: a pair sharing
    // several cells is tried once.
    std::vector<std::uint32_t> tried(sb.from.size(), UINT32_MAX);
    for (size_t i = 0; i < sa.from.size() && count.generic; ++i) {
        const auto index = static_cast<std::uint32_t>(i);
        forCells(grid, sa.from[i], sa.to[i], [&](int k) {
            for (std::uint32_t m = grid.start[k]; m < grid.start[k + 1]; ++m) {
                const std::uint32_t j = grid.items[m];
                if (tried[j] == index) continue;
                tried[j] = index;
                addCrossing(sa.from[i], sa.to[i], sb.from[j], sb.to[j], scale, count);
            }
        });
    }
    return count;
}

}  // namespace

std::optional<int> linkingNumber(std::span<const Vec3> a, std::span<const Vec3> b) {
    if (a.size() < 2 || b.size() < 2) return std::nullopt;
    for (const auto& d : kDirections) {
        const Count count = countCrossings(a, b, projectionAlong({d[0], d[1], d[2]}));
        // Signed crossings of two closed plane curves sum to 0, so the tallies must be opposite,
        // as 1 and -1 for two simply linked rings; otherwise a crossing was missed or counted
        // wrongly.
        if (count.generic && count.aOverB == -count.bOverA) return static_cast<int>(count.aOverB);
    }
    return std::nullopt;
}

}  // namespace vx
