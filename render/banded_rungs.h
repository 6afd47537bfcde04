#pragma once

#include <cstdint>
#include <memory>

#include "platform/gdi/gdi_objects.h"
#include "platform/types.h"
#include "render/band_pool.h"
#include "render/frame_records.h"
#include "render/rung_cover.h"

namespace vx {

// What a banded frame works in, made once with its pool: each drawn rung's
// rows, and the work of each row.
// Left unset, so that a canvas that never draws a heavy frame never touches
// their pages.
struct BandScratch {
    struct Rows {
        int16 top, bottom;  // inclusive; top > bottom: not drawn
    };
    static constexpr int32 mostRows = 32768;
    std::unique_ptr<Rows[]> rows{new Rows[maxRungs]};
    std::unique_ptr<std::int64_t[]> work{new std::int64_t[mostRows + 1]};
};

// The sorted rungs drawn into `target` as drawSortedRungs hands them out,
// filled and outlined with a pen of `outlineStyle` in `outline`, with the
// surface's rows cut into one band for each of the pool's threads, the
// bands balanced by the rows' work (each rung's width on the rows it
// covers, and a share for the rung itself). Every band draws every rung that reaches it, in the sorted order
// and clipped to its rows, so the pixels are those of one thread drawing
// them all. A rung whose position is marked in `marks` (when given) is
// filled in inflectionFill. Answers the box of what was drawn, as DrawnExtent would.
// With `cover` (a lane for each band), each band draws its rungs with
// drawRungsFarthestFirst, or drawRungsNearestFirst when `nearestFirst`.
Rect drawSortedRungsInBands(const FrameRecords& records, int rungs, const std::uint8_t* marks,
                            const SurfaceView& target, PenStyle outlineStyle, ColorRef outline, BandPool& pool, BandScratch& scratch,
                            const CoverScratch* cover = nullptr, bool nearestFirst = false);

}  // namespace vx
