#pragma once

#include <span>
#include <vector>

#include "curve/ribbon.h"
#include "geometry/vec3.h"

namespace vx {

// The moving frame and the two functions at one sample of a ribbon.
struct FrameAt {
    double s = 0.0;      // arc length, i * h
    double kappa = 0.0;  // κ(s), multiplier included
    double tau = 0.0;    // τ(s), multiplier included
    Vec3 point;          // r(s)
    Vec3 tangent;        // T, a unit vector
    Vec3 normal;         // N, a unit vector
    Vec3 binormal;       // B = T x N, made unit
};

// κ and τ as the builder used them are read back from the samples
// themselves, so every curve (a family, a typed one, the Random walk) gives
// its own values without being evaluated again. One Euler step takes the
// frame (T, N, B) at sample i to T' = (T + hκN)/|..|, N' = (N + hτB - hκT)/|..|:
// T' and N' measured in that frame give hκ and hτ exactly, in exact arithmetic.
// Sample i holds the values at s = i h, the ones that made its frame; the
// builder never evaluates at s = 0, so sample 0 takes the straight line
// through samples 1 and 2 (exact for a constant and for κ = a s).
struct FrameProfile {
    double stepSize = 0.0;
    double width = 0.0;
    std::vector<FrameAt> samples;
};

// `bandAlongNormal` false: the band was laid along another normal than the
// principal one (a rotation-minimising frame), so the samples hold no Frenet
// frame to read; the frame and the functions are then those of the curve's
// points alone, the polygon's turning angles over h: κ comes out as |κ|.
FrameProfile frameProfile(std::span<const RibbonSample> samples, double stepSize, double width,
                          bool bandAlongNormal = true);

// The frame at sample i of a ribbon of n samples, without the whole profile:
// what a point shown on the curve needs at the frame rate. It reads samples
// i - 1 to i + 1 only.
FrameAt frameAtSample(std::span<const RibbonSample> samples, double stepSize, double width, int i);

// The sample nearest arc length s on a ribbon of n samples h apart (the
// first or the last beyond the ends).
int sampleNearest(double s, double stepSize, int n);

// Where κ changes sign between samples (the frame's N then swings to the
// other side): each place by the straight line between the two samples
// around it, zeros on samples between them skipped over.
std::vector<double> kappaZeros(const FrameProfile& profile);

}  // namespace vx
