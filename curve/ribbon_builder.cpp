#include "curve/ribbon_builder.h"

#include <new>

#include "app/app_state.h"
#include "geometry/vec3.h"
#include "platform/allocation_gate.h"
#include "resources/captions.h"
#include "viewer/viewer.h"

namespace vx {

RibbonArrays ribbonArrays;

namespace {

// The program cannot go on without its arrays: tell the user and end it.
void failAllocation(WindowHandle window, const char* text) {
    messageBox(window, text, memoryProblemsCaption, mbOk | mbIconExclamation);
    sendMessage(window, Msg::Destroy, 0, 0);
}

void releaseRibbonArray() {
    delete[] ribbonArrays.ribbon;
    ribbonArrays.ribbon = nullptr;
    ribbonArrays.ribbonCount = 0;
}

void releaseLadderArray() {
    delete[] ribbonArrays.ladder;
    ribbonArrays.ladder = nullptr;
    ribbonArrays.ladderCount = 0;
}

template <typename T>
T* allocateArray(AllocationSite site, int count) {
    if (!allocationAllowed(site)) return nullptr;
    return new (std::nothrow) T[static_cast<std::size_t>(count)];
}

}  // namespace

void releaseRibbon() {
    releaseRibbonArray();
    releaseLadderArray();
}

void buildRibbon(WindowHandle window, int16 numSteps, double stepSize, double width,
                 CurveFn kappaFn, CurveFn tauFn) {
    // A ribbon needs at least one sample (and a ladder of numSteps - 1
    // rungs); without one there is nothing to build or to fit the viewer to.
    if (numSteps < 1) {
        releaseRibbon();
        return;
    }
    const int count = numSteps;

    releaseRibbonArray();
    RibbonSample* ribbon = allocateArray<RibbonSample>(AllocationSite::RibbonArray, count);
    if (ribbon == nullptr) {
        failAllocation(window, "Failure in Ribbon Allocation!");
        return;
    }
    ribbonArrays.ribbon = ribbon;
    ribbonArrays.ribbonCount = count;

    releaseLadderArray();
    Quadrilateral* ladder = allocateArray<Quadrilateral>(AllocationSite::LadderArray, count - 1);
    if (ladder == nullptr) {
        failAllocation(window, "Failure in Ladder Allocation!");
        return;
    }
    ribbonArrays.ladder = ladder;
    ribbonArrays.ladderCount = count - 1;

    const double h = stepSize;
    const double w = width;
    Vec3 t0{1.0, 1.0, 1.0};
    Vec3 n0{-1.0, -1.0, 2.0};
    Vec3 tangent = normalize(t0);
    Vec3 normal = normalize(n0);
    Vec3 binormal = cross(tangent, normal);
    Vec3 point;
    Vec3 edge = point + w * normal;
    double s = 0.0;
    Vec3 sum;
    Vec3 lo;
    Vec3 hi;

    for (int i = 0; i < count; ++i) {
        sum = sum + point;
        if (point.x < lo.x) lo.x = point.x;
        if (point.x > hi.x) hi.x = point.x;
        if (point.y < lo.y) lo.y = point.y;
        if (point.y > hi.y) hi.y = point.y;
        if (point.z < lo.z) lo.z = point.z;
        if (point.z > hi.z) hi.z = point.z;

        RibbonSample& sample = ribbon[i];
        sample.point = point;
        sample.edge = edge;
        sample.binormal = binormal;

        // An explicit Euler step of T' = kN, N' = -kT + tB; the family
        // functions are called kappa, kappa, tau, all at the same s.
        const Vec3 nextPoint = point + h * tangent;
        s = s + h;
        const double k1 = kappaFn(s) * h;
        Vec3 turnedTangent = tangent + k1 * normal;
        const Vec3 nextTangent = normalize(turnedTangent);
        const double k2 = kappaFn(s) * h;
        const double twist = tauFn(s) * h;
        Vec3 turnedNormal = (normal + twist * binormal) - k2 * tangent;
        const Vec3 nextNormal = normalize(turnedNormal);

        tangent = nextTangent;
        normal = nextNormal;
        edge = nextPoint + w * normal;
        binormal = cross(tangent, normal);
        point = nextPoint;
    }

    const double n = static_cast<double>(count);
    const Vec3 mean{sum.x / n, sum.y / n, sum.z / n};

    // The box starts at the origin, which is the first point, so it is the
    // points' own bounding box. Its farthest corner from the mean sizes the view.
    const Vec3 box[8] = {
        {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z},
        {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z},
    };
    double radius = 0.0;
    for (const Vec3& corner : box) {
        const double d = length(corner - mean);
        if (radius < d) radius = d;
    }

    theViewer.center = mean;
    setViewerSize(theViewer, radius);
}

}  // namespace vx
