#pragma once

#include <functional>
#include <string>

#include "study/frame_profile.h"
#include "ui/profile_plot.h"

class QWidget;

namespace vx {

// The κ(s)/τ(s) plot is drawn by a module the program opens the first time
// a plot is shown or written, so that a window that shows none maps none of
// the chart libraries. What the module gives, under plotModuleEntry:
struct PlotModule {
    // The plot's picture as the bytes of a PNG (png) or an SVG file.
    bool (*draw)(const FrameProfile& profile, const PlotPicture& picture, bool png, std::string& bytes,
                 std::string& error);
    // A view of the plot in `parent`; a press or a drag on it calls `pick`
    // with the s under the pointer.
    QWidget* (*makeView)(QWidget* parent, std::function<void(double)> pick);
    void (*showProfile)(QWidget* view, const FrameProfile& profile);
    void (*showMarker)(QWidget* view, double s);
};

using PlotModuleEntry = const PlotModule* (*)();
inline constexpr char plotModuleEntry[] = "volutrix_plot_module_1";

// The module, opened the first time and kept open for the rest of the run;
// nullptr with "the plot could not be loaded: <reason>" when it cannot be.
const PlotModule* plotModule(std::string& error);

}  // namespace vx
