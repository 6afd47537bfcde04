#pragma once

#include "curve/curve_definition.h"
#include "curve/curve_params.h"
#include "geometry/vec3.h"
#include "platform/window/window_services.h"

namespace vx {

struct RibbonSample {
    Vec3 point;
    Vec3 edge;      // point + width * principal normal
    Vec3 binormal;  // tangent x normal, not renormalised: the face normal
};

// One rung of the ladder: the quadrilateral between two consecutive samples.
// One rung of the ladder: the quadrilateral between two consecutive samples.
// Its four corners live inside it, so a rung and its corners are made and
// released together, and the rendering pass can reorder rungs by plain copies.
struct Quadrilateral {
    Vec3 corners[4];  // view space, once a frame has filled them
    Vec3 center;
    Vec3 normal;
    uint8 shade = 0;
};

// The arrays of the last build; empty before the first.
struct RibbonArrays {
    RibbonSample* ribbon = nullptr;
    int ribbonCount = 0;
    Quadrilateral* ladder = nullptr;
    int ladderCount = 0;
};

extern RibbonArrays ribbonArrays;

// Integrates the frame for numSteps samples, replaces both arrays and fits
// the global viewer. On an allocation failure it shows "Memory Problems!"
// and sends Destroy to `window`.
// `choices` pick the integrator and the band's frame; the classic ones by
// default. With a rotation-minimising frame `holonomy`, when given, gets the
// band's closing angle (0 for the Frenet band).
void buildRibbon(WindowHandle window, int16 numSteps, double stepSize, double width,
                 CurveFn kappaFn, CurveFn tauFn, const FrameChoices& choices = {}, double* holonomy = nullptr);

// Releases both arrays (at the end of the program, and between tests).
void releaseRibbon();

}  // namespace vx
