#include "curve/curve_params.h"
#include "curve/random_source.h"
#include "curve/ribbon_builder.h"

namespace vx {

void restoreCurveStartValues() {
    releaseRibbon();
    curveParams = CurveParams{};
    randomFamilyState = RandomFamilyState{};
    randomState = 1946;
    randomCounter = 0;
}

}  // namespace vx
