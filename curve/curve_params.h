#pragma once

#include "curve/curve_definition.h"
#include "platform/types.h"

namespace vx {

using CurveFn = double (*)(double s);

enum CurveFamily : int16 {
    Pseudobaseball = 0,
    Helix = 1,
    Vortex = 2,
    PhoneCord = 3,
    Ruffle = 4,
    Random = 5,
    // The typed κ(s) and τ(s) (curve/custom_family.h). It has no row in the
    // presets table: it is chosen with selectCustomFamily, which keeps the
    // Number of Steps, the Width and the Step Size as they are.
    Custom = 6,
};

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

extern CurveParams curveParams;

// The Random family's walk, kept between builds.
struct RandomFamilyState {
    bool seedPending = true;
    uint16 randomSeed = 0;
    double kappaWalk = 1.0;
    double tauWalk = 1.0;
};

extern RandomFamilyState randomFamilyState;

// Puts the curve parameters, the Random family's walk and the random source
// back to their start values and releases the ribbon: a second run of the
// program in the same process (the tests, the fuzzer) starts from here.
void restoreCurveStartValues();

void selectFamily(int16 family);
void resetMultipliers();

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
double randomKappa(double s);
double randomTau(double s);

}  // namespace vx
