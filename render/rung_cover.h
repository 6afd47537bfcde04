#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

#include "curve/ribbon.h"
#include "platform/gdi/fast_quadrilateral.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/polygon_spans.h"
#include "platform/gdi/segment_steps.h"
#include "platform/types.h"
#include "render/depth_order.h"
#include "render/drawn_extent.h"
#include "render/frame_arrangement.h"
#include "render/frame_records.h"
#include "render/own_records.h"

// A run of a frame's sorted rungs drawn into the rows [top, height) of a
// view, with exactly the pixels of gdi::fast::drawOn drawing each rung that
// drawSortedRungs hands out, in its order: filled in the rung's fill
// (inflectionFill where its position is marked in `marks`, when given) and
// outlined with a pen of `outlineStyle` in `outline`. One thread draws a
// whole surface with them; each band of rows may draw its own rows.
//
// Farthest first, a line two drawn rungs share (the one across the ribbon
// at their common sample) is drawn by the later of them alone: it draws
// every pixel of it in the same pen, over whatever came between.
//
// Nearest first, into a mask of what is already drawn: each rung's outline
// and then its fill only where nothing nearer has drawn, and a rung whose
// box is drawn over already is skipped whole. Back-to-front painting leaves
// on a pixel what the last rung to reach it puts there (its outline where
// its outline passes, its fill elsewhere); the first rung to reach it
// nearest first is that one, and it writes the same. So the pixels are
// those of painting, each pixel that is seen written once.
namespace vx {

// One bit for each pixel of a surface's rows, a row `wordsPerRow` words
// long: set where the drawing has written the pixel. Rows never share a
// word, so bands of rows may be drawn side by side.
struct CoverMask {
    std::uint64_t* words = nullptr;
    int32 wordsPerRow = 0;
    int32 rows = 0;
};

// What the drawings work in, made once with the canvas for a width x height
// surface and `lanes` runs drawn at once, and left unset, so that a mask's
// pages are touched only by frames drawn nearest first: the mask, and for
// each lane a byte for each rung.
class CoverScratch {
public:
    CoverScratch(int32 width, int32 height, int lanes);
    CoverMask mask() const { return CoverMask{words_.get(), wordsPerRow_, rows_}; }
    // Whether the mask covers the view, and there is a lane `lane`.
    bool fits(const SurfaceView& view, int lane) const {
        return words_ != nullptr && reached_ != nullptr && lane < lanes_ && view.width <= wordsPerRow_ * 64 &&
               view.height <= rows_;
    }
    std::uint8_t* reached(int lane) const { return reached_.get() + static_cast<size_t>(lane) * laneBytes; }

private:
    static constexpr size_t laneBytes = maxRungs + 1;
    std::unique_ptr<std::uint64_t[]> words_;
    std::unique_ptr<std::uint8_t[]> reached_;
    int32 wordsPerRow_ = 0;
    int32 rows_ = 0;
    int lanes_ = 0;
};

// The box of every rung drawSortedRungs hands out, on a width x height
// surface, as DrawnExtent gives it, and in `handedOut` (when given) how many.
Rect reachOfRungs(const FrameRecords& records, int rungs, int32 width, int32 height, int* handedOut = nullptr);

namespace cover {

[[gnu::always_inline]] inline bool drawable(const SampleProjection& here, const SampleProjection& next) {
    return (here.rejected | next.rejected) == 0 && (here.onWindow | next.onWindow) != 0;
}

// Bits [from, to] of a word, 0 <= from <= to <= 63.
[[gnu::always_inline]] inline std::uint64_t bitsBetween(int32 from, int32 to) {
    return (~std::uint64_t{0} >> (63 - to)) & (~std::uint64_t{0} << from);
}

// Whether every pixel of columns [x0, x1] on rows [y0, y1] is drawn already.
bool allDrawn(const CoverMask& mask, int32 x0, int32 x1, int32 y0, int32 y1);

// The mask cleared on rows [top, bottom) for columns [left, right).
void clearMask(const CoverMask& mask, int32 left, int32 right, int32 top, int32 bottom);

// A line's pixels where the mask has none yet, each then marked.
struct CoveredLine {
    ColorRef* pixels;
    std::uint64_t* words;
    std::ptrdiff_t rowBits;
    ColorRef color;
    std::ptrdiff_t bit0 = 0, bitMajor = 0, bitMinor = 0;
    ColorRef spare = 0;

    void start(int32 x0, int32 y0, bool xMajor, int32 sign) {
        bit0 = static_cast<std::ptrdiff_t>(y0) * rowBits + x0;
        bitMajor = xMajor ? 1 : rowBits;
        bitMinor = (xMajor ? rowBits : 1) * sign;
    }
    [[gnu::always_inline]] void put(std::ptrdiff_t at, long long i, std::ptrdiff_t f) {
        const std::ptrdiff_t bit = bit0 + static_cast<std::ptrdiff_t>(i) * bitMajor + f * bitMinor;
        std::uint64_t& word = words[bit >> 6];
        const std::uint64_t mark = std::uint64_t{1} << (bit & 63);
        // Without a branch: whether a pixel is drawn over already follows
        // the picture, which no predictor guesses. A pixel drawn over takes
        // the store in `spare` instead.
        ColorRef* const to = (word & mark) != 0 ? &spare : pixels + at;
        word |= mark;
        *to = color;
    }
};

// A fill's spans where the mask has none yet, each pixel then marked.
struct CoveredFill {
    std::uint64_t* words;
    int32 wordsPerRow;
    ColorRef color;

    void operator()(ColorRef* row, int32 y, int32 from, int32 to) const;
};

// One pixel where the mask has none yet.
[[gnu::always_inline]] inline void coverPixel(const SurfaceView& view, const CoverMask& mask, int32 x, int32 y,
                                              ColorRef color) {
    if (x < 0 || y < view.top || x >= view.width || y >= view.height) return;
    std::uint64_t& word = mask.words[static_cast<size_t>(y) * static_cast<size_t>(mask.wordsPerRow) +
                                     static_cast<size_t>(x >> 6)];
    const std::uint64_t mark = std::uint64_t{1} << (x & 63);
    if ((word & mark) != 0) return;
    word |= mark;
    view.pixels[static_cast<size_t>(y) * static_cast<size_t>(view.width) + static_cast<size_t>(x)] = color;
}

struct NoneLeftOut {
    bool operator()(int) const { return false; }
};

}  // namespace cover

// Farthest first, each drawn rung added to `extent` when one is given;
// answers how many were looked at (drawable and not left out), and in
// `large` (when given) how many of them were not within a 2 x 2 block.
// `reached` is scratch of rungs + 1 bytes. `leftOut(k)` may answer true for
// a sorted rung k that has no pixel on the view's rows, which is then not
// looked at.
template <typename LeftOut = cover::NoneLeftOut>
int drawRungsFarthestFirst(const FrameRecords& records, int rungs, const std::uint8_t* marks,
                            const SurfaceView& view, PenStyle outlineStyle, ColorRef outline, DrawnExtent* extent,
                           std::uint8_t* reached, LeftOut leftOut = {}, int* large = nullptr) {
    if (view.pixels == nullptr) return 0;
    int handedOut = 0;
    int small = 0;
    std::memset(reached, 0, static_cast<size_t>(rungs) + 1);
    OwnRecords own(outlineStyle, outline & 0x00FFFFFFu);
    BrushObject& brush = own.brush;
    const DeviceContext& dc = own.dc;
    const SampleProjection* samples = records.samples;
    constexpr int ahead = 8;
    for (int k = 0; k < rungs; ++k) {
        // A band leaves out most rungs, whose samples are not fetched.
        if constexpr (std::is_same_v<LeftOut, cover::NoneLeftOut>) {
            if (k + ahead < rungs) prefetch(&samples[records.rungs[k + ahead].position]);
        }
        if (leftOut(k)) continue;
        const FrameRung& rung = records.rungs[k];
        const int32 j = rung.position;
        if (!cover::drawable(samples[j], samples[j + 1])) continue;
        reached[j] = 1;
        ++handedOut;
        const RungCorners corners = rungCorners(samples[j], samples[j + 1]);
        if (extent != nullptr) extent->add(corners.corner);
        brush.color = (marks != nullptr && marks[j] != 0 ? inflectionFill : rung.fill) & 0x00FFFFFFu;
        if (gdi::fast::drawSmallQuadrilateralOn(view, dc, corners.corner)) {
            ++small;
            continue;
        }
        // A neighbour still to come draws the line it shares with this rung
        // (one left out has no pixel of it here).
        const bool leaveFirst = j > 0 && reached[j - 1] == 0 && cover::drawable(samples[j - 1], samples[j]);
        const bool leaveThird =
            j + 1 < rungs && reached[j + 1] == 0 && cover::drawable(samples[j + 1], samples[j + 2]);
        gdi::fast::drawLargeQuadrilateralLeaving(view, dc, corners.corner, leaveFirst, leaveThird);
    }
    if (large != nullptr) *large = handedOut - small;
    return handedOut;
}

// Nearest first into `mask`, which must cover the view. Nothing is drawn
// outside `reach` (right and bottom exclusive), which must hold every pixel
// a rung could write on the view: the mask is cleared within it alone.
// `reached` and `leftOut` as for drawRungsFarthestFirst.
template <typename LeftOut = cover::NoneLeftOut>
void drawRungsNearestFirst(const FrameRecords& records, int rungs, const std::uint8_t* marks,
                           const SurfaceView& view, PenStyle outlineStyle, ColorRef outline, Rect reach,
                           const CoverMask& mask, std::uint8_t* reached, LeftOut leftOut = {}) {
    // Only what the view and the reach share is ever looked at.
    const int32 left = std::max<int32>(reach.left, 0);
    const int32 right = std::min<int32>(reach.right, view.width);  // exclusive
    const int32 top = std::max<int32>(reach.top, view.top);
    const int32 bottom = std::min<int32>(reach.bottom, view.height);  // exclusive
    if (view.pixels == nullptr || left >= right || top >= bottom) return;
    cover::clearMask(mask, left, right, top, bottom);
    // A rung reached before draws the line it shares with this one, or
    // has its box, and so that line, drawn over already.
    std::memset(reached, 0, static_cast<size_t>(rungs) + 1);
    const bool outlined = outlineStyle != PenStyle::Null;
    const ColorRef pen = outline & 0x00FFFFFFu;
    cover::CoveredLine line{view.pixels, mask.words, static_cast<std::ptrdiff_t>(mask.wordsPerRow) * 64, pen};
    cover::CoveredFill fill{mask.words, mask.wordsPerRow, 0};
    const SampleProjection* samples = records.samples;
    constexpr int ahead = 8;
    for (int k = rungs - 1; k >= 0; --k) {
        if constexpr (std::is_same_v<LeftOut, cover::NoneLeftOut>) {
            if (k >= ahead) prefetch(&samples[records.rungs[k - ahead].position]);
        }
        if (leftOut(k)) continue;
        const FrameRung& rung = records.rungs[k];
        const int32 j = rung.position;
        if (!cover::drawable(samples[j], samples[j + 1])) continue;
        reached[j] = 1;
        const RungCorners corners = rungCorners(samples[j], samples[j + 1]);
        const Point16* p = corners.corner;
        const CornerBox box = cornerBox(corners);
        const int32 minX = box.left, maxX = box.right, minY = box.top, maxY = box.bottom;
        // Every pixel of a polygon lies in the box of its points.
        const int32 x0 = std::max(minX, left);
        const int32 x1 = std::min(maxX, right - 1);
        const int32 y0 = std::max(minY, top);
        const int32 y1 = std::min(maxY, bottom - 1);
        if (x0 > x1 || y0 > y1 || cover::allDrawn(mask, x0, x1, y0, y1)) continue;
        const ColorRef color = (marks != nullptr && marks[j] != 0 ? inflectionFill : rung.fill) & 0x00FFFFFFu;
        if (maxX - minX <= 1 && maxY - minY <= 1) {
            // Within a 2 x 2 block the outline is the points themselves, and
            // the centre of (minX, minY) alone can be inside.
            if (outlined) {
                for (int i = 0; i < 4; ++i) cover::coverPixel(view, mask, p[i].x, p[i].y, pen);
            }
            bool inside = false;
            for (int i = 0; i < 4; ++i) {
                const Point16 a = p[i];
                const Point16 b = p[(i + 1) & 3];
                inside ^= a.y != b.y && (a.x == minX || b.x == minX);
            }
            if (inside) cover::coverPixel(view, mask, minX, minY, color);
            continue;
        }
        if (outlined) {
            // Corners 0 and 1 are the first sample's, shared with the rung
            // before; corners 2 and 3 the next sample's, shared with the one after.
            if (j == 0 || reached[j - 1] == 0) gdi::steps::segmentSteps(view, p[0], p[1], line);
            gdi::steps::segmentSteps(view, p[1], p[2], line);
            if (reached[j + 1] == 0) gdi::steps::segmentSteps(view, p[2], p[3], line);
            gdi::steps::segmentSteps(view, p[3], p[0], line);
        }
        fill.color = color;
        gdi::spans::polygonSpans(view, p, 4, fill);
    }
}

}  // namespace vx
