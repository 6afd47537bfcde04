/*
 * Compares a ribbon's address, sample count, settings and two sample points with the remembered
 * ones, and replaces them all on a difference.
 */
#include "study/followed_ribbon.h"

namespace vx {

bool FollowedRibbon::changes(std::span<const RibbonSample> samples, double stepSize, double width,
                             bool alongNormal) {
    const std::size_t n = samples.size();
    const bool same = samples.data() == at_ && n == count_ && stepSize == stepSize_ &&
                      width == width_ && alongNormal == alongNormal_ &&
                      (n == 0 || (samples[n - 1].point == lastPoint_ && samples[n / 2].edge == middleEdge_));
    if (same) return false;
    at_ = samples.data();
    count_ = n;
    stepSize_ = stepSize;
    width_ = width;
    alongNormal_ = alongNormal;
    // An empty ribbon leaves the old points in place; the next non-empty one differs by its count
    // anyway.
    if (n > 0) {
        lastPoint_ = samples[n - 1].point;
        middleEdge_ = samples[n / 2].edge;
    }
    return true;
}

}  // namespace vx
