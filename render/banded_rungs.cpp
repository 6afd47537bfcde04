#include "render/banded_rungs.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <new>

#include "curve/ribbon.h"
#include "platform/gdi/fast_quadrilateral.h"
#include "platform/simd.h"
#include "render/drawn_extent.h"
#include "render/frame_arrangement.h"
#include "render/own_records.h"
#include "render/rung_cover.h"
#include "render/rung_work.h"

#if VX_SSE2
#include <emmintrin.h>
#endif

namespace vx {

namespace {

constexpr int maxThreads = 64;
static_assert(sizeof(BandScratch::runPace) / sizeof(double) == maxThreads, "a pace for every run");
// How far one frame's measured pace moves a run's pace: one frame slowed
// by other work on the cores moves it little.
constexpr double paceWeight = 0.25;
// A run's pace stays within these shares of the mean.
constexpr double slowestPace = 2.0;
constexpr double quickestPace = 0.5;
// Pieces a thread takes of the estimate, of the bands of rows and of laying
// the layers over: a few, so that a thread slow to start leaves its share
// to the others. A frame split by depth has one run a thread.
constexpr int piecesPerThread = 4;
constexpr int maxPieces = maxThreads * piecesPerThread;
static_assert(maxPieces <= mostBands, "every band of rows a piece can be cut");

// A layer's pixel that no rung of its run has drawn: no colour the ramps,
// the pen or the inflections' fill make has its top byte set.
constexpr ColorRef unpainted = 0xFFFFFFFFu;

struct FrameJob {
    const FrameRecords* records;
    int rungs;
    const std::uint8_t* marks;
    SurfaceView target;
    Rect stale;  // cleared to the background before anything is drawn
    ColorRef background;
    PenStyle outlineStyle;
    ColorRef outline;
    BandScratch* scratch;
    int threads;
    int pieces;  // of the estimate and of laying the layers over
    // Estimating: each piece's extent and work.
    DrawnExtent extent[maxPieces];
    std::int64_t work[maxPieces];
    // Drawing: `runs` runs of the sorted rungs by `bands` bands of rows,
    // one tile each; run k is sorted rungs [runCuts[k], runCuts[k + 1]),
    // band k is rows [cuts[k], cuts[k + 1]).
    Rect drawn;
    int runs;
    int bands;
    int32 runCuts[maxThreads + 1];
    int32 cuts[maxPieces + 1];
    // Each tile's time on its thread, in seconds (no split has more tiles
    // than pieces).
    double tileSeconds[maxPieces];
};

std::int64_t* tableOf(const FrameJob& job, int piece) {
    return job.scratch->rowTables.get() + static_cast<std::ptrdiff_t>(piece) * 3 * (job.scratch->height + 1);
}

int32 shareBound(int32 n, int part, int parts) {
    return static_cast<int32>(static_cast<std::int64_t>(n) * part / parts);
}

// Each piece clears a share of the stale box's rows, and estimates a share
// of the sorted rungs: their rows and work, and
// in its own tables the work spread over the rows (as differences), and
// how many rungs start and end on each row.
void estimateShare(void* context, int piece) {
    FrameJob& job = *static_cast<FrameJob*>(context);
    BandScratch& scratch = *job.scratch;
    const int32 height = job.target.height;
    const Rect& stale = job.stale;
    if (stale.left < stale.right) {
        const int32 from = stale.top + shareBound(stale.bottom - stale.top, piece, job.pieces);
        const int32 to = stale.top + shareBound(stale.bottom - stale.top, piece + 1, job.pieces);
        const std::size_t stride = static_cast<std::size_t>(job.target.width);
        if (stale.left == 0 && stale.right == job.target.width) {
            // Whole rows: one run of memory.
            std::fill(job.target.pixels + static_cast<std::size_t>(from) * stride,
                      job.target.pixels + static_cast<std::size_t>(to) * stride, job.background);
        } else {
            for (int32 y = from; y < to; ++y) {
                ColorRef* row = job.target.pixels + static_cast<std::size_t>(y) * stride;
                std::fill(row + stale.left, row + stale.right, job.background);
            }
        }
    }
    std::int64_t* spread = tableOf(job, piece);
    std::int64_t* starts = spread + (scratch.height + 1);
    std::int64_t* ends = starts + (scratch.height + 1);
    std::fill(spread, spread + 3 * (scratch.height + 1), std::int64_t{0});
    const bool outlined = job.outlineStyle != PenStyle::Null;
    const FrameRecords& records = *job.records;
    DrawnExtent extent;
    std::int64_t total = 0;
    const int32 to = shareBound(job.rungs, piece + 1, job.pieces);
    for (int32 k = shareBound(job.rungs, piece, job.pieces); k < to; ++k) {
        const FrameRung& rung = records.rungs[k];
        const SampleProjection& here = records.samples[rung.position];
        const SampleProjection& next = records.samples[rung.position + 1];
        if ((here.rejected | next.rejected) != 0 || (here.onWindow | next.onWindow) == 0) {
            scratch.rows[k] = BandScratch::Rows{1, 0};
            scratch.work[k] = 0;
            continue;
        }
        scratch.ranks[rung.position] = k;
        const RungCorners corners = rungCorners(here, next);
        extent.add(corners.corner);
        const RungEstimate e = estimateRung(corners, job.target.width, height, outlined);
        scratch.rows[k] = e.rows;
        scratch.work[k] = static_cast<std::uint32_t>(e.work);
        total += e.work;
        if (e.rows.top > e.rows.bottom) continue;
        const std::int64_t perRowShare = (e.work - e.fixedWork) / (e.rows.bottom - e.rows.top + 1);
        spread[e.rows.top] += perRowShare;
        spread[e.rows.bottom + 1] -= perRowShare;
        if (e.fixedWork != 0) {
            ++starts[e.rows.top];
            ++ends[e.rows.bottom];
        }
    }
    job.extent[piece] = extent;
    job.work[piece] = total;
}

ColorRef* layerOf(const FrameJob& job, int run) {
    const std::size_t size = static_cast<std::size_t>(job.scratch->width) * static_cast<std::size_t>(job.scratch->height);
    return job.scratch->layers.get() + static_cast<std::size_t>(run - 1) * size;
}

// One tile of the frame: a band of rows of one run of the sorted rungs,
// every rung of the run that reaches the band, clipped to it. The farthest
// run draws into the surface itself, every other into its layer, cleared
// first where the frame draws.
void drawTileUntimed(const FrameJob& job, int tile);

void drawTile(void* context, int tile) {
    FrameJob& job = *static_cast<FrameJob*>(context);
    const auto start = std::chrono::steady_clock::now();
    drawTileUntimed(job, tile);
    job.tileSeconds[tile] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void drawTileUntimed(const FrameJob& job, int tile) {
    const int run = tile / job.bands;
    const int band = tile % job.bands;
    const int32 top = job.cuts[band];
    const int32 end = job.cuts[band + 1];
    if (top >= end) return;
    SurfaceView view = job.target;
    view.top = top;
    view.height = end;
    if (run > 0) {
        view.pixels = layerOf(job, run);
        const Rect& d = job.drawn;
        for (int32 y = std::max(d.top, top); y < std::min(d.bottom, end); ++y) {
            ColorRef* row = view.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(view.width);
            std::fill(row + d.left, row + d.right, unpainted);
        }
    }
    OwnRecords own(job.outlineStyle, job.outline & 0x00FFFFFFu);
    const BandScratch::Rows* rows = job.scratch->rows.get();
    const int32* ranks = job.scratch->ranks.get();
    const FrameRecords& records = *job.records;
    const SampleProjection* samples = records.samples;
    for (int k = job.runCuts[run]; k < job.runCuts[run + 1]; ++k) {
        const BandScratch::Rows r = rows[k];
        if (r.top > r.bottom || r.bottom < top || r.top >= end) continue;
        const FrameRung& rung = records.rungs[k];
        const int32 j = rung.position;
        const RungCorners corners = rungCorners(samples[j], samples[j + 1]);
        const bool marked = job.marks != nullptr && job.marks[j] != 0;
        own.brush.color = (marked ? inflectionFill : rung.fill) & 0x00FFFFFFu;
        if (gdi::fast::drawSmallQuadrilateralOn(view, own.dc, corners.corner)) continue;
        // A neighbour later in the frame's order redraws the line it shares
        // with this rung on these rows: later in this tile, or in a nearer
        // run's layer laid over this one. One with no pixel on these rows
        // has none of that line here either.
        const bool leaveFirst = j > 0 && cover::drawable(samples[j - 1], samples[j]) && ranks[j - 1] > k;
        const bool leaveThird = j + 1 < job.rungs && cover::drawable(samples[j + 1], samples[j + 2]) && ranks[j + 1] > k;
        gdi::fast::drawLargeQuadrilateralLeaving(view, own.dc, corners.corner, leaveFirst, leaveThird);
    }
}

// The layers laid over the surface in depth order, each piece a share of
// the drawn box's rows.
void layRows(void* context, int piece) {
    const FrameJob& job = *static_cast<const FrameJob*>(context);
    const Rect& d = job.drawn;
    const int32 from = d.top + shareBound(d.bottom - d.top, piece, job.pieces);
    const int32 to = d.top + shareBound(d.bottom - d.top, piece + 1, job.pieces);
    const std::size_t stride = static_cast<std::size_t>(job.target.width);
    for (int32 y = from; y < to; ++y) {
        const std::size_t rowStart = static_cast<std::size_t>(y) * stride;
        ColorRef* out = job.target.pixels + rowStart;
        for (int layer = 1; layer < job.runs; ++layer) {
            const ColorRef* in = layerOf(job, layer) + rowStart;
            int32 x = d.left;
#if VX_SSE2
            const __m128i none = _mm_set1_epi32(static_cast<int>(unpainted));
            for (; x + 4 <= d.right; x += 4) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
                const __m128i kept = _mm_cmpeq_epi32(v, none);
                const __m128i was = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                                 _mm_or_si128(_mm_and_si128(kept, was), _mm_andnot_si128(kept, v)));
            }
#endif
            for (; x < d.right; ++x) {
                if (in[x] != unpainted) out[x] = in[x];
            }
        }
    }
}

}  // namespace

BandScratch::BandScratch(int threadCount, int32 surfaceWidth, int32 surfaceHeight, bool layered)
    : threads(std::clamp(threadCount, 1, maxThreads)),
      width(std::max<int32>(surfaceWidth, 1)),
      height(std::max<int32>(surfaceHeight, 1)),
      withLayers(layered && threads > 1),
      spare(new (std::nothrow) FrameRung[maxRungs]),
      rows(new (std::nothrow) Rows[maxRungs]),
      work(new (std::nothrow) std::uint32_t[maxRungs]),
      ranks(new (std::nothrow) int32[maxRungs + 1]),
      rowTables(new (std::nothrow) std::int64_t[static_cast<std::size_t>(threads * piecesPerThread) * 3 *
                                                static_cast<std::size_t>(height + 1)]) {
    if (withLayers) {
        layers.reset(new (std::nothrow) ColorRef[static_cast<std::size_t>(threads - 1) *
                                                 static_cast<std::size_t>(width) * static_cast<std::size_t>(height)]);
    }
}

BandedFrame drawSortedRungsInBands(const FrameRecords& records, int rungs, const std::uint8_t* marks,
                                   const SurfaceView& target, const Rect& stale, ColorRef background,
                                   PenStyle outlineStyle, ColorRef outline, BandPool& pool,
                                   BandScratch& scratch, BandSplit split) {
    FrameJob job{};
    job.records = &records;
    job.rungs = rungs;
    job.marks = marks;
    job.target = target;
    job.stale = Rect{std::max(stale.left, 0), std::max(stale.top, 0), std::min(stale.right, target.width),
                     std::min(stale.bottom, target.height)};
    job.background = background;
    job.outlineStyle = outlineStyle;
    job.outline = outline;
    job.scratch = &scratch;
    job.threads = std::min(pool.threads(), scratch.threads);
    job.pieces = job.threads * piecesPerThread;
    const int32 height = target.height;
    pool.run(estimateShare, &job, job.pieces);

    // The pieces' tables summed into the first's: the work before each row,
    // the rungs starting and ending before each row.
    DrawnExtent extent;
    std::int64_t total = 0;
    std::int64_t* spread = tableOf(job, 0);
    std::int64_t* starts = spread + (scratch.height + 1);
    std::int64_t* ends = starts + (scratch.height + 1);
    for (int p = 0; p < job.pieces; ++p) {
        total += job.work[p];
        extent.merge(job.extent[p]);
        if (p == 0) continue;
        const std::int64_t* other = tableOf(job, p);
        for (int32 i = 0; i < 3 * (scratch.height + 1); ++i) spread[i] += other[i];
    }
    std::int64_t running = 0, workBefore = 0, startsSoFar = 0, endsSoFar = 0;
    for (int32 y = 0; y <= height; ++y) {
        const std::int64_t onRow = running + spread[y];
        running = onRow;
        const std::int64_t s = starts[y];
        const std::int64_t e = ends[y];
        spread[y] = workBefore;
        starts[y] = startsSoFar;
        ends[y] = endsSoFar;
        workBefore += onRow;
        startsSoFar += s;
        endsSoFar += e;
    }
    job.drawn = extent.on(target.width, target.height);
    BandedFrame out;
    out.extent = extent;
    out.drawn = job.drawn;
    out.work = total;

    const int threads = job.threads;
    const RowWork rowWork{spread, starts, ends};
    const std::int64_t area = std::int64_t{job.drawn.right - job.drawn.left} * (job.drawn.bottom - job.drawn.top);
    const std::int64_t layer = estimate::perLayerPixel * area;
    // The frame cut into `runs` runs of depth of equal work by `bands` bands
    // of rows (cut so that the most work in a band is least), a tile each,
    // each thread taking the next tile left: estimated, the most work of a
    // tile or the mean work of a thread, whichever is more, and the layers'
    // laying over shared among the threads. One run is bands of rows alone,
    // one band a run for each thread is runs of depth alone.
    struct Split {
        int runs, bands;
        std::int64_t time;
        int32 cuts[maxPieces + 1];
    };
    auto estimateSplit = [&](Split& c) {
        const std::int64_t mostInBand = cutRows(rowWork, height, c.bands, c.cuts);
        std::int64_t inBands = 0;
        for (int b = 0; b < c.bands; ++b) inBands += rowWork.of(c.cuts[b], c.cuts[b + 1]);
        const std::int64_t clearing = layer * (c.runs - 1);
        const std::int64_t mostInTile = (mostInBand + clearing / c.bands) / c.runs;
        std::int64_t mean = (inBands + clearing) / threads;
        // With no more tiles than threads no thread can take over another's
        // share when the estimate errs: the slowest tile takes some 15 % more
        // than the mean.
        if (c.runs * c.bands <= threads) mean += mean * 15 / 100;
        c.time = std::max(mostInTile, mean) + estimate::perLaidPixel * area * (c.runs - 1) / threads;
    };
    const bool layered = scratch.layers != nullptr && threads > 1;
    Split rows{1, job.pieces, 0, {}};
    Split depth{threads, 1, 0, {}};
    Split both{2, std::max(1, job.pieces / 2), 0, {}};
    estimateSplit(rows);
    Split* chosen = &rows;
    if (layered) {
        estimateSplit(depth);
        estimateSplit(both);
        if (split == BandSplit::ByEstimate) {
            if (depth.time < chosen->time) chosen = &depth;
            if (both.time < chosen->time) chosen = &both;
        } else if (split == BandSplit::ByDepth) {
            chosen = &depth;
        } else if (split == BandSplit::ByDepthAndRows) {
            chosen = &both;
        }
    }
    job.runs = chosen->runs;
    job.bands = chosen->bands;
    std::copy(chosen->cuts, chosen->cuts + job.bands + 1, job.cuts);
    out.byDepth = job.runs > 1;
    // Runs of equal time: each run's work (the farthest, which draws into
    // the surface itself, has no layer to clear) at the pace the last frames
    // measured for it.
    const int runs = job.runs;
    if (scratch.measuredRuns != runs) {
        std::fill(scratch.runPace, scratch.runPace + runs, 1.0);
        scratch.measuredRuns = runs;
    }
    double inverseSum = 0.0;
    for (int r = 0; r < runs; ++r) inverseSum += 1.0 / scratch.runPace[r];
    const double each = static_cast<double>(total + layer * (runs - 1)) / inverseSum;
    std::int64_t runWork[maxThreads];
    job.runCuts[0] = 0;
    std::int64_t sum = 0;
    double goal = 0.0;
    int32 k = 0;
    for (int r = 0; r + 1 < runs; ++r) {
        goal += each / scratch.runPace[r] - (r > 0 ? static_cast<double>(layer) : 0.0);
        const std::int64_t before = sum;
        while (k < rungs && static_cast<double>(sum + scratch.work[k]) <= goal) sum += scratch.work[k++];
        job.runCuts[r + 1] = k;
        runWork[r] = sum - before + (r > 0 ? layer : 0);
    }
    job.runCuts[runs] = rungs;
    runWork[runs - 1] = total - sum + (runs > 1 ? layer : 0);
    pool.run(drawTile, &job, runs * job.bands);
    if (runs > 1) pool.run(layRows, &job, job.pieces);

    // Each run's measured pace, seconds per estimated work, as a share of
    // the runs' mean, moves its pace for the next frame.
    if (runs > 1) {
        double pace[maxThreads];
        double mean = 0.0;
        int measured = 0;
        for (int r = 0; r < runs; ++r) {
            double seconds = 0.0;
            for (int b = 0; b < job.bands; ++b) seconds += job.tileSeconds[r * job.bands + b];
            pace[r] = runWork[r] > 0 ? seconds / static_cast<double>(runWork[r]) : 0.0;
            if (pace[r] > 0.0) {
                mean += pace[r];
                ++measured;
            }
        }
        if (measured == runs && mean > 0.0) {
            mean /= runs;
            for (int r = 0; r < runs; ++r) {
                const double share = std::clamp(pace[r] / mean, quickestPace, slowestPace);
                scratch.runPace[r] += paceWeight * (share - scratch.runPace[r]);
            }
        }
    }
    return out;
}

}  // namespace vx
