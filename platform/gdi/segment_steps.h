#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/gdi/raster.h"

// The pixels of a one-pixel line between integer points (polygon.cpp
// states which), clipped to the view by working out which steps of the line
// fall on it, then walking only those, each handed to a sink: every drawing
// of a line, whatever it does with the pixels, covers the same ones.
//
// The sink is told where the walk starts, sink.start(x0, y0, xMajor, sign):
// step i of the walk is then the pixel (x0 + i, y0 + sign f) when xMajor,
// (x0 + sign f, y0 + i) when not. Each step on the view comes as
// sink.put(at, i, f), `at` the pixel's place in the view's pixels.
namespace vx::gdi::steps {

// Steps i in [0, run] of a line whose minor offset is f(i) = floor((2 i rise + run) / 2 run),
// i.e. i rise / run rounded half up (0 <= rise <= run, run > 0).
struct Steps {
    long long first = 0;
    long long last = -1;
};

// Narrows `steps` to those with lo <= f(i) <= hi.
inline void keepMinorWithin(Steps& steps, long long rise, long long run, long long lo, long long hi) {
    if (rise == 0) {
        if (lo > 0 || hi < 0) steps.last = steps.first - 1;
        return;
    }
    // f(i) >= lo  <=>  i >= ceil((2 lo - 1) run / 2 rise)
    // f(i) <= hi  <=>  i <  (2 hi + 1) run / 2 rise
    steps.first = std::max(steps.first, ceilDiv((2 * lo - 1) * run, 2 * rise));
    steps.last = std::min(steps.last, ceilDiv((2 * hi + 1) * run, 2 * rise) - 1);
}

// Walks steps [first, last]: `major` pixels apart along the line, `minor`
// apart for each unit of the minor offset f(i).
//
// f(i) is read off a 24.40 fixed-point accumulator instead of an error
// term, so that no step waits on the one before: with K the slope
// rise / run scaled by 2^40 (within a unit or two, from one division in
// double precision) and the start bias 2^39 + 2 run, the accumulator at
// step i lies in [t, t + 3 run 2^-40) with t = i rise / run + 1/2 the value
// to be floored. That interval is narrower than 2^-22, while a t that is
// not a whole number lies at least 1 / 2 run >= 2^-17 below the next one,
// so the floor is f(i) exactly.
template <typename Sink>
[[gnu::always_inline]] inline void walk(Sink& sink, std::ptrdiff_t origin, long long first, long long last,
                                        long long rise, long long run, std::ptrdiff_t major, std::ptrdiff_t minor) {
    constexpr int fraction = 40;
    // Level and diagonal lines, common among short edges, need no division.
    const std::uint64_t slope =
        rise == 0     ? 0
        : rise == run ? std::uint64_t{1} << fraction
                      : static_cast<std::uint64_t>(static_cast<double>(rise) * 1099511627776.0 /
                                                   static_cast<double>(run));
    std::uint64_t acc = (std::uint64_t{1} << (fraction - 1)) + 2 * static_cast<std::uint64_t>(run) +
                        static_cast<std::uint64_t>(first) * slope;
    std::ptrdiff_t at = origin + first * major;
    for (long long i = first; i <= last; ++i) {
        const std::ptrdiff_t f = static_cast<std::ptrdiff_t>(acc >> fraction);
        sink.put(at + f * minor, i, f);
        at += major;
        acc += slope;
    }
}

// Every pixel of the line from p to q, both end points included, on the
// view's rows [top, height).
template <typename Sink>
void segmentSteps(const SurfaceView& target, Point16 p, Point16 q, Sink& sink) {
    const int32 w = target.width;
    const int32 h = target.height;
    const int32 t = target.top;
    int32 dx = int32{q.x} - p.x;
    int32 dy = int32{q.y} - p.y;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    // Walk from the end with the smaller major coordinate, so the pixels do
    // not depend on the direction the line is given in.
    if ((xMajor && dx < 0) || (!xMajor && dy < 0)) {
        std::swap(p, q);
        dx = -dx;
        dy = -dy;
    }
    const int32 x0 = p.x;
    const int32 y0 = p.y;
    if (dx == 0 && dy == 0) {
        if (x0 >= 0 && y0 >= t && x0 < w && y0 < h) {
            sink.start(x0, y0, true, 1);
            sink.put(static_cast<std::ptrdiff_t>(y0) * w + x0, 0, 0);
        }
        return;
    }
    // Along the major axis: coordinate m0 + i, i in [0, run]; across it:
    // n0 + sign * f(i).
    const long long run = xMajor ? dx : dy;
    const int32 across = xMajor ? dy : dx;
    const long long rise = across < 0 ? -across : across;
    const int32 sign = across < 0 ? -1 : 1;
    const int32 m0 = xMajor ? x0 : y0;
    const int32 n0 = xMajor ? y0 : x0;
    const int32 majorLow = xMajor ? 0 : t;
    const int32 minorLow = xMajor ? t : 0;
    const int32 majorLimit = xMajor ? w : h;
    const int32 minorLimit = xMajor ? h : w;

    Steps range{0, run};
    const bool inside = std::min(x0, int32{q.x}) >= 0 && std::min(y0, int32{q.y}) >= t &&
                        std::max(x0, int32{q.x}) < w && std::max(y0, int32{q.y}) < h;
    sink.start(x0, y0, xMajor, sign);
    if (!inside) {
        range.first = std::max(range.first, static_cast<long long>(majorLow) - m0);
        range.last = std::min(range.last, static_cast<long long>(majorLimit - 1 - m0));
        // minorLow <= n0 + sign f(i) <= minorLimit - 1
        if (sign > 0) {
            keepMinorWithin(range, rise, run, minorLow - n0, minorLimit - 1 - n0);
        } else {
            keepMinorWithin(range, rise, run, n0 - (minorLimit - 1), n0 - minorLow);
        }
        if (range.first > range.last) return;
    } else if (run == 1) {
        // One step: the two end points are the line.
        sink.put(static_cast<std::ptrdiff_t>(y0) * w + x0, 0, 0);
        sink.put(static_cast<std::ptrdiff_t>(q.y) * w + q.x, 1, static_cast<std::ptrdiff_t>(rise));
        return;
    }
    const std::ptrdiff_t rowStride = w;
    const std::ptrdiff_t major = xMajor ? 1 : rowStride;
    const std::ptrdiff_t minor = (xMajor ? rowStride : 1) * sign;
    const std::ptrdiff_t origin = static_cast<std::ptrdiff_t>(y0) * rowStride + x0;
    walk(sink, origin, range.first, range.last, rise, run, major, minor);
}

}  // namespace vx::gdi::steps
