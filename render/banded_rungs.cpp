#include "render/banded_rungs.h"

#include <algorithm>

#include "curve/ribbon.h"
#include "render/drawn_extent.h"
#include "render/frame_arrangement.h"

namespace vx {

namespace {

constexpr int maxBands = 64;

struct BandJob {
    const FrameRecords* records;
    int rungs;
    const std::uint8_t* marks;
    SurfaceView target;
    PenStyle outlineStyle;
    ColorRef outline;
    const BandScratch::Rows* rows;
    const CoverScratch* cover;
    bool nearestFirst;
    Rect reach;
    int32 cuts[maxBands + 1];  // band k is rows [cuts[k], cuts[k + 1])
};

void drawBand(void* context, int band) {
    const BandJob& job = *static_cast<const BandJob*>(context);
    const int32 top = job.cuts[band];
    const int32 end = job.cuts[band + 1];
    if (top >= end) return;
    SurfaceView view = job.target;
    view.top = top;
    view.height = end;
    // The drawing layer's own records, made here and never registered, as
    // drawRibbon makes them: one pen for all, one brush whose colour each
    // rung sets.
    PenObject pen;
    pen.live = true;
    pen.style = job.outlineStyle;
    pen.width = 1;
    pen.color = job.outline;
    BrushObject brush;
    brush.live = true;
    DeviceContext dc;
    dc.live = true;
    dc.pen = &pen;
    dc.brush = &brush;
    const FrameRecords& records = *job.records;
    if (job.cover != nullptr && job.cover->fits(view, band)) {
        auto leftOut = [&job, top, end](int k) {
            const BandScratch::Rows rows = job.rows[k];
            return rows.top > rows.bottom || rows.bottom < top || rows.top >= end;
        };
        if (job.nearestFirst) {
            drawRungsNearestFirst(records, job.rungs, job.marks, view, job.outlineStyle, job.outline, job.reach,
                                  job.cover->mask(), job.cover->reached(band), leftOut);
        } else {
            drawRungsFarthestFirst(records, job.rungs, job.marks, view, job.outlineStyle, job.outline, nullptr,
                                   job.cover->reached(band), leftOut);
        }
        return;
    }
    for (int k = 0; k < job.rungs; ++k) {
        const BandScratch::Rows rows = job.rows[k];
        if (rows.top > rows.bottom || rows.bottom < top || rows.top >= end) continue;
        const FrameRung& rung = records.rungs[k];
        const RungCorners corners =
            rungCorners(records.samples[rung.position], records.samples[rung.position + 1]);
        const bool marked = job.marks != nullptr && job.marks[rung.position] != 0;
        brush.color = marked ? inflectionFill : rung.fill;
        gdi::fast::drawOn(view, dc, corners.corner, 4);
    }
}

}  // namespace

Rect drawSortedRungsInBands(const FrameRecords& records, int rungs, const std::uint8_t* marks,
                            const SurfaceView& target, PenStyle outlineStyle, ColorRef outline, BandPool& pool, BandScratch& scratch,
                            const CoverScratch* cover, bool nearestFirst) {
    const int32 height = std::min<int32>(target.height, BandScratch::mostRows);
    std::int64_t* work = scratch.work.get();
    std::fill(work, work + height + 1, std::int64_t{0});
    // Each drawn rung's rows, and its work spread over them: a difference
    // table, summed below.
    constexpr std::int64_t perRung = 24;  // pixels' worth of a rung's own cost
    DrawnExtent extent;
    for (int k = 0; k < rungs; ++k) {
        BandScratch::Rows& rows = scratch.rows[k];
        rows = BandScratch::Rows{1, 0};
        const FrameRung& rung = records.rungs[k];
        const SampleProjection& here = records.samples[rung.position];
        const SampleProjection& next = records.samples[rung.position + 1];
        if ((here.rejected | next.rejected) != 0 || (here.onWindow | next.onWindow) == 0) continue;
        const RungCorners corners = rungCorners(here, next);
        extent.add(corners.corner);
        int32 x0 = corners.corner[0].x, x1 = x0, y0 = corners.corner[0].y, y1 = y0;
        for (int i = 1; i < 4; ++i) {
            x0 = std::min<int32>(x0, corners.corner[i].x);
            x1 = std::max<int32>(x1, corners.corner[i].x);
            y0 = std::min<int32>(y0, corners.corner[i].y);
            y1 = std::max<int32>(y1, corners.corner[i].y);
        }
        rows = BandScratch::Rows{static_cast<int16>(y0), static_cast<int16>(y1)};
        const int32 from = std::max<int32>(y0, 0);
        const int32 to = std::min<int32>(y1, height - 1);
        if (from > to) continue;
        const std::int64_t wide = std::min<int32>(x1, target.width - 1) - std::max<int32>(x0, 0) + 1;
        const std::int64_t perRow = (wide > 0 ? wide : 1) + perRung / (to - from + 1);
        work[from] += perRow;
        work[to + 1] -= perRow;
    }
    std::int64_t total = 0;
    std::int64_t running = 0;
    for (int32 y = 0; y < height; ++y) {
        running += work[y];
        work[y] = running;
        total += running;
    }

    BandJob job{&records, rungs,        marks,       target, outlineStyle, outline, scratch.rows.get(),
                cover,    nearestFirst, extent.on(target.width, target.height), {}};
    const int bands = std::min(pool.threads(), maxBands);
    job.cuts[0] = 0;
    std::int64_t sum = 0;
    int32 y = 0;
    for (int b = 1; b < bands; ++b) {
        const std::int64_t goal = total * b / bands;
        while (y < height && sum + work[y] <= goal) sum += work[y++];
        job.cuts[b] = y;
    }
    job.cuts[bands] = target.height;
    for (int b = bands + 1; b <= maxBands; ++b) job.cuts[b] = target.height;
    pool.run(drawBand, &job);
    return extent.on(target.width, target.height);
}

}  // namespace vx
