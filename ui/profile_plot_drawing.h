#pragma once

#include <string>

#include "study/frame_profile.h"
#include "ui/profile_plot.h"

namespace vx {

// The plot of `profile` as the bytes of a PNG (png) or an SVG file, drawn on
// Qt Charts (in the plot module only).
bool drawProfilePlot(const FrameProfile& profile, const PlotPicture& picture, bool png, std::string& bytes,
                     std::string& error);

}  // namespace vx
