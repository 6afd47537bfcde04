#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "study/curve_numbers.h"
#include "study/frame_profile.h"
#include "tests/study/study_ribbons.h"

namespace vx::testing {
namespace {

// The values read back from the frames are the ones the builder stepped
// with: sample i's are κ(ih), τ(ih); sample 0's continue samples 1 and 2.
TEST(FrameProfile, ReadsBackTheFunctionsTheBuilderUsed) {
    const NaturalEquations curve{0.5, 1.5, -0.7, 0.2};  // κ = 0.5 + 1.5 cos s + 0.2 s, τ = -0.7
    const Band ribbon = builtRibbon(curve, 400, 0.05, 0.3);
    const FrameProfile profile = ribbon.profile();
    ASSERT_EQ(profile.samples.size(), 400u);
    for (size_t i = 1; i < profile.samples.size(); ++i) {
        const double s = static_cast<double>(i) * 0.05;
        ASSERT_NEAR(profile.samples[i].s, s, 1e-12);
        ASSERT_NEAR(profile.samples[i].kappa, 0.5 + 1.5 * std::cos(s) + 0.2 * s, 1e-9) << i;
        ASSERT_NEAR(profile.samples[i].tau, -0.7, 1e-9) << i;
    }
    const auto& p = profile.samples;
    EXPECT_DOUBLE_EQ(p[0].kappa, 2 * p[1].kappa - p[2].kappa);
    EXPECT_NEAR(p[0].kappa, 2.0, 0.01);
}

TEST(FrameProfile, FrameIsTheBuildersOrthonormalFrame) {
    const Band ribbon = builtRibbon({1.0, 0.0, 1.0, 0.0}, 200, 0.1, 0.3);
    const FrameProfile profile = ribbon.profile();
    for (size_t i = 0; i < profile.samples.size(); ++i) {
        const FrameAt& f = profile.samples[i];
        ASSERT_EQ(f.point, ribbon.samples[i].point);
        ASSERT_NEAR(length(f.tangent), 1.0, 1e-12);
        ASSERT_NEAR(dot(f.tangent, f.normal), 0.0, 1e-9);
        ASSERT_NEAR(length(cross(f.tangent, f.normal) - f.binormal), 0.0, 1e-9);
        const Vec3 rung = ribbon.samples[i].edge - ribbon.samples[i].point;
        ASSERT_NEAR(length(rung - 0.3 * f.normal), 0.0, 1e-12);
    }
    // The first frame is the builder's start: T = (1, 1, 1)/√3.
    EXPECT_NEAR(profile.samples[0].tangent.x, 1 / std::sqrt(3.0), 1e-12);
}

// One sample's frame, as a point shown on the curve reads it, is the whole
// profile's at that sample, at both ends and between. A band of no width
// still has its normal, but its last sample's tangent is the one before.
TEST(FrameProfile, OneSampleIsTheProfilesSample) {
    for (double width : {0.3, 0.0}) {
        const Band ribbon = builtRibbon({0.3, 1.0, 0.4, 0.0}, 50, 0.2, width);
        const FrameProfile profile = ribbon.profile();
        for (int i : {0, 1, 2, 25, 48, 49}) {
            SCOPED_TRACE(i);
            const FrameAt one = frameAtSample(ribbon.samples, 0.2, width, i);
            const FrameAt& all = profile.samples[static_cast<size_t>(i)];
            EXPECT_EQ(one.kappa, all.kappa);
            EXPECT_EQ(one.tau, all.tau);
            EXPECT_EQ(one.tangent, all.tangent);
            EXPECT_EQ(one.normal, all.normal);
            if (width != 0.0 || i < 49) {
                EXPECT_NEAR(one.tau, 0.4, 1e-6);
            }
        }
    }
}

// A band laid along another normal than the principal one (the twisted
// annulus turns its rung three times round the circle): the curve's frame
// and functions come from its points, κ = 1 and τ = 0 on the unit circle,
// while its twist is still the band's.
TEST(FrameProfile, ABandOffTheNormalIsReadFromThePoints) {
    const Band band = twistedAnnulus(3, 2000, 0.1);
    const FrameProfile profile = frameProfile(band.samples, band.stepSize, band.width, false);
    ASSERT_EQ(profile.samples.size(), band.samples.size());
    for (const FrameAt& f : profile.samples) {
        ASSERT_NEAR(f.kappa, 1.0, 1e-5);
        ASSERT_NEAR(f.tau, 0.0, 1e-9);
        ASSERT_NEAR(f.normal.x * f.point.x + f.normal.y * f.point.y, -1.0, 1e-2);  // toward the centre
    }
    const CurveNumbers numbers = curveNumbers(band.samples, profile);
    EXPECT_EQ(numbers.linking, 3);
    EXPECT_NEAR(numbers.twist, 3.0, 1e-6);
    EXPECT_NEAR(numbers.totalCurvature, 2 * std::numbers::pi, 1e-2);
}

}  // namespace
}  // namespace vx::testing
