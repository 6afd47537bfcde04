#pragma once

#include <span>

#include "curve/ribbon_builder.h"

namespace vx {

// The least distance from a sample of the curve to a sample of the band's
// far edge, or to a sample of the curve more than π·width away along it
// (around the curve, when it is closed), over the width; 1 when nothing
// comes that close. Only pairs nearer than the width are looked at, binned
// on a grid of cells one width wide.
double edgeClearance(std::span<const RibbonSample> samples, double stepSize, double width, bool closed);

}  // namespace vx
