/*
 * Checks x, y and z in that order and describes the first one that would not be finite in the
 * chosen number type; later ones go unreported.
 */
#include "io/mesh_coordinates.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "platform/c_numbers.h"

namespace vx {

std::string coordinateProblem(const Vec3& v, const std::string& what, CoordinateType type) {
    const double parts[3] = {v.x, v.y, v.z};
    const char names[3] = {'x', 'y', 'z'};
    for (int k = 0; k < 3; ++k) {
        const double value = parts[k];
        // Compared, not converted: a double beyond a float's range has no
        // float to convert to.
        const bool fits = std::isfinite(value) && (type == CoordinateType::Double || std::fabs(value) <= FLT_MAX);
        if (fits) continue;
        const CNumberFormat cNumbers;
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", value);
        std::string problem = what + " has " + names[k] + " = " + text;
        // A finite value gets here only for Float, since Double accepts every finite one; NaN and
        // infinity go without this ending.
        if (std::isfinite(value)) problem += ", beyond a 32-bit float";
        return problem;
    }
    return {};
}

}  // namespace vx
