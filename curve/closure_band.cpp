/*
 * Keeps a running sum and box of the points, so each sample's gap is measured as if the curve
 * ended there, without revisiting earlier samples.
 */
#include "curve/closure_band.h"

#include <algorithm>

#include "curve/closing_search.h"

namespace vx {

void ClosureBand::record(int i, const Vec3& point, const FrameAxes& axes) {
    if (i == 0) {
        firstPoint_ = point;
        firstAxes_ = axes;
    }
    sum_ = sum_ + point;
    lo_ = {std::min(lo_.x, point.x), std::min(lo_.y, point.y), std::min(lo_.z, point.z)};
    hi_ = {std::max(hi_.x, point.x), std::max(hi_.y, point.y), std::max(hi_.z, point.z)};
    // Right only if i counts up from 0 without skips: at i = 2 the sum holds three points.
    const double n = static_cast<double>(i + 1);
    const Vec3 mean{sum_.x / n, sum_.y / n, sum_.z / n};
    double size = 0.0;
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit picks one axis: corner 5 (binary 101) is high x, low y, high z.
        const Vec3 c{(corner & 1) ? hi_.x : lo_.x, (corner & 2) ? hi_.y : lo_.y, (corner & 4) ? hi_.z : lo_.z};
        size = std::max(size, length(c - mean));
    }
    gap_ = closureGap(firstPoint_, firstAxes_, point, axes, size);
    if (gaps_ != nullptr) gaps_->push_back(gap_);
}

}  // namespace vx
