#pragma once

#include <cstdint>

#include "app/window_bitmap.h"
#include "curve/ribbon.h"
#include "geometry/vec3.h"
#include "platform/gdi/gdi.h"
#include "render/depth_order.h"
#include "viewer/viewer.h"

// The frame spelled out rung by rung, as the classic ladder held it: the
// oracle the tests and benchmarks hold the fast frame to. The program keeps
// none of this.
namespace vx {

// One rung of the ladder: the quadrilateral between two consecutive samples.
// Its four corners live inside it, so the sort can reorder rungs by plain
// copies.
struct Quadrilateral {
    Vec3 corners[4];  // view space, once arrangeLadder has filled them
    Vec3 center;
    Vec3 normal;
    uint8 shade = 0;
};

// One rung's place in the depth sort: its depth key and where it was filled.
struct DepthEntry {
    std::uint64_t key;
    std::int32_t position;
};

// The three-way comparison of two rungs by the z of their centres: -1 when
// the first is farther, +1 when it is nearer, 0 otherwise (a z that is not a
// number compares equal to everything).
inline int compareDepth(double za, double zb) {
    if (za < zb) return -1;
    if (za > zb) return 1;
    return 0;
}

// Sorts the ladder in place, ascending by depth, farthest rung first.
// entries[i] must hold depthKey of ladder[i].center.z and position i. On
// return they are in the ladder's new order: entries[k].position is where
// the rung now at k was before. count is at most maxRungs.
void sortLadderByDepth(Quadrilateral* ladder, DepthEntry* entries, int count);

// The ladder as a frame draws it: rung j filled from samples j and j + 1
// with its corners in view space, its centre and its world-space normal,
// the rungs sorted by the z of their centres farthest first
// (sortLadderByDepth) and each given its shade from the light.
// numSteps - 1 rungs, at most maxRungs.
void arrangeLadder(const Viewer& viewer, Vec3 light, const RibbonSample* ribbon, Quadrilateral* ladder,
                   int16 numSteps);

// Draws one rung into the canvas as the frame draws it: its corners
// projected, dropped whole when one is rejected or all four are off the
// window, else filled from the canvas's ramps with a brush pair on
// windowDC and the canvas, outlined with the pen selected.
void drawRung(WindowBitmap& canvas, DcHandle windowDC, const Viewer& viewer, Quadrilateral& rung);

}  // namespace vx
