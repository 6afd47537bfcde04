#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "curve/compiled_function.h"
#include "curve/curve_definition.h"
#include "platform/types.h"

namespace vx {

// The Custom family's typed functions and their parameters, kept between
// builds beside the Random family's walk.
struct CustomFamilyState {
    CompiledFunction kappa;
    CompiledFunction tau;
    ExpressionParameters parameters;
    // The checked values of the installed functions, which the build reads
    // at its steps; `spareSamples` is where the next check writes. Each
    // keeps its memory, so a slider's checks allocate none, unless a
    // definition handed out still holds it.
    std::shared_ptr<CurveSamples> samples = std::make_shared<CurveSamples>();
    std::shared_ptr<CurveSamples> spareSamples = std::make_shared<CurveSamples>();
};

// Where typed functions first fail to give a finite number.
struct NonFiniteSample {
    bool inKappa = true;  // else in τ
    double s = 0.0;
    int step = 0;         // counted from 1
    double value = 0.0;   // what the function gave there
    bool abandoned = false;  // the sampling was given up part way, on ask
};

// Samples `kappa` and `tau` at the steps of numSteps of stepSize as the
// classic build takes them: s = h, then s + h, ... by repeated addition,
// κ before τ at each s (τ only where κ is finite). True when every value is
// finite: then `samples`, when given, holds every s and both values, for the
// build to read. False with `where` at the first value that is not; the
// samples are then left without entries. With the Accurate integrator the
// points are those it samples instead: the two Gauss points of each of the
// numSteps - 1 steps, in order, `step` counting the steps. When `abandon`
// turns true part way (a newer edit came), the sampling stops there: false
// with `where.abandoned`.
bool sampleTypedCurve(const CompiledFunction& kappa, const CompiledFunction& tau, int16 numSteps, double stepSize,
                      NonFiniteSample& where, CurveSamples* samples = nullptr,
                      Integrator integrator = Integrator::Classic, const std::atomic<bool>* abandon = nullptr);

// The evaluators of a typed curve: its checked samples, and its expressions
// where a step's s is not among them.
CurveFunctions customFunctions(const CustomFamilyState& state);

// A family's functions written as expressions, without the multipliers,
// so that the Custom family with them draws that family's ribbon. The
// Random family, which has no formula, and any other index give the
// Helix's.
std::string familyKappaExpression(int16 family);
std::string familyTauExpression(int16 family);

}  // namespace vx
