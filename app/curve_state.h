#pragma once

#include <string>

#include "curve/compiled_function.h"
#include "curve/curve_definition.h"
#include "curve/curve_params.h"
#include "curve/custom_family.h"
#include "curve/random_walk.h"
#include "curve/ribbon.h"

// The shell's curve records: the curve parameters, the Random family's walk,
// the typed curve, and the ribbon of the last build. The core below the
// shell takes them as values (currentCurveDefinition); nothing there reads
// these.
namespace vx {

extern CurveParams curveParams;
extern RandomFamilyState randomFamilyState;
extern CustomFamilyState customFamilyState;
// The ribbon array of the last build; empty before the first.
extern Ribbon shellRibbon;

// Puts the curve parameters, the Random family's walk, the typed curve and
// the random source back to their start values and releases the ribbon: a
// second run of the program in the same process (the tests, the fuzzer)
// starts from here.
void restoreCurveStartValues();

// Installs family 0-5's formulas and preset; raises the rebuild flag.
void selectFamily(int16 family);
void resetMultipliers();

// The Custom family becomes the current one, with its functions; the
// presets (Number of Steps, Width, Step Size) stay as they are; rebuild.
void selectCustomFamily();
// Takes these compiled functions (each already given `parameters`) as the
// family's own; the checked samples go with the functions they were of.
void installCustomFunctions(CompiledFunction kappa, CompiledFunction tau, const ExpressionParameters& parameters);
// Compiles texts that compiled before (an empty one stays uncompiled) with
// `parameters` and installs them: they give the same functions again.
void reinstallCustomTexts(const std::string& kappa, const std::string& tau, const ExpressionParameters& parameters);
void setCustomParameters(const ExpressionParameters& parameters);
// The spare samples, filled by a check of the installed functions with their
// parameters, become the ones the build reads.
void adoptCheckedSamples();
// The spare samples, for a check to fill: never storage that a definition
// handed out still reads.
CurveSamples& spareCustomSamples();

// The typed κ(s) and τ(s) times their multipliers; in curveParams they mark
// the Custom family.
double customKappa(double s);
double customTau(double s);

// The current family's κ and τ as expressions: the typed texts for the
// Custom family (when it has them), else familyKappaExpression's.
std::string currentKappaExpression();
std::string currentTauExpression();

// The curve of curveParams as a value. For the Random family this draws
// the walk of one build from the random source, so ask once per build.
CurveDefinition currentCurveDefinition();

}  // namespace vx
