#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/gdi/raster.h"

// One-pixel lines between integer points, clipped to the view by working
// out which steps of the line fall on it, then walking only those.
namespace vx::gdi {

namespace {

// Steps i in [0, run] of a line whose minor offset is f(i) = floor((2 i rise + run) / 2 run),
// i.e. i rise / run rounded half up (0 <= rise <= run, run > 0).
struct Steps {
    long long first = 0;
    long long last = -1;
};

// Narrows `steps` to those with lo <= f(i) <= hi.
void keepMinorWithin(Steps& steps, long long rise, long long run, long long lo, long long hi) {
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
void walk(ColorRef* pixels, std::ptrdiff_t origin, long long first, long long last, long long rise,
          long long run, std::ptrdiff_t major, std::ptrdiff_t minor, ColorRef color) {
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
        pixels[at + static_cast<std::ptrdiff_t>(acc >> fraction) * minor] = color;
        at += major;
        acc += slope;
    }
}

}  // namespace

void drawSegment(const SurfaceView& target, Point16 p, Point16 q, ColorRef color) {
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
        if (x0 >= 0 && y0 >= t && x0 < w && y0 < h) target.pixels[static_cast<size_t>(y0) * w + x0] = color;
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

    Steps steps{0, run};
    const bool inside = std::min(x0, int32{q.x}) >= 0 && std::min(y0, int32{q.y}) >= t &&
                        std::max(x0, int32{q.x}) < w && std::max(y0, int32{q.y}) < h;
    if (!inside) {
        steps.first = std::max(steps.first, static_cast<long long>(majorLow) - m0);
        steps.last = std::min(steps.last, static_cast<long long>(majorLimit - 1 - m0));
        // minorLow <= n0 + sign f(i) <= minorLimit - 1
        if (sign > 0) {
            keepMinorWithin(steps, rise, run, minorLow - n0, minorLimit - 1 - n0);
        } else {
            keepMinorWithin(steps, rise, run, n0 - (minorLimit - 1), n0 - minorLow);
        }
        if (steps.first > steps.last) return;
    } else if (run == 1) {
        // One step: the two end points are the line.
        target.pixels[static_cast<size_t>(y0) * w + x0] = color;
        target.pixels[static_cast<size_t>(q.y) * w + q.x] = color;
        return;
    }
    const std::ptrdiff_t rowStride = w;
    const std::ptrdiff_t major = xMajor ? 1 : rowStride;
    const std::ptrdiff_t minor = (xMajor ? rowStride : 1) * sign;
    const std::ptrdiff_t origin = static_cast<std::ptrdiff_t>(y0) * rowStride + x0;
    walk(target.pixels, origin, steps.first, steps.last, rise, run, major, minor, color);
}

}  // namespace vx::gdi
