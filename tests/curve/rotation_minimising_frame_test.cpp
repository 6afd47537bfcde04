#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "curve/magnus_step.h"
#include "curve/rotation_minimising_frame.h"

namespace vx::testing {
namespace {

// A helix of κ = 1, τ = 0.5 about the z axis: radius κ/ω², rise τ/ω² per
// radian, ω² = κ² + τ².
constexpr double kKappa = 1.0;
constexpr double kTau = 0.5;
constexpr double kW2 = kKappa * kKappa + kTau * kTau;

FrameAxes helixFrenet(double s) {
    const double w = std::sqrt(kW2);
    const double c = std::cos(w * s), sn = std::sin(w * s);
    const Vec3 t{-kKappa / w * sn, kKappa / w * c, kTau / w};
    const Vec3 n{-c, -sn, 0.0};
    return {t, n, cross(t, n)};
}

Vec3 helixPoint(double s) {
    const double w = std::sqrt(kW2);
    return {kKappa / kW2 * std::cos(w * s), kKappa / kW2 * std::sin(w * s), kTau / kW2 * w * s};
}

// The rate at which the frame turns about the tangent between two samples
// h apart: the part along the mean tangent of the turn from one to the next.
double twistRate(const FrameAxes& a, const FrameAxes& b, double h) {
    const FrameTurn qa = turnOf(a);
    const FrameTurn qb = turnOf(b);
    // conj(qa) * qb, the turn from a to b in a's coordinates, whose x is a's tangent.
    // q and -q are one turn: take the half with w >= 0, the short way round.
    const double flip = qa.w * qb.w + qa.x * qb.x + qa.y * qb.y + qa.z * qb.z < 0.0 ? -1.0 : 1.0;
    const double w = flip * (qa.w * qb.w + qa.x * qb.x + qa.y * qb.y + qa.z * qb.z);
    const Vec3 v = flip * Vec3{qa.w * qb.x - qa.x * qb.w - qa.y * qb.z + qa.z * qb.y,
                 qa.w * qb.y + qa.x * qb.z - qa.y * qb.w - qa.z * qb.x,
                 qa.w * qb.z - qa.x * qb.y + qa.y * qb.x - qa.z * qb.w};
    const double sinHalf = length(v);
    const Vec3 axisInA = (1.0 / sinHalf) * v;
    const double angle = 2.0 * std::atan2(sinHalf, w);
    Vec3 meanTangentInA{1.0 + dot(b.tangent, a.tangent), dot(b.tangent, a.normal), dot(b.tangent, a.binormal)};
    return angle * dot(axisInA, normalize(meanTangentInA)) / h;
}

struct Band {
    std::vector<FrameAxes> frenet;
    std::vector<FrameAxes> carried;
};

Band helixBand(double h, int count) {
    Band band;
    Vec3 normal = helixFrenet(0.0).normal;
    for (int i = 0; i < count; ++i) {
        const double s = h * i;
        const FrameAxes f = helixFrenet(s);
        if (i > 0) {
            const double before = h * (i - 1);
            normal = transportNormal({helixPoint(before), helixFrenet(before).tangent}, normal,
                                     {helixPoint(s), f.tangent});
        }
        band.frenet.push_back(f);
        band.carried.push_back({f.tangent, normal, cross(f.tangent, normal)});
    }
    return band;
}

TEST(RotationMinimisingFrame, CarriesTheBandWithoutTwistWhereFrenetTurnsAtTau) {
    // The measure itself is good to second order in h; within that the
    // Frenet band turns at τ and the carried one not at all.
    const double steps[] = {0.1, 0.05, 0.025};
    for (double h : steps) {
        const double tolerance = 0.07 * h * h;
        const Band band = helixBand(h, 125);
        for (std::size_t i = 0; i + 1 < band.frenet.size(); ++i) {
            EXPECT_NEAR(twistRate(band.frenet[i], band.frenet[i + 1], h), kTau, tolerance) << h << " " << i;
            EXPECT_NEAR(twistRate(band.carried[i], band.carried[i + 1], h), 0.0, tolerance) << h << " " << i;
        }
    }
}

TEST(RotationMinimisingFrame, TurnsAgainstTheFrenetNormalByTheTotalTorsion) {
    // Relative to the Frenet frame the carried normal turns at -τ, so after
    // arc length s it is -τ s about the tangent from N; the error shrinks
    // with the fourth power of the step.
    struct Case {
        double h;
        double tolerance;
    };
    const Case cases[] = {{0.1, 1e-5}, {0.05, 1e-6}};
    for (const Case& c : cases) {
        const int count = static_cast<int>(std::lround(12.0 / c.h)) + 1;
        const Band band = helixBand(c.h, count);
        const FrameAxes& f = band.frenet.back();
        const double turned = angleAbout(f.normal, band.carried.back().normal, f.tangent);
        const double expected = std::remainder(-kTau * 12.0, 2 * std::acos(-1.0));
        EXPECT_NEAR(turned, expected, c.tolerance) << c.h;
        EXPECT_NEAR(length(band.carried.back().normal), 1.0, 1e-14);
        EXPECT_NEAR(dot(band.carried.back().normal, f.tangent), 0.0, 1e-14);
    }
}

TEST(RotationMinimisingFrame, LeavesAStraightOrStillCurveAlone) {
    const Vec3 n{0.0, 1.0, 0.0};
    const CurvePoint here{{0, 0, 0}, {1, 0, 0}};
    EXPECT_EQ(transportNormal(here, n, {{2, 0, 0}, {1, 0, 0}}), n);  // a straight line
    EXPECT_EQ(transportNormal(here, n, here), n);                     // no step at all
}

TEST(RotationMinimisingFrame, AngleAboutAndTurnAboutUndoEachOther) {
    const Vec3 axis = [] {
        Vec3 a{1, 2, 2};
        return normalize(a);
    }();
    const Vec3 n = [&] {
        Vec3 v = cross(axis, Vec3{0, 0, 1});
        return normalize(v);
    }();
    const double angles[] = {0.0, 0.3, -1.2, 3.0, -3.0};
    for (double angle : angles) {
        const Vec3 turned = turnAbout(n, axis, angle);
        EXPECT_NEAR(angleAbout(n, turned, axis), angle, 1e-14) << angle;
        EXPECT_NEAR(dot(turned, axis), 0.0, 1e-15);
    }
}

}  // namespace
}  // namespace vx::testing
