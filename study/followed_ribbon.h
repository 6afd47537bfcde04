#pragma once

#include <cstddef>
#include <span>

#include "curve/ribbon.h"
#include "geometry/vec3.h"

namespace vx {

// What tells one build of the studied ribbon from the next, so that its
// profile is worked out again only when the ribbon changed: where its
// samples lie and how many, its step and width, how its band is laid, and a
// few of its points (a build in place keeps the storage).
class FollowedRibbon {
public:
    // Whether the ribbon differs from the one followed last; it is followed
    // from now on either way.
    bool changes(std::span<const RibbonSample> samples, double stepSize, double width, bool alongNormal);

private:
    const RibbonSample* at_ = nullptr;
    std::size_t count_ = 0;
    double stepSize_ = 0.0;
    double width_ = 0.0;
    bool alongNormal_ = true;
    Vec3 lastPoint_;
    Vec3 middleEdge_;
};

}  // namespace vx
