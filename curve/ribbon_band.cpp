#include "curve/ribbon_band.h"

namespace vx {

void RotationMinimisingBand::record(int i, const Vec3& point, const FrameAxes& axes) {
    const CurvePoint here{point, axes.tangent};
    normal_ = i == 0 ? axes.normal : transportNormal(previous_, normal_, here);
    previous_ = here;
    if (i == 0) firstNormal_ = normal_;
    // With a seam to close the edge waits for the spread: until then it
    // holds the carried normal itself.
    RibbonSample& sample = samples_[i];
    sample.point = point;
    sample.edge = closeSeam_ ? normal_ : point + width_ * normal_;
    sample.binormal = cross(axes.tangent, normal_);
}

void RotationMinimisingBand::finish(int count) {
    if (count < 1) return;
    holonomy_ = angleAbout(normal_, firstNormal_, previous_.tangent);
    if (!closeSeam_) return;
    const double share = count > 1 ? holonomy_ / static_cast<double>(count - 1) : 0.0;
    for (int i = 0; i < count; ++i) {
        RibbonSample& sample = samples_[i];
        const Vec3 carried = sample.edge;
        // binormal = T x n, so n x binormal gives the unit tangent back.
        const Vec3 tangent = cross(carried, sample.binormal);
        const Vec3 normal = turnAbout(carried, tangent, share * static_cast<double>(i));
        sample.edge = sample.point + width_ * normal;
        sample.binormal = cross(tangent, normal);
    }
}

}  // namespace vx
