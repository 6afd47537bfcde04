#include "ui/profile_plot.h"

namespace vx {

// A build without Qt has no chart to draw the plot with.
bool writeProfilePlot(const FrameProfile&, const PlotPicture&, std::string& error) {
    error = "this volutrix-render was built without Qt (VOLUTRIX_BUILD_QT=OFF), and Qt Charts draws the plot";
    return false;
}

}  // namespace vx
