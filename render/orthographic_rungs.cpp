/*
 * Projects a range of samples without perspective and gives each rung its depth key and fill,
 * unsorted. A sample is transformed once, then carried over as the next rung's first pair. Rung j
 * needs sample j + 1, so `ribbon[end]` must exist.
 */
#include "render/orthographic_rungs.h"

#include "render/depth_order.h"
#include "render/shade.h"
#include "viewer/orthographic.h"

namespace vx {

namespace {

void projectSample(const Viewer& viewer, const Vec3& point, const Vec3& edge, SampleProjection& out) {
    const Vec3* both[2] = {&point, &edge};
    out.rejected = 0;
    out.onWindow = 0;
    for (int k = 0; k < 2; ++k) {
        const ProjectionResult code = projectOrthographic(viewer, both[k]->x, both[k]->y, out.pixels[k].x,
                                                          out.pixels[k].y);
        // An edge alone rejected gives 2; a result that is neither code leaves both bits clear.
        if (code == Rejected) out.rejected |= static_cast<uint8>(1u << k);
        if (code == OnWindow) out.onWindow |= static_cast<uint8>(1u << k);
    }
}

}  // namespace

void fillOrthographicRungs(const Viewer& viewer, const RibbonSample* ribbon, int begin, int end,
                           const FrameColours& fill, FrameRecords& records) {
    const Mat3& r = viewer.orientation;
    const Vec3& c = viewer.center;
    Vec3 a = r * (ribbon[begin].point - c);
    Vec3 b = r * (ribbon[begin].edge - c);
    // Otherwise the range ending at `begin` writes this sample, so neighbouring ranges do not both
    // store it.
    if (begin == 0) projectSample(viewer, a, b, records.samples[0]);
    for (int j = begin; j < end; ++j) {
        const RibbonSample& next = ribbon[j + 1];
        const Vec3 a1 = r * (next.point - c);
        const Vec3 b1 = r * (next.edge - c);
        const Vec3 center = 0.25 * (((a + b) + b1) + a1);
        projectSample(viewer, a1, b1, records.samples[j + 1]);
        const Vec3& normal = ribbon[j].binormal;
        const uint8 shade = shadeIndex(dot(normal, fill.light));
        ColorRef colour = fill.grey[shade];
        // Parallel sight lines share one direction, so the rotated normal settles the side without
        // a corner.
        if (fill.twoColor) colour = isFrontFacingOrthographic(r * normal) ? fill.front[shade] : fill.back[shade];
        records.rungs[j] = FrameRung{depthKey(center.z), j, colour};
        a = a1;
        b = b1;
    }
}

}  // namespace vx
