#pragma once

#include "curve/ribbon_builder.h"
#include "geometry/vec3.h"
#include "render/frame_records.h"
#include "viewer/viewer.h"

namespace vx {

// What a rung's fill is made from in a parallel view.
struct OrthographicFill {
    Vec3 light;
    const ColorRef* grey;
    const ColorRef* front;
    const ColorRef* back;
    bool twoColor;
};

// The frame's records for a viewer with the parallel projection: each
// sample brought into view space once and projected with
// projectOrthographic, rung j given the depth of its centre, by which the
// painter's sort orders it as in the perspective view, and its fill from its
// binormal and the light, with two colours its side from the sign of its
// normal's z in view space. `rungs` is numSteps - 1, at least 1.
void fillOrthographicRungs(const Viewer& viewer, const RibbonSample* ribbon, int rungs, const OrthographicFill& fill,
                           FrameRecords& records);

}  // namespace vx
