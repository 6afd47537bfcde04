/*
 * Draws one straight line in a single colour: the shared stepping code picks the pixels and hands
 * each offset to a writer that stores the colour.
 */
#include "platform/gdi/segment_steps.h"

namespace vx::gdi {

namespace {

struct PixelWriter {
    ColorRef* pixels;
    ColorRef color;
    void start(int32, int32, bool, int32) {}
    [[gnu::always_inline]] void put(std::ptrdiff_t at, long long, std::ptrdiff_t) { pixels[at] = color; }
};

}  // namespace

void drawSegment(const SurfaceView& target, Point16 p, Point16 q, ColorRef color) {
    PixelWriter writer{target.pixels, color};
    steps::segmentSteps(target, p, q, writer);
}

}  // namespace vx::gdi
