#pragma once

#include <span>

#include "curve/ribbon.h"
#include "study/frame_profile.h"

namespace vx {

// The least distance from the curve to the band's far edge or to itself,
// over the width; 1 when nothing comes that close. Near a sample the band
// meets itself only where it folds (width·|κ| > 1, the rung reaching past
// the centre of curvature); farther than π·width along the curve (around
// it, when it is closed) the samples of both edges are compared, binned on
// a grid of cells one width wide, so only pairs nearer than the width are
// looked at, and only samples a fiftieth of the width apart along the curve.
double edgeClearance(std::span<const RibbonSample> samples, const FrameProfile& profile, bool closed);

}  // namespace vx
