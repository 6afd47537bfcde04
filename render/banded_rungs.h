#pragma once

#include <cstdint>
#include <memory>

#include "platform/gdi/gdi_objects.h"
#include "platform/types.h"
#include "render/band_pool.h"
#include "render/drawn_extent.h"
#include "render/frame_records.h"
#include "render/rung_work.h"

namespace vx {

// What a frame on several threads works in, made once with its pool for a
// surface of width x height: the depth sort's spare entries, each sorted
// rung's rows and estimated work, each part's tables of the rows' work, and
// with `layers` one layer of the surface's size for every thread but the
// first (for a frame split by depth; without them every frame is split into
// bands of rows). Left unset, so that a canvas that never draws a heavy
// frame never touches their pages. When memory is short the arrays are
// missing and complete() is false.
struct BandScratch {
    using Rows = RungRows;
    BandScratch(int threads, int32 width, int32 height, bool layers = true);
    bool complete() const { return spare && rows && work && ranks && rowTables && (layers || !withLayers); }
    // Whether a surface of this size can be drawn with this scratch.
    bool fits(int32 surfaceWidth, int32 surfaceHeight) const {
        return complete() && surfaceWidth <= width && surfaceHeight <= height;
    }

    int threads;
    int32 width, height;
    bool withLayers;
    std::unique_ptr<FrameRung[]> spare;
    std::unique_ptr<Rows[]> rows;
    std::unique_ptr<std::uint32_t[]> work;       // each sorted rung's, in workUnit
    std::unique_ptr<int32[]> ranks;              // each position's place in the sorted order, when drawable
    std::unique_ptr<std::int64_t[]> rowTables;   // per part: work spread on rows, rungs starting, rungs ending
    std::unique_ptr<ColorRef[]> layers;          // threads - 1 surfaces
    // What the runs of depth of the last frames split that way took against
    // their estimates, each as a share of the runs' mean (for how many runs
    // in `measuredRuns`, 0 before any): the estimate misjudges some kinds
    // of rung, and the depth order changes little from frame to frame, so
    // the next frame's runs are cut by it.
    int measuredRuns = 0;
    double runPace[64] = {};
};

// How the last frame on threads was shared out, for the caller's choices
// and for tests.
struct BandedFrame {
    DrawnExtent extent;        // of every rung drawn, as drawSortedRungs's caller gathers it
    Rect drawn;                // that box cut to the target
    std::int64_t work = 0;     // the estimated work of drawing it on one thread, in workUnit
    bool byDepth = false;      // split by depth into layers (and maybe into bands of rows too)
};

// How a frame on threads is split: as the estimate finds quicker, or (for
// tests) always one way.
enum class BandSplit : uint8 { ByEstimate, ByRows, ByDepth, ByDepthAndRows };

// The sorted rungs drawn into `target` as drawSortedRungs hands them out,
// filled and outlined with a pen of `outlineStyle` in `outline`, on the
// pool's threads. Each rung's work is estimated (its rows, its area, its
// outline and a share for the rung itself), then the frame cut into tiles,
// which the threads take one after another: the sorted rungs cut into runs
// of depth, the surface's rows into bands, each tile drawing every rung of
// its run that reaches its band, in the sorted order and clipped to the
// band; the farthest run draws into the surface, each nearer one into a
// layer of its own, and the layers are then laid over the surface in depth
// order. A line two rungs share is drawn by the later of them in the whole
// frame's order alone: in the same tile, or in a nearer run's layer over
// the same band's rows, it draws every pixel of that line in the same pen. The estimate chooses among bands alone (for work spread over the
// rows), a run a thread (for work in a few rows, as the Vortex's) and two
// runs in bands. Whichever, the pixels are those of one thread drawing them
// all. A rung whose position is marked in `marks` (when given) is filled in
// inflectionFill. The box `stale` of the target is first cleared to
// `background`, a share of its rows by each thread, as if before the call.
// The target is at most the scratch's size.
BandedFrame drawSortedRungsInBands(const FrameRecords& records, int rungs, const std::uint8_t* marks,
                                   const SurfaceView& target, const Rect& stale, ColorRef background,
                                   PenStyle outlineStyle, ColorRef outline, BandPool& pool, BandScratch& scratch,
                                   BandSplit split = BandSplit::ByEstimate);

}  // namespace vx
