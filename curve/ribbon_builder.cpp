#include "curve/ribbon_builder.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>

#include "app/app_state.h"
#include "curve/accurate_steps.h"
#include "curve/classic_steps.h"
#include "curve/ribbon_band.h"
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

// The arrays are plain storage of records that need no construction: the
// ribbon is written whole by every build, and a new ladder comes zeroed
// from calloc, which for a large array maps fresh pages that are zero
// already and are not touched until a rung is written (a frame writes none).
void releaseRibbonArray() {
    std::free(ribbonArrays.ribbon);
    ribbonArrays.ribbon = nullptr;
    ribbonArrays.ribbonCount = 0;
}

void releaseLadderArray() {
    std::free(ribbonArrays.ladder);
    ribbonArrays.ladder = nullptr;
    ribbonArrays.ladderCount = 0;
}

static_assert(std::is_trivially_copyable_v<RibbonSample> && std::is_trivially_destructible_v<RibbonSample> &&
                  std::is_trivially_copyable_v<Quadrilateral> && std::is_trivially_destructible_v<Quadrilateral>,
              "the arrays hold records that malloc and calloc may create");

// Storage for count records (count may be 0: a ladder of no rungs is still
// an array), zeroed when asked.
template <typename T>
T* allocateArray(int count, bool zeroed) {
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 1;
    return static_cast<T*>(zeroed ? std::calloc(n, sizeof(T)) : std::malloc(n * sizeof(T)));
}

// Step 1: arrays for `count` samples and count - 1 rungs. The last build's
// arrays are kept when they have those sizes, since this build overwrites
// every sample and nothing reads a rung it has not written itself; other
// sizes get new arrays, each released first. Either way each array is
// asked of the allocation gate, and a refusal (or a failed allocation)
// leaves the arrays as the failure paths say: the ribbon refused, it is
// empty and the old ladder stays; the ladder refused, it is empty and the
// ribbon holds only zeroed samples.
bool provideArrays(WindowHandle window, int count) {
    const bool keepRibbon = ribbonArrays.ribbon != nullptr && ribbonArrays.ribbonCount == count;
    if (!keepRibbon) releaseRibbonArray();
    if (!allocationAllowed(AllocationSite::RibbonArray)) {
        releaseRibbonArray();
        failAllocation(window, "Failure in Ribbon Allocation!");
        return false;
    }
    if (!keepRibbon) {
        RibbonSample* ribbon = allocateArray<RibbonSample>(count, false);
        if (ribbon == nullptr) {
            failAllocation(window, "Failure in Ribbon Allocation!");
            return false;
        }
        ribbonArrays.ribbon = ribbon;
        ribbonArrays.ribbonCount = count;
    }

    const bool keepLadder = ribbonArrays.ladder != nullptr && ribbonArrays.ladderCount == count - 1;
    if (!keepLadder) releaseLadderArray();
    Quadrilateral* ladder = nullptr;
    if (allocationAllowed(AllocationSite::LadderArray)) {
        ladder = keepLadder ? ribbonArrays.ladder : allocateArray<Quadrilateral>(count - 1, true);
    }
    if (ladder == nullptr) {
        releaseLadderArray();
        std::fill_n(ribbonArrays.ribbon, count, RibbonSample{});
        failAllocation(window, "Failure in Ladder Allocation!");
        return false;
    }
    ribbonArrays.ladder = ladder;
    ribbonArrays.ladderCount = count - 1;
    return true;
}

// Where the points lie: their sum, and the box from the origin (the first
// point) that holds them all.
struct PointSpread {
    Vec3 sum;
    Vec3 lo;
    Vec3 hi;
};

// Step 2: the frame stepped along the curve, one sample per step.
PointSpread integrateFrame(RibbonSample* ribbon, int count, double stepSize, double width, CurveFn kappaFn,
                           CurveFn tauFn) {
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
    return PointSpread{sum, lo, hi};
}

// The accurate steps. The Random family's walk draws anew at every call, so
// it is asked as the classic step asks it (κ, κ, τ at each step's end, the
// same draws) and each step goes exactly along the mean of its two κ.
template <class Band>
void accurateSteps(int count, double h, CurveFn kappaFn, CurveFn tauFn, Band& band) {
    if (kappaFn == randomKappa) {
        double s = 0.0;
        stepByConstantPieces(count, h, [&](int) {
            s = s + h;
            const double k1 = kappaFn(s);
            const double k2 = kappaFn(s);
            return CurvatureAt{0.5 * (k1 + k2), tauFn(s)};
        }, band);
        // The classic build also draws for the step after the last sample:
        // so does this one, and the walk ends where the classic one ends.
        if (count > 0) {
            s = s + h;
            kappaFn(s);
            kappaFn(s);
            tauFn(s);
        }
        return;
    }
    stepByGaussPoints(count, h, [&](double s) {
        const double k = kappaFn(s);
        return CurvatureAt{k, tauFn(s)};
    }, band);
}

template <class Band>
void stepBand(int count, double h, CurveFn kappaFn, CurveFn tauFn, Integrator integrator, Band& band) {
    if (integrator == Integrator::Accurate) {
        accurateSteps(count, h, kappaFn, tauFn, band);
    } else {
        classicSteps(count, h, kappaFn, tauFn, band);
    }
}

// Where the recorded points lie, summed and bounded in their order.
PointSpread spreadOf(const RibbonSample* ribbon, int count) {
    PointSpread spread;
    for (int i = 0; i < count; ++i) {
        const Vec3& point = ribbon[i].point;
        spread.sum = spread.sum + point;
        if (point.x < spread.lo.x) spread.lo.x = point.x;
        if (point.x > spread.hi.x) spread.hi.x = point.x;
        if (point.y < spread.lo.y) spread.lo.y = point.y;
        if (point.y > spread.hi.y) spread.hi.y = point.y;
        if (point.z < spread.lo.z) spread.lo.z = point.z;
        if (point.z > spread.hi.z) spread.hi.z = point.z;
    }
    return spread;
}

// Step 3: the viewer centred on the mean point and sized by the box's
// farthest corner from it.
void fitViewer(const PointSpread& spread, int count) {
    const Vec3& sum = spread.sum;
    const Vec3& lo = spread.lo;
    const Vec3& hi = spread.hi;
    const double n = static_cast<double>(count);
    const Vec3 mean{sum.x / n, sum.y / n, sum.z / n};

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

}  // namespace

void releaseRibbon() {
    releaseRibbonArray();
    releaseLadderArray();
}

void buildRibbon(WindowHandle window, int16 numSteps, double stepSize, double width,
                 CurveFn kappaFn, CurveFn tauFn, const FrameChoices& choices, double* holonomy) {
    if (holonomy != nullptr) *holonomy = 0.0;
    // A ribbon needs at least one sample (and a ladder of numSteps - 1
    // rungs); without one there is nothing to build or to fit the viewer to.
    if (numSteps < 1) {
        releaseRibbon();
        return;
    }
    const int count = numSteps;
    if (!provideArrays(window, count)) return;
    RibbonSample* ribbon = ribbonArrays.ribbon;
    if (choices.integrator == Integrator::Classic && choices.ribbonFrame == RibbonFrame::Frenet) {
        fitViewer(integrateFrame(ribbon, count, stepSize, width, kappaFn, tauFn), count);
        return;
    }
    if (choices.ribbonFrame == RibbonFrame::RotationMinimising) {
        RotationMinimisingBand band(ribbon, width, choices.closeSeam);
        stepBand(count, stepSize, kappaFn, tauFn, choices.integrator, band);
        if (holonomy != nullptr) *holonomy = band.holonomy();
    } else {
        FrenetBand band{ribbon, width};
        stepBand(count, stepSize, kappaFn, tauFn, choices.integrator, band);
    }
    fitViewer(spreadOf(ribbon, count), count);
}

}  // namespace vx
