// Apart from the rest of the profile: the plot module, built apart from the
// program, draws κ's zeros with it.
#include <cmath>
#include <vector>

#include "study/frame_profile.h"

namespace vx {

std::vector<double> kappaZeros(const FrameProfile& profile) {
    std::vector<double> zeros;
    const auto& f = profile.samples;
    int last = -1;  // the last sample with κ not 0
    for (int i = 0; i < static_cast<int>(f.size()); ++i) {
        if (f[i].kappa == 0.0 || !std::isfinite(f[i].kappa)) continue;
        if (last >= 0 && (f[last].kappa < 0.0) != (f[i].kappa < 0.0)) {
            const double t = f[last].kappa / (f[last].kappa - f[i].kappa);
            zeros.push_back(f[last].s + t * (f[i].s - f[last].s));
        }
        last = i;
    }
    return zeros;
}

}  // namespace vx
