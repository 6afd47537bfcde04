/*
 * Estimates what each rung costs to draw and cuts a surface's rows into bands so that the
 * costliest band is as cheap as possible. estimateRung works from the corners alone, without
 * walking a pixel. cutRows sees the work only through RowWork::of, which it asks for the work of a
 * run of rows, end exclusive.
 */
#include "render/rung_work.h"

#include <algorithm>
#include <cstdlib>

namespace vx {

using namespace estimate;

RungEstimate estimateRung(const RungCorners& corners, int32 width, int32 height, bool outlined) {
    const Point16* p = corners.corner;
    const CornerBox box = cornerBox(corners);
    const int32 x0 = box.left, x1 = box.right, y0 = box.top, y1 = box.bottom;
    const int32 top = std::max<int32>(y0, 0);
    const int32 bottom = std::min<int32>(y1, height - 1);
    const int32 left = std::max<int32>(x0, 0);
    const int32 right = std::min<int32>(x1, width - 1);
    // Every pixel of a polygon lies within the box of its points: one off
    // the surface draws nothing.
    if (top > bottom || left > right) return RungEstimate{{1, 0}, 0, 0};
    // Both rows lie between zero and a corner's own y, so the narrowing loses nothing.
    const RungRows rows{static_cast<int16>(top), static_cast<int16>(bottom)};
    if (x1 - x0 <= 1 && y1 - y0 <= 1) return RungEstimate{rows, perSmallRung, 0};
    const std::int64_t rowsShown = bottom - top + 1;
    const std::int64_t columnsShown = right - left + 1;
    const std::int64_t boxRows = std::int64_t{y1} - y0 + 1;
    const std::int64_t boxColumns = std::int64_t{x1} - x0 + 1;
    std::int64_t twiceArea = 0;
    std::int64_t outline = 0;
    for (int i = 0; i < 4; ++i) {
        const Point16 a = p[i];
        const Point16 b = p[(i + 1) & 3];
        // The cross products sum to twice the signed area, whose sign depends on the direction
        // round the rung. A side counts as many pixels as its longer axis has steps.
        twiceArea += std::int64_t{a.x} * b.y - std::int64_t{b.x} * a.y;
        outline += std::max(std::abs(int32{b.x} - a.x), std::abs(int32{b.y} - a.y));
    }
    // The shares of the area and the outline that are on the surface, as the
    // share of the box that is.
    const std::int64_t filled = std::abs(twiceArea) / 2 * (rowsShown * columnsShown) / (boxRows * boxColumns);
    const std::int64_t outlinePixels =
        outlined ? outline * (rowsShown + columnsShown) / (boxRows + boxColumns) : 0;
    // A segment there and back fills nothing and walks no rows.
    const bool fillsNothing = (p[0] == p[3] && p[1] == p[2]) || (p[0] == p[1] && p[2] == p[3]);
    const std::int64_t work = perRung + (fillsNothing ? 0 : perRow * rowsShown + perFilledPixel * filled) +
                              perOutlinePixel * outlinePixels;
    return RungEstimate{rows, std::min<std::int64_t>(work, 0xFFFFFFFF), perRung};
}

std::int64_t cutRows(const RowWork& w, int32 height, int bands, int32* cuts) {
    // Fills each band in turn with as many rows as `bound` allows and returns the costliest band.
    // A row too costly by itself still gets a band, and the last band takes all that is left, so
    // the result can exceed `bound`, which tells the search it is too low. Bands left over once
    // the rows run out are empty.
    auto cover = [&](std::int64_t bound, int32* out) {
        int32 a = 0;
        for (int b = 0; b < bands; ++b) {
            out[b] = a;
            if (a >= height) continue;
            if (b == bands - 1) {
                a = height;
                break;
            }
            // The last row the band can end before while within the bound.
            int32 low = a + 1, high = height;
            if (w.of(a, low) > bound) {
                a = low;
                continue;
            }
            while (low < high) {
                // Rounded up, since `low = mid` would never advance from low 1 and high 2
                // otherwise.
                const int32 mid = low + (high - low + 1) / 2;
                if (w.of(a, mid) <= bound) {
                    low = mid;
                } else {
                    high = mid - 1;
                }
            }
            a = low;
        }
        out[bands] = height;
        std::int64_t most = 0;
        for (int b = 0; b < bands; ++b) most = std::max(most, w.of(out[b], out[b + 1]));
        return most;
    };
    // The whole surface's work is a bound that always succeeds. For rows costing 5, 1, 1, 5 and
    // two bands, 12 narrows to 6 and the cuts are 0, 2, 4. `bands` must not exceed mostBands, the
    // room in `trial`.
    std::int64_t low = 0, high = w.of(0, height);
    while (low < high) {
        const std::int64_t mid = low + (high - low) / 2;
        int32 trial[mostBands + 1];
        if (cover(mid, trial) <= mid) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    // The last trial may have been a failing one, so the cuts are made afresh with the bound
    // found.
    return cover(high, cuts);
}

}  // namespace vx
