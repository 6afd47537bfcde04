#include "curve/magnus_step.h"

#include <cmath>

namespace vx {

FrameTurn turnOf(const FrameAxes& axes) {
    // The matrix whose columns are the axes, m[row][column]; the largest of
    // w, x, y, z is found first so that nothing is divided by a small number.
    const Vec3& t = axes.tangent;
    const Vec3& n = axes.normal;
    const Vec3& b = axes.binormal;
    const double trace = t.x + n.y + b.z;
    FrameTurn q;
    if (trace > 0.0) {
        const double r = 2.0 * std::sqrt(1.0 + trace);
        q = {0.25 * r, (n.z - b.y) / r, (b.x - t.z) / r, (t.y - n.x) / r};
    } else if (t.x >= n.y && t.x >= b.z) {
        const double r = 2.0 * std::sqrt(1.0 + t.x - n.y - b.z);
        q = {(n.z - b.y) / r, 0.25 * r, (n.x + t.y) / r, (b.x + t.z) / r};
    } else if (n.y >= b.z) {
        const double r = 2.0 * std::sqrt(1.0 + n.y - t.x - b.z);
        q = {(b.x - t.z) / r, (n.x + t.y) / r, 0.25 * r, (b.y + n.z) / r};
    } else {
        const double r = 2.0 * std::sqrt(1.0 + b.z - t.x - n.y);
        q = {(t.y - n.x) / r, (b.x + t.z) / r, (b.y + n.z) / r, 0.25 * r};
    }
    return magnus_detail::unit(q);
}

}  // namespace vx
