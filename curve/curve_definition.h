#pragma once

#include <memory>
#include <vector>

#include "platform/types.h"

// What a ribbon is built from, as one value: κ(s) and τ(s), the multipliers,
// Number of Steps, Step Size and Width, and how the frame is stepped. A
// definition reads no global and changes nothing while a build reads it.
namespace vx {

class CompiledFunction;

// A family's curvature or torsion as a formula of the arc length alone,
// before its multiplier: the same s gives the same bits, on any thread.
using CurveFormula = double (*)(double s);

// Values of κ and τ at the steps of the classic integrator: entry i holds
// the arc length of step i (reached by repeated addition of the Step Size)
// and what the step takes there. `secondKappa` is the κ of the step's
// second evaluation where it differs from the first (the Random walk draws
// anew at each call); empty, it is `kappa`.
struct CurveSamples {
    std::vector<double> s;
    std::vector<double> kappa;
    std::vector<double> secondKappa;
    std::vector<double> tau;
};

// κ(s) and τ(s) before the multipliers, as the build reads them: at step i,
// the samples' entry i when its s is the step's s to the bit, otherwise the
// typed expression when there is one, otherwise the formula.
struct CurveFunctions {
    CurveFormula kappaFormula = nullptr;
    CurveFormula tauFormula = nullptr;
    // Shared and never written once handed over, so a copy of the
    // definition reads them safely from another thread.
    std::shared_ptr<const CurveSamples> samples;
    // Borrowed from their owner, which keeps them alive and unchanged while
    // a build runs; an expression evaluates on one thread at a time.
    const CompiledFunction* kappaExpression = nullptr;
    const CompiledFunction* tauExpression = nullptr;
};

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

// How the band is stepped and laid, as the shell keeps the choices of its
// menus beside the curve's own numbers.
struct FrameChoices {
    Integrator integrator = Integrator::Classic;
    RibbonFrame ribbonFrame = RibbonFrame::Frenet;
    // A rotation-minimising band's closing angle spread along it.
    bool closeSeam = false;
    // The pieces where κ changes sign outlined apart.
    bool markInflections = false;
};

struct CurveDefinition {
    CurveFunctions functions;
    double kappaMultiplier = 1.0;
    double tauMultiplier = 1.0;
    int16 numSteps = 125;
    double stepSize = 0.1;
    double width = 0.3;
    Integrator integrator = Integrator::Classic;
    RibbonFrame ribbonFrame = RibbonFrame::Frenet;
    // With RotationMinimising: the closing angle spread evenly along the band.
    bool closeSeam = false;
    // The rungs where κ passes through zero flagged in the ribbon.
    bool markInflections = false;
};

}  // namespace vx
