#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "curve/ribbon.h"
#include "study/curve_numbers.h"
#include "study/frame_profile.h"

// Ribbons to study: built by the program's own builder from natural
// equations, or laid out exactly from a closed form.
namespace vx::testing {

// κ(s) = a + b cos(s), τ(s) = c, d s (a clothoid's term): the gallery's
// closed curves and knots, the circle, the helix and the clothoid.
struct NaturalEquations {
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;
};

struct Band {
    std::vector<RibbonSample> samples;
    double stepSize = 0.0;
    double width = 0.0;

    FrameProfile profile() const { return frameProfile(samples, stepSize, width); }
    CurveNumbers numbers() const { return curveNumbers(samples, profile()); }
};

Band builtRibbon(const NaturalEquations& curve, int steps, double stepSize, double width);

// A band about the unit circle in the xy-plane whose rung turns `turns`
// times about the tangent (right-handed) in one trip round: Lk = Tw = turns.
Band twistedAnnulus(int turns, int steps, double width);

// The writhe of the closed polygon through the samples' points, by the Gauss
// double sum over pairs of segments, each pair's term exact (the solid angle
// the one segment sees the other under).
double gaussWrithe(const std::vector<RibbonSample>& samples);

}  // namespace vx::testing
