#pragma once

#include "platform/types.h"

namespace vx {

// How the frame is carried from one step to the next.
enum class Integrator : uint8 {
    Classic,   // an explicit Euler step, κ, κ, τ evaluated at each step's s
    Accurate,  // a fourth-order Magnus step, κ and τ at the step's Gauss points
};

// Which frame widens the curve into the ribbon.
enum class RibbonFrame : uint8 {
    Frenet,              // along the principal normal
    RotationMinimising,  // along a normal carried without turning about the tangent
};

// How the band is stepped and laid, beside the curve's own numbers.
struct FrameChoices {
    Integrator integrator = Integrator::Classic;
    RibbonFrame ribbonFrame = RibbonFrame::Frenet;
    // A rotation-minimising band's closing angle spread along it.
    bool closeSeam = false;
    // The pieces where κ changes sign outlined apart.
    bool markInflections = false;
};

}  // namespace vx
