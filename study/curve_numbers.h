#pragma once

#include <span>

#include "curve/ribbon.h"
#include "study/frame_profile.h"

namespace vx {

// The numbers of one ribbon. "Size" is the diagonal of the points' bounding
// box; a curve counts as closed when its end lies within 1 % of it from its
// start, and only then has its band a linking number, a twist and a writhe.
struct CurveNumbers {
    int samples = 0;
    double length = 0.0;          // L = (n - 1) h
    double totalCurvature = 0.0;  // ∫|κ| ds, the builder's own sum of h|κ(ih)|
    double totalTorsion = 0.0;    // ∫τ ds, likewise
    double size = 0.0;
    double closureGap = 0.0;     // |r(L) - r(0)| / size
    double frameMismatch = 0.0;  // |T(L) - T(0)| + |N(L) - N(0)|
    bool closed = false;
    // Of the closed band (each edge closed by a segment from its last point
    // to its first):
    bool linkingFound = false;  // false when no projection tried was generic
    int linking = 0;            // Lk of the curve and the band's far edge
    double twist = 0.0;         // Tw, the turns of N about T along the curve
    double writhe = 0.0;        // Wr = Lk - Tw
    // The least distance from the curve to the band's far edge, or to a part
    // of itself, over the width (study/edge_clearance.h): below 1 the band
    // passes through itself (below closerBelow, as the stepping goes), and Lk
    // counts the edges as drawn.
    double edgeClearance = 0.0;
    bool edgesCloserThanWidth = false;
};

inline constexpr double closedBelow = 0.01;  // of the size
// The stepped frame brings a rung's neighbours up to (h/w)^2 (2wκ - 1)/2 of
// the width nearer than the width; 1 % is well beyond that and well short
// of a band that passes through itself.
inline constexpr double closerBelow = 0.99;  // of the width

CurveNumbers curveNumbers(std::span<const RibbonSample> samples, const FrameProfile& profile);

// Tw of a closed band: the sum over consecutive samples (the last followed
// by the first) of the angle the band's rung turns about T once the step's
// turn of T itself is taken out, over 2π. The rung is the direction from
// the curve to the far edge (N itself for a band along the normal).
double bandTwist(std::span<const RibbonSample> samples, const FrameProfile& profile);

}  // namespace vx
