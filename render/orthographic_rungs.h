#pragma once

#include "curve/ribbon.h"
#include "render/frame_arrangement.h"
#include "render/frame_records.h"
#include "viewer/viewer.h"

namespace vx {

// The frame's records for a viewer with the parallel projection: each
// sample brought into view space once and projected with
// projectOrthographic, rung j given the depth of its centre, by which the
// painter's sort orders it as in the perspective view, and its fill from its
// binormal and the light, with two colours its side from the sign of its
// normal's z in view space. Rungs [begin, end) of the ladder, sample
// `begin` projected only when it is the first (as projectRungs does).
void fillOrthographicRungs(const Viewer& viewer, const RibbonSample* ribbon, int begin, int end,
                           const FrameColours& fill, FrameRecords& records);

}  // namespace vx
