#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "curve/magnus_step.h"

namespace vx::testing {
namespace {

using Fn = std::function<double(double)>;

const double kPi = std::acos(-1.0);

// The classic starting frame.
FrameAxes startAxes() {
    const double r3 = std::sqrt(3.0), r6 = std::sqrt(6.0), r2 = std::sqrt(2.0);
    return {{1 / r3, 1 / r3, 1 / r3}, {-1 / r6, -1 / r6, 2 / r6}, {1 / r2, -1 / r2, 0.0}};
}

// The poses of `count` samples, h apart from s = 0, each step sampling κ
// and τ at its Gauss points.
std::vector<FramePose> integrate(const Fn& kappa, const Fn& tau, double h, int count) {
    std::vector<FramePose> poses;
    FramePose pose{{}, turnOf(startAxes())};
    double s = 0.0;
    for (int i = 0; i < count; ++i) {
        poses.push_back(pose);
        const GaussPoints g = gaussPoints(s, h);
        pose = magnusStep(pose, axesOf(pose.turn), {kappa(g.first), tau(g.first)},
                          {kappa(g.second), tau(g.second)}, h);
        s = s + h;
    }
    return poses;
}

// A point given in the starting frame's coordinates, in the world's.
Vec3 inStartFrame(double t, double n, double b) {
    const FrameAxes a = startAxes();
    return (t * a.tangent + n * a.normal) + b * a.binormal;
}

// Exact curves of constant κ and τ, and the clothoid κ = s, τ = 0.
Vec3 helixAt(double kappa, double tau, double s) {
    const double w2 = kappa * kappa + tau * tau;
    const double w = std::sqrt(w2);
    return inStartFrame(tau * tau * s / w2 + kappa * kappa * std::sin(w * s) / (w2 * w),
                        kappa * (1 - std::cos(w * s)) / w2, kappa * tau * (s - std::sin(w * s) / w) / w2);
}

// ∫₀ˢ cos(u²/2) du and ∫₀ˢ sin(u²/2) du by their power series (the Fresnel
// integrals, scaled): exact to about 1e-12 for the s used here.
Vec3 clothoidAt(double s) {
    double c = 0.0, sn = 0.0;
    double term = s;  // s^(2k+1) (1/2)^k / k!, the k-th term without its sign and 1/(2k+1)
    for (int k = 0; k < 80; ++k) {
        const double sign = (k / 2) % 2 == 0 ? 1.0 : -1.0;
        const double value = sign * term / (2 * k + 1);
        if (k % 2 == 0) c += value;
        else sn += value;
        term *= s * s / 2.0 / (k + 1);
    }
    return inStartFrame(c, sn, 0.0);
}

double worstDistance(const std::vector<FramePose>& poses, double h, const std::function<Vec3(double)>& exact) {
    double worst = 0.0;
    for (std::size_t i = 0; i < poses.size(); ++i) {
        worst = std::max(worst, length(poses[i].point - exact(static_cast<double>(i) * h)));
    }
    return worst;
}

// The largest distance between two of the points: the curve's size.
double extent(const std::vector<FramePose>& poses) {
    double worst = 0.0;
    for (const FramePose& a : poses)
        for (const FramePose& b : poses) worst = std::max(worst, length(a.point - b.point));
    return worst;
}

struct ClosedFormCase {
    const char* name;
    Fn kappa;
    Fn tau;
    double h;
    int count;
    std::function<Vec3(double)> exact;
    double relativeTolerance;
};

TEST(MagnusStep, FollowsClosedFormsAtTheDefaultSteps) {
    const ClosedFormCase cases[] = {
        {"circle", [](double) { return 1.0; }, [](double) { return 0.0; }, 2 * kPi / 125, 126,
         [](double s) { return helixAt(1.0, 0.0, s); }, 1e-11},
        {"helix", [](double) { return 1.0; }, [](double) { return 1.0; }, 0.1, 125,
         [](double s) { return helixAt(1.0, 1.0, s); }, 1e-11},
        {"steep helix", [](double) { return 0.3; }, [](double) { return 2.5; }, 0.1, 910,
         [](double s) { return helixAt(0.3, 2.5, s); }, 1e-11},
        {"clothoid", [](double s) { return s; }, [](double) { return 0.0; }, 0.02, 200, clothoidAt, 1e-6},
    };
    for (const ClosedFormCase& c : cases) {
        const std::vector<FramePose> poses = integrate(c.kappa, c.tau, c.h, c.count);
        EXPECT_LE(worstDistance(poses, c.h, c.exact), c.relativeTolerance * extent(poses)) << c.name;
    }
}

TEST(MagnusStep, ClosesTheCircleOverOnePeriod) {
    const std::vector<FramePose> poses =
        integrate([](double) { return 1.0; }, [](double) { return 0.0; }, 2 * kPi / 125, 126);
    const FrameAxes first = axesOf(poses.front().turn);
    const FrameAxes last = axesOf(poses.back().turn);
    EXPECT_LT(length(poses.back().point - poses.front().point), 1e-12);
    EXPECT_LT(length(last.tangent - first.tangent), 1e-12);
    EXPECT_LT(length(last.normal - first.normal), 1e-12);
}

TEST(MagnusStep, ErrorFallsSixteenfoldWhenTheStepsAreHalved) {
    // The Pseudobaseball (κ = 1, τ = sin s) to s = 12.4 at h, h/2, against h/64.
    const Fn kappa = [](double) { return 1.0; };
    const Fn tau = [](double s) { return std::sin(s); };
    const Vec3 reference = integrate(kappa, tau, 0.1 / 64, 124 * 64 + 1).back().point;
    const double coarse = length(integrate(kappa, tau, 0.1, 125).back().point - reference);
    const double fine = length(integrate(kappa, tau, 0.05, 249).back().point - reference);
    EXPECT_GT(coarse, 1e-9);  // the error is there to be measured
    EXPECT_GE(coarse / fine, 12.0);
}

TEST(MagnusStep, KeepsTheFrameOrthonormalOverTheLongestCurve) {
    const std::vector<FramePose> poses =
        integrate([](double s) { return std::sin(s) * 10.0; }, [](double) { return 3.0; }, 0.1, 32767);
    const FrameAxes a = axesOf(poses.back().turn);
    EXPECT_NEAR(length(a.tangent), 1.0, 1e-13);
    EXPECT_NEAR(length(a.normal), 1.0, 1e-13);
    EXPECT_NEAR(length(a.binormal), 1.0, 1e-13);
    EXPECT_NEAR(dot(a.tangent, a.normal), 0.0, 1e-13);
    EXPECT_NEAR(dot(a.tangent, a.binormal), 0.0, 1e-13);
    EXPECT_NEAR(dot(a.normal, a.binormal), 0.0, 1e-13);
    EXPECT_LT(length(cross(a.tangent, a.normal) - a.binormal), 1e-13);
}

TEST(MagnusStep, TurnAndAxesRoundTrip) {
    // Frames near each branch of the conversion: the start, and half-turns
    // about each axis (where w, x, y or z is the largest part).
    const FrameAxes frames[] = {
        startAxes(),
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
        {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
    };
    for (const FrameAxes& f : frames) {
        const FrameAxes back = axesOf(turnOf(f));
        EXPECT_LT(length(back.tangent - f.tangent), 1e-15);
        EXPECT_LT(length(back.normal - f.normal), 1e-15);
        EXPECT_LT(length(back.binormal - f.binormal), 1e-15);
    }
}

TEST(MagnusStep, HelicalStepIsExactForAnyStepLength) {
    // Whole turns and tiny steps alike: one step lands on the closed form.
    const double lengths[] = {1e-9, 1e-3, 0.1, 2.0, 7.0};
    for (double h : lengths) {
        const FramePose start{{}, turnOf(startAxes())};
        const FramePose end = helicalStep(start, startAxes(), {1.0, 0.5}, h);
        EXPECT_LT(length(end.point - helixAt(1.0, 0.5, h)), 1e-14 * std::max(1.0, h)) << h;
    }
}

}  // namespace
}  // namespace vx::testing
