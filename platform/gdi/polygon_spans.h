#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/gdi/raster.h"

// The rows of a polygon's fill (polygon.cpp states which pixels it covers),
// handed span by span to a sink, so that every drawing of a fill, whatever
// it does with the pixels, covers the same ones. The sink is called as
// sink(row, y, from, to) for each span [from, to) of row y, 0 <= from < to
// <= the target's width, row pointing at the target's pixel (0, y); spans
// of a row come left to right, rows top to bottom.
//
// Scanline fill for small polygons: each sloped edge walks its crossing
// boundary E = ceil(X - 0.5) down the rows with an exact integer step, so
// the rows cost no division and the spans are filled a row at a time.
namespace vx::gdi::spans {

// Left uninitialised on purpose: the table lives on the stack of every call.
struct Edge {
    int32 top;       // first row crossed
    int32 bottom;    // one past the last row crossed
    int32 boundary;  // E on the current row
    int32 rest;      // the fraction behind E, in (-den, 0]
    int32 stepWhole;
    int32 stepRest;  // in [0, den)
    int32 den;

    void advance() {
        // Without a branch: the carry follows the slope, which no predictor guesses.
        rest += stepRest;
        const int32 carry = rest > 0 ? 1 : 0;
        boundary += stepWhole + carry;
        rest -= den & -carry;
    }
};

// An edge as given, turned to run downward.
struct Segment {
    int32 x0, y0, x1, y1;
};

// The edge placed on row `first`. On row y it crosses the centre line at
// X = x0 + (2(y - y0) + 1) dx / 2dy, so E - x0 = ceil(N / 2dy) with
// N = (2(y - y0) + 1) dx - dy, and N grows by 2dx from one row to the next.
inline Edge makeEdge(const Segment& g, int32 first) {
    const int32 dx = g.x1 - g.x0;
    const int32 dy = g.y1 - g.y0;
    const int32 den = 2 * dy;
    Edge e;
    e.top = first;
    e.bottom = g.y1;
    e.den = den;
    if (first == g.y0 && dx > -dy && dx < dy) {
        // A steep edge from its own first row: -2dy < N < 0 and |2dx| < 2dy,
        // so the whole parts are known without dividing.
        e.boundary = g.x0;
        e.rest = dx - dy;
        e.stepWhole = dx < 0 ? -1 : 0;
        e.stepRest = 2 * dx - e.stepWhole * den;
        return e;
    }
    const long long n = (2 * (static_cast<long long>(first) - g.y0) + 1) * dx - dy;
    const long long c = ceilDiv(n, den);
    const long long stepWhole = floorDiv(2 * static_cast<long long>(dx), den);
    e.boundary = static_cast<int32>(g.x0 + c);
    e.rest = static_cast<int32>(n - c * den);
    e.stepWhole = static_cast<int32>(stepWhole);
    e.stepRest = static_cast<int32>(2 * dx - stepWhole * den);
    return e;
}

// An edge's crossings from one row on as a 24.40 fixed-point number that
// grows by the same step every row, so that a long run of rows waits on
// nothing but an add. From the edge on its row, E = E0 + k w + floor((c + k s)
// / den) on row k after it, with w = stepWhole, s = stepRest and c = rest +
// den - 1 in [0, den): the start and the step take the fractions
// floor(c 2^40 / den) and floor(s 2^40 / den), each less than a unit below
// the true one, and 2^17 units are added. For k < 2^16 the number then lies
// in (t, t + 2^-23] with t the true value, while den < 2^17 puts a t that is
// not whole at least 2^-17 below the next whole number: its floor is E.
struct Stride {
    long long at;
    long long step;
};

constexpr int strideFraction = 40;

inline Stride strideOf(const Edge& e) {
    constexpr long long bias = 1LL << 17;
    const auto fraction = [&e](int32 part) {
        return static_cast<long long>((static_cast<std::uint64_t>(part) << strideFraction) /
                                      static_cast<std::uint64_t>(e.den));
    };
    return Stride{static_cast<long long>(e.boundary) * (1LL << strideFraction) + fraction(e.rest + e.den - 1) + bias,
                  static_cast<long long>(e.stepWhole) * (1LL << strideFraction) + fraction(e.stepRest)};
}

inline int32 crossingOf(long long at) { return static_cast<int32>(at >> strideFraction); }

// Runs of at least this many rows between edge ends go by in fixed point:
// its start costs two divisions an edge, each row then a carry fewer.
constexpr int32 strideRows = 24;

// The general case: any polygon, every row's crossings sorted.
template <typename Sink>
void anyPolygon(const SurfaceView& target, const Segment* segments, int segmentCount, Sink& sink) {
    Edge edges[maxPolygonPoints];
    int edgeCount = 0;
    int32 rowFrom = target.height;
    int32 rowTo = 0;
    for (int i = 0; i < segmentCount; ++i) {
        const Segment& g = segments[i];
        const int32 first = std::max(g.y0, target.top);
        const int32 last = std::min(g.y1, target.height);  // exclusive
        if (first >= last) continue;
        edges[edgeCount++] = makeEdge(g, first);
        rowFrom = std::min(rowFrom, first);
        rowTo = std::max(rowTo, last);
    }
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
            if (from < to) sink(row, y, from, to);
        }
    }
}

// The common case: every row crosses exactly two edges, one from each of the
// two chains that run from the top vertex down to the bottom one (convex
// polygons, and bow-ties whose chains cross, are of this kind). No sorting:
// the span lies between the two crossings, whichever is left. The chains
// are walked in place: from `start` forward round the edges for one, and
// backward for the other.
template <typename Sink>
void twoChainPolygon(const SurfaceView& target, const Segment* segments, int n, int start, Sink& sink) {
    const int32 top = segments[start].y0;
    int32 bottom = top;
    for (int k = 0; k < n; ++k) bottom = std::max(bottom, segments[k].y1);
    const int32 rowFrom = std::max(top, target.top);
    const int32 rowTo = std::min(bottom, target.height);
    if (rowFrom >= rowTo) return;
    int a = start;
    int b = start == 0 ? n - 1 : start - 1;
    while (segments[a].y1 <= rowFrom) a = a + 1 == n ? 0 : a + 1;
    while (segments[b].y1 <= rowFrom) b = b == 0 ? n - 1 : b - 1;
    Edge ea = makeEdge(segments[a], rowFrom);
    Edge eb = makeEdge(segments[b], rowFrom);
    const int32 width = target.width;
    ColorRef* row = target.pixels + static_cast<size_t>(rowFrom) * static_cast<size_t>(width);
    int32 y = rowFrom;
    for (;;) {
        // The rows until either edge ends, with both edges in locals: the
        // loop over them tests nothing but its end and the span.
        const int32 end = std::min({ea.bottom, eb.bottom, rowTo});
        if (end - y >= strideRows) {
            const Stride left = strideOf(ea);
            const Stride right = strideOf(eb);
            long long atLeft = left.at;
            long long atRight = right.at;
            for (; y < end; ++y, row += width) {
                const int32 l = crossingOf(atLeft);
                const int32 r = crossingOf(atRight);
                const int32 from = std::max(std::min(l, r), int32{0});
                const int32 to = std::min(std::max(l, r), width);
                if (from < to) sink(row, y, from, to);
                atLeft += left.step;
                atRight += right.step;
            }
            if (y >= rowTo) return;
            // The edge that goes on, exactly on this row.
            if (y < ea.bottom) ea = makeEdge(segments[a], y);
            if (y < eb.bottom) eb = makeEdge(segments[b], y);
        } else {
            Edge left = ea;
            Edge right = eb;
            for (; y < end; ++y, row += width) {
                const int32 from = std::max(std::min(left.boundary, right.boundary), int32{0});
                const int32 to = std::min(std::max(left.boundary, right.boundary), width);
                if (from < to) sink(row, y, from, to);
                left.advance();
                right.advance();
            }
            if (y >= rowTo) return;
            ea = left;
            eb = right;
        }
        // Every edge spans at least one row, so one step along a chain is enough.
        if (y >= ea.bottom) {
            a = a + 1 == n ? 0 : a + 1;
            ea = makeEdge(segments[a], y);
        }
        if (y >= eb.bottom) {
            b = b == 0 ? n - 1 : b - 1;
            eb = makeEdge(segments[b], y);
        }
    }
}

// Every span of the polygon's fill on the target's rows [top, height).
template <typename Sink>
void polygonSpans(const SurfaceView& target, const Point16* points, int count, Sink& sink) {
    // The sloped edges in their order round the polygon, each turned to run
    // downward, and whether it was given going down.
    Segment segments[maxPolygonPoints];
    bool down[maxPolygonPoints];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const Point16 p = points[i];
        const Point16 q = points[i + 1 < count ? i + 1 : 0];
        if (p.y == q.y) continue;  // a horizontal edge crosses no centre line
        const bool goesDown = p.y < q.y;
        down[n] = goesDown;
        segments[n] = goesDown ? Segment{p.x, p.y, q.x, q.y} : Segment{q.x, q.y, p.x, p.y};
        ++n;
    }
    if (n < 2) return;

    // Two chains when the direction turns exactly twice round the polygon;
    // the left one starts where it turns downward.
    int turns = 0;
    int start = 0;
    bool previous = down[n - 1];
    for (int k = 0; k < n; ++k) {
        const bool turn = down[k] != previous;
        turns += turn ? 1 : 0;
        start = turn && down[k] ? k : start;
        previous = down[k];
    }
    // A segment there and back (a rung whose two samples project to the
    // same pixels, common on long fine ribbons) crosses every row twice at
    // the same place and so fills nothing: no row need be walked.
    if (n == 2 && segments[0].x0 == segments[1].x0 && segments[0].y0 == segments[1].y0 &&
        segments[0].x1 == segments[1].x1 && segments[0].y1 == segments[1].y1) {
        return;
    }
    if (turns == 2) {
        twoChainPolygon(target, segments, n, start, sink);
    } else {
        anyPolygon(target, segments, n, sink);
    }
}

}  // namespace vx::gdi::spans
