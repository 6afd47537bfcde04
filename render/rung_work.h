#pragma once

#include <cstdint>

#include "platform/types.h"
#include "render/frame_arrangement.h"

// What drawing a rung is estimated to cost, and bands of rows cut by that
// work, for sharing a frame among threads.
namespace vx {

// The estimated work's unit, in seconds of one current core.
inline constexpr double workUnit = 1.0 / 16.0 * 1e-9;

// The estimate's weights, in workUnit (a sixteenth of a nanosecond of one
// core), from timing the heavy ribbons' frames: a rung's own cost (its edges
// set up, its outline clipped), one within a 2 x 2 block, each row it
// spans, each pixel it fills and each pixel of its outline; and for a frame
// split by depth each layer pixel cleared, and laid over the surface.
namespace estimate {
inline constexpr std::int64_t perRung = 2640;
inline constexpr std::int64_t perSmallRung = 160;
inline constexpr std::int64_t perRow = 36;
inline constexpr std::int64_t perFilledPixel = 7;
inline constexpr std::int64_t perOutlinePixel = 18;
inline constexpr std::int64_t perLayerPixel = 3;
inline constexpr std::int64_t perLaidPixel = 14;
}  // namespace estimate

// A rung's rows on a surface, inclusive; top > bottom: not drawn.
struct RungRows {
    int16 top, bottom;
};

// The rung's rows on the surface and its estimated work; with `fixedWork`
// the part of it paid in every band the rung reaches.
struct RungEstimate {
    RungRows rows;
    std::int64_t work;
    std::int64_t fixedWork;
};

// The rung's rows on a surface of width x height and its estimated work,
// outlined or not.
RungEstimate estimateRung(const RungCorners& corners, int32 width, int32 height, bool outlined);

// The most bands of rows cutRows cuts.
inline constexpr int mostBands = 256;

// The work of band [a, b) of rows: the work spread on its rows, and the
// fixed work of every rung that reaches it.
struct RowWork {
    const std::int64_t* spread;        // spread[y]: the work on rows before y
    const std::int64_t* startsBefore;  // rungs whose top is before y
    const std::int64_t* endsBefore;    // rungs whose bottom is before y

    std::int64_t of(int32 a, int32 b) const {
        return spread[b] - spread[a] + estimate::perRung * (startsBefore[b] - endsBefore[a]);
    }
};

// Bands cut so that the most work any has is least: the least bound for
// which bands taken greedily up to it cover the rows. Writes bands + 1 cuts
// (bands <= mostBands) and answers that work.
std::int64_t cutRows(const RowWork& w, int32 height, int bands, int32* cuts);

}  // namespace vx
