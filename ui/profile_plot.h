#pragma once

#include <optional>
#include <string>

#include "study/frame_profile.h"

namespace vx {

// A picture of the κ(s)/τ(s) plot: PNG or SVG, by the file's extension.
struct PlotPicture {
    std::string path;
    int width = 800;
    int height = 400;
    std::optional<double> marker;  // s*, drawn as a vertical line
};

// Whether this build can draw the plot; when not, `why` says why.
bool plotAvailable(std::string& why);

// Writes the plot of `profile` whole or not at all. False with `error` when
// it cannot (an extension neither .png nor .svg, a write that failed, or a
// program built without the plot).
bool writeProfilePlot(const FrameProfile& profile, const PlotPicture& picture, std::string& error);

}  // namespace vx
