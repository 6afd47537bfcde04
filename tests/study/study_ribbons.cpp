/*
 * Makes the bands the study tests measure, and a writhe to check them against. One kind of band
 * comes from the program's own builder, fed with curvature and torsion formulas; the other is laid
 * directly on the unit circle with a turning rung. The formulas read their coefficients from a
 * shared variable, which has to be set before each build. The writhe is summed over pairs of
 * segments from the points alone, so it does not depend on linking or twist.
 */
#include "tests/study/study_ribbons.h"

#include "curve/ribbon_builder.h"

#include <algorithm>

namespace vx::testing {

namespace {

// Holds one curve at a time, so builds must run one after another.
NaturalEquations current;
double kappaOf(double s) { return (current.a + current.b * std::cos(s)) + current.d * s; }
double tauOf(double) { return current.c; }

// Unit vectors of the short sides' cross products too, which normalize's
// floor of 0.0001 would replace.
Vec3 unitOf(Vec3 v) {
    // Points in line give a zero cross product; the zero vector then adds nothing, where dividing
    // would give NaN.
    const double len = length(v);
    return len > 0.0 ? (1.0 / len) * v : Vec3{};
}

}  // namespace

Band builtRibbon(const NaturalEquations& curve, int steps, double stepSize, double width) {
    current = curve;
    CurveDefinition definition;
    definition.functions.kappaFormula = kappaOf;
    definition.functions.tauFormula = tauOf;
    definition.numSteps = static_cast<int16>(steps);
    definition.stepSize = stepSize;
    definition.width = width;
    vx::Ribbon built;
    if (buildRibbon(definition, built) != BuildOutcome::Built) return {};
    // Copies the samples out, since `built` ends with this call.
    return Band{{built.samples(), built.samples() + built.count()}, stepSize, width};
}

// The last sample stays one step short of the first, and a whole number of turns brings the rung
// back to its start.
Band twistedAnnulus(int turns, int steps, double width) {
    Band ribbon;
    ribbon.stepSize = 2.0 * std::numbers::pi / steps;
    ribbon.width = width;
    for (int i = 0; i < steps; ++i) {
        const double theta = i * ribbon.stepSize;
        const Vec3 point{std::cos(theta), std::sin(theta), 0.0};
        const Vec3 tangent{-std::sin(theta), std::cos(theta), 0.0};
        const Vec3 inward{-point.x, -point.y, 0.0};
        const double phi = turns * theta;
        const Vec3 rung = std::cos(phi) * inward + std::sin(phi) * cross(tangent, inward);
        ribbon.samples.push_back({point, point + width * rung, cross(tangent, rung)});
    }
    return ribbon;
}

double gaussWrithe(const std::vector<RibbonSample>& samples) {
    const size_t n = samples.size();
    // Wraps round, so p(n) is p(0) and the last segment closes the curve.
    auto p = [&](size_t i) { return samples[i % n].point; };
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours round the closing segment
            const Vec3 r13 = p(j) - p(i), r14 = p(j + 1) - p(i);
            const Vec3 r23 = p(j) - p(i + 1), r24 = p(j + 1) - p(i + 1);
            const Vec3 n1 = unitOf(cross(r13, r14)), n2 = unitOf(cross(r14, r24));
            const Vec3 n3 = unitOf(cross(r24, r23)), n4 = unitOf(cross(r23, r13));
            // Rounding can carry a dot product just past 1, where asin returns NaN.
            auto arcsin = [](double x) { return std::asin(std::clamp(x, -1.0, 1.0)); };
            const double omega =
                arcsin(dot(n1, n2)) + arcsin(dot(n2, n3)) + arcsin(dot(n3, n4)) + arcsin(dot(n4, n1));
            const double side = dot(cross(p(j + 1) - p(j), p(i + 1) - p(i)), r13);
            sum += side > 0.0 ? omega : -omega;
        }
    }
    // Each pair was summed once, hence the 2.
    return 2.0 * sum / (4.0 * std::numbers::pi);
}

}  // namespace vx::testing
