/*
 * Fills a polygon by painting each span polygonSpans hands over.
 */
#include "platform/gdi/polygon_spans.h"

namespace vx::gdi {

[[gnu::flatten]] void fillPolygon(const SurfaceView& target, const Point16* points, int count, ColorRef color) {
    auto fill = [color](ColorRef* row, int32, int32 from, int32 to) {
        // Spans come with from < to, so fillPixels gets n >= 1.
        fillPixels(row + from, static_cast<size_t>(to - from), color);
    };
    spans::polygonSpans(target, points, count, fill);
}

}  // namespace vx::gdi
