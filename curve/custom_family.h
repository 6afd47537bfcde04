#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "curve/compiled_function.h"
#include "platform/types.h"

namespace vx {

// The values of both functions at the samples of one build, as the check
// before a curve is applied computed them. Each entry is the function's value
// at exactly that s (the same bits), so the builder may take it from here
// instead of evaluating the expression again: the doubles are the same.
struct CurveSamples {
    std::vector<double> s;
    std::vector<double> kappa;
    std::vector<double> tau;
};

// The Custom family's typed functions and their parameters, kept between
// builds beside the Random family's walk. Change it through the functions
// below, which also forget the remembered value of κ.
struct CustomFamilyState {
    CompiledFunction kappa;
    CompiledFunction tau;
    ExpressionParameters parameters;
    // The builder asks for κ twice at each s; the second answer is the
    // first's value, so the expression runs once per step. The same s means
    // the same bits (so -0 and +0 are told apart).
    bool kappaKnown = false;
    double kappaAt = 0.0;
    double kappaValue = 0.0;
    // The checked values of the installed functions, read in the builder's
    // order from `nextSample` on; `spareSamples` is where the next check
    // writes (the two keep their memory, so a slider's checks allocate none).
    CurveSamples samples;
    CurveSamples spareSamples;
    std::size_t nextSample = 0;
};

extern CustomFamilyState customFamilyState;

// The Custom family becomes the current one, with its functions; the
// presets (Number of Steps, Width, Step Size) stay as they are; rebuild.
void selectCustomFamily();

// Takes these compiled functions (each already given `parameters`) as the
// family's own.
void installCustomFunctions(CompiledFunction kappa, CompiledFunction tau,
                            const ExpressionParameters& parameters);
void setCustomParameters(const ExpressionParameters& parameters);
// The spare samples, filled by a check of the installed functions with their
// parameters, become the ones the builder reads.
void adoptCheckedSamples();

// The family's κ(s) and τ(s): the expression's value, then × the multiplier.
double customKappa(double s);
double customTau(double s);

// A family's functions written as expressions, without the multipliers,
// so that the Custom family with them draws that family's ribbon. The
// Random family, which has no formula, gives the Helix's; the Custom family
// gives its own texts.
std::string familyKappaExpression(int16 family);
std::string familyTauExpression(int16 family);

}  // namespace vx
