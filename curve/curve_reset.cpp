/*
 * Assigns fresh defaults to the shared curve state; an installed calendar clock stays in place.
 */
#include "curve/curve_params.h"
#include "curve/custom_family.h"
#include "curve/random_source.h"
#include "curve/ribbon_builder.h"

namespace vx {

void restoreCurveStartValues() {
    releaseRibbon();
    curveParams = CurveParams{};
    randomFamilyState = RandomFamilyState{};
    customFamilyState = CustomFamilyState{};
    // Must equal the initial values in random_source.cpp.
    randomState = 1946;
    randomCounter = 0;
}

}  // namespace vx
