#pragma once

#include <cmath>

// The first two samples of the helix ribbon (curvature and torsion 1, step
// 0.1, width 0.3), worked out by hand: the start frame, then one explicit
// Euler step of T' = kN, N' = -kT + tB, each number written out on its own
// rather than through the program's vector code. The test's order of
// operations is its own, so it agrees with the program's to a few units in
// the last place.
namespace vx::test {

struct WorkedSample {
    double point[3];
    double edge[3];
    double binormal[3];
};

struct HelixFirstStep {
    WorkedSample first;
    WorkedSample second;
};

inline constexpr double workedStepSize = 0.1;
inline constexpr double workedWidth = 0.3;
// Agreement to a few units in the last place of numbers below 1.
inline constexpr double workedTolerance = 1e-15;

inline HelixFirstStep helixFirstStep() {
    const double h = workedStepSize;
    const double w = workedWidth;
    const double r3 = std::sqrt(3.0);
    const double r6 = std::sqrt(6.0);
    const double r2 = std::sqrt(2.0);
    // T0 = (1, 1, 1) / √3, N0 = (-1, -1, 2) / √6, B0 = T0 × N0 = (3, -3, 0) / √18 = (1, -1, 0) / √2.
    const double t0[3] = {1 / r3, 1 / r3, 1 / r3};
    const double n0[3] = {-1 / r6, -1 / r6, 2 / r6};
    const double b0[3] = {1 / r2, -1 / r2, 0.0};

    HelixFirstStep worked{};
    WorkedSample& a = worked.first;
    WorkedSample& b = worked.second;
    for (int k = 0; k < 3; ++k) {
        a.point[k] = 0.0;
        a.edge[k] = w * n0[k];
        a.binormal[k] = b0[k];
    }
    // One step: the point moves along T0; T turns towards N, N away from T and towards B.
    double t1[3];
    double n1[3];
    for (int k = 0; k < 3; ++k) {
        t1[k] = t0[k] + h * n0[k];
        n1[k] = n0[k] + h * b0[k] - h * t0[k];
    }
    const double t1Length = std::sqrt(t1[0] * t1[0] + t1[1] * t1[1] + t1[2] * t1[2]);
    const double n1Length = std::sqrt(n1[0] * n1[0] + n1[1] * n1[1] + n1[2] * n1[2]);
    for (int k = 0; k < 3; ++k) {
        t1[k] /= t1Length;
        n1[k] /= n1Length;
        b.point[k] = h * t0[k];
        b.edge[k] = b.point[k] + w * n1[k];
    }
    b.binormal[0] = t1[1] * n1[2] - t1[2] * n1[1];
    b.binormal[1] = t1[2] * n1[0] - t1[0] * n1[2];
    b.binormal[2] = t1[0] * n1[1] - t1[1] * n1[0];
    return worked;
}

}  // namespace vx::test
