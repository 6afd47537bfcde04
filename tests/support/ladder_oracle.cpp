#include "tests/support/ladder_oracle.h"

#include <vector>

#include "geometry/mat3.h"
#include "platform/gdi/gdi_objects.h"
#include "render/shade.h"

namespace vx {

void sortLadderByDepth(Quadrilateral* ladder, DepthEntry* entries, int count) {
    if (count < 2) return;
    // The rungs are large, so sort their small entries and then move each
    // rung once, cycle by cycle, to its place.
    sortByDepthKey(entries, count);

    // A rung is settled once it is in its place; the positions themselves
    // are kept, for the caller.
    std::uint64_t settled[(maxRungs + 63) / 64] = {};
    auto isSettled = [&settled](int i) { return (settled[i / 64] >> (i % 64) & 1u) != 0; };
    auto settle = [&settled](int i) { settled[i / 64] |= std::uint64_t{1} << (i % 64); };
    for (int start = 0; start < count; ++start) {
        if (entries[start].position == start || isSettled(start)) continue;
        const Quadrilateral carried = ladder[start];
        int place = start;
        for (;;) {
            const int from = entries[place].position;
            settle(place);
            if (from == start) {
                ladder[place] = carried;
                break;
            }
            ladder[place] = ladder[from];
            place = from;
        }
    }
}

void arrangeLadder(const Viewer& viewer, Vec3 light, const RibbonSample* ribbon, Quadrilateral* ladder,
                   int16 numSteps) {
    const int rungs = numSteps > 1 ? numSteps - 1 : 0;
    const Mat3& r = viewer.orientation;
    const Vec3& c = viewer.center;
    std::vector<DepthEntry> depth(static_cast<size_t>(rungs));
    for (int j = 0; j < rungs; ++j) {
        Quadrilateral& q = ladder[j];
        q.corners[0] = r * (ribbon[j].point - c);
        q.corners[1] = r * (ribbon[j].edge - c);
        q.corners[2] = r * (ribbon[j + 1].edge - c);
        q.corners[3] = r * (ribbon[j + 1].point - c);
        q.center = 0.25 * (((q.corners[0] + q.corners[1]) + q.corners[2]) + q.corners[3]);
        q.normal = ribbon[j].binormal;
        depth[static_cast<size_t>(j)] = DepthEntry{depthKey(q.center.z), j};
    }
    sortLadderByDepth(ladder, depth.data(), rungs);
    for (int k = 0; k < rungs; ++k) ladder[k].shade = shadeIndex(dot(ladder[k].normal, light));
}

void drawRung(WindowBitmap& canvas, DcHandle windowDC, const Viewer& viewer, Quadrilateral& rung) {
    Point16 corner[4];
    const CornerCodes codes = projectCorners(viewer, rung.corners, corner);
    // No clipping against the eye's plane: one corner that cannot be
    // projected drops the whole rung; so do four corners off the window.
    if (codes.rejected != 0 || codes.onWindow() == 0) return;
    ColorRef fill = canvas.greyRamp[rung.shade];
    if (canvas.twoColor != 0) {
        const Vec3 viewNormal = viewer.orientation * rung.normal;
        fill = isFrontFacing(viewer, rung.corners[0], viewNormal) ? canvas.frontRamp[rung.shade]
                                                                  : canvas.backRamp[rung.shade];
    }
    canvas.selectBrushPair(windowDC, fill);
    polygon(canvas.memoryDC, corner, 4);
    canvas.releaseBrushPair(windowDC);
    // Drawn past the frame's own bookkeeping: the next frame clears it all.
    canvas.drawn = Rect{0, 0, canvas.screenWidth, canvas.screenHeight};
}

}  // namespace vx
