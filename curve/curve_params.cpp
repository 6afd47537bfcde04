/*
 * Holds each formula family's κ(s) and τ(s) with the step count, width and step size that suit it,
 * and turns the shell's record into what a build reads. familyPreset finds a family's row, and
 * curveDefinitionOf joins a record's numbers and frame choices to evaluators the caller has
 * chosen. The multipliers travel apart from the formulas and are applied at each step.
 */
#include "curve/curve_params.h"

#include <cmath>
#include <limits>
#include <utility>

namespace vx {

namespace {

constexpr double kRuffleArcLength = 37.699111836;  // twelve half-turns of its sine

// A row's position is its family number, so the rows must keep the order of CurveFamily.
constexpr FamilyPreset kFamilies[] = {
    {pseudobaseballKappa, pseudobaseballTau, 125, 0.3, 0.1},
    {helixKappa, helixTau, 125, 0.3, 0.1},
    {vortexKappa, vortexTau, 200, 0.1, 0.02},
    {phoneCordKappa, phoneCordTau, 160, 0.2, 0.1},
    // The Ruffle's steps cover its arc length whatever their number.
    {ruffleKappa, ruffleTau, 100, 3.5, kRuffleArcLength / 100.0},
    {randomKappa, randomTau, 125, 0.3, 0.1},
};
constexpr int kFamilyCount = sizeof(kFamilies) / sizeof(kFamilies[0]);

}  // namespace

const FamilyPreset* familyPreset(int16 family) {
    // As unsigned, -1 becomes 65535, so one comparison turns away negative numbers as well as 6
    // and above.
    const auto index = static_cast<uint16>(family);
    return index < kFamilyCount ? &kFamilies[index] : nullptr;
}

double pseudobaseballKappa(double) { return 1.0; }
double pseudobaseballTau(double s) { return std::sin(s); }

double helixKappa(double) { return 1.0; }
double helixTau(double) { return 1.0; }

double vortexKappa(double s) { return s; }
double vortexTau(double s) { return 5.0 / (1.0 + s); }

double phoneCordKappa(double s) { return std::sin(s) * 10.0; }
double phoneCordTau(double) { return 3.0; }

double ruffleKappa(double s) { return std::cos(s) * 0.6; }
double ruffleTau(double s) { return std::sin(s) * 0.6; }

double randomKappa(double) { return std::numeric_limits<double>::quiet_NaN(); }
double randomTau(double) { return std::numeric_limits<double>::quiet_NaN(); }

CurveDefinition curveDefinitionOf(const CurveParams& params, CurveFunctions functions) {
    CurveDefinition curve;
    // The record's own kappaFn and tauFn are not read: the evaluators come from the argument
    // alone.
    curve.functions = std::move(functions);
    curve.kappaMultiplier = params.kappaMultiplier;
    curve.tauMultiplier = params.tauMultiplier;
    curve.numSteps = params.numSteps;
    curve.stepSize = params.stepSize;
    curve.width = params.width;
    curve.integrator = params.frame.integrator;
    curve.ribbonFrame = params.frame.ribbonFrame;
    curve.closeSeam = params.frame.closeSeam;
    curve.markInflections = params.frame.markInflections;
    return curve;
}

}  // namespace vx
