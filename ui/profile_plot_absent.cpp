#include "ui/profile_plot.h"

namespace vx {

// A build without Qt has no chart to draw the plot with.
bool plotAvailable(std::string& why) {
    why = "this volutrix-render was built without Qt (VOLUTRIX_BUILD_QT=OFF), and Qt Charts draws the plot";
    return false;
}

bool writeProfilePlot(const FrameProfile&, const PlotPicture&, std::string& error) { return plotAvailable(error); }

}  // namespace vx
