#pragma once

#include "curve/curve_definition.h"
#include "platform/types.h"

namespace vx {

using CurveFn = CurveFormula;

enum CurveFamily : int16 {
    Pseudobaseball = 0,
    Helix = 1,
    Vortex = 2,
    PhoneCord = 3,
    Ruffle = 4,
    Random = 5,
    // The typed κ(s) and τ(s) (curve/custom_family.h). It has no row in the
    // presets table: choosing it keeps the Number of Steps, the Width and
    // the Step Size as they are.
    Custom = 6,
};

// The shell's curve record: the family last selected, its installed
// formulas (before the multipliers) and the five numbers.
struct CurveParams {
    int16 family = 0;
    CurveFn kappaFn = nullptr;
    CurveFn tauFn = nullptr;
    int16 numSteps = 125;
    double stepSize = 0.1;
    double width = 0.3;
    double kappaMultiplier = 1.0;
    double tauMultiplier = 1.0;
    // Parameters > Integrator and View > Ribbon Frame; no family changes them.
    FrameChoices frame;
};

// A family's formulas and the Number of Steps, Width and Step Size that
// suit it.
struct FamilyPreset {
    CurveFn kappaFn;
    CurveFn tauFn;
    int16 numSteps;
    double width;
    double stepSize;
};

// The preset of family 0-5 (compared as an unsigned number); nullptr for any
// other index.
const FamilyPreset* familyPreset(int16 family);

// The families' κ(s) and τ(s), before the multipliers, which the build
// applies (value × multiplier, the order each family's product had).
double pseudobaseballKappa(double s);
double pseudobaseballTau(double s);
double helixKappa(double s);
double helixTau(double s);
double vortexKappa(double s);
double vortexTau(double s);
double phoneCordKappa(double s);
double phoneCordTau(double s);
double ruffleKappa(double s);
double ruffleTau(double s);
// The Random family has no formula: its walk (curve/random_walk.h), drawn
// for each build, stands in at every step. These mark it and give NaN.
double randomKappa(double s);
double randomTau(double s);

// The definition of these parameters' curve with these functions.
CurveDefinition curveDefinitionOf(const CurveParams& params, CurveFunctions functions);

}  // namespace vx
