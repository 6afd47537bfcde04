// The values at s* as the study panel shows them, on the desktop and in the
// page alike.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>

#include "study/numbers_text.h"

namespace vx {
namespace {

constexpr double leastCurvature = 1e-9;

// Sets only the three values these tests vary; the point and the frame's vectors keep their
// defaults.
FrameAt pointAt(double s, double kappa, double tau) {
    FrameAt at;
    at.s = s;
    at.kappa = kappa;
    at.tau = tau;
    return at;
}

// One point with the whole text expected for it; `straight` says whether a note must come with it.
// PrintTo lets a failure show the case by its name.
struct PointCase {
    friend void PrintTo(const PointCase& c, std::ostream* out) { *out << c.what; }
    const char* what;
    FrameAt at;
    std::string values;
    bool straight;
};

class PointValues : public ::testing::TestWithParam<PointCase> {};

// Sample 30 of 125 is passed for every case, whatever its s*, so each expected text carries those
// two numbers. The note is only checked for being there or not.
TEST_P(PointValues, ReadAsThePanelShowsThem) {
    const PointCase& c = GetParam();
    EXPECT_EQ(pointValuesText(30, 125, c.at), c.values) << c.what;
    const std::string note = straightNote(c.at, leastCurvature);
    EXPECT_EQ(!note.empty(), c.straight) << c.what << ": " << note;
}

// The radii drop the sign that the κ line keeps: κ = -2 gives 1/|-2| = 0.5. A zero gives ∞. The
// case that is no number must get the note too, although a plain |κ| < 1e-9 is false for it.
INSTANTIATE_TEST_SUITE_P(
    AtSStar, PointValues,
    ::testing::Values(
        // The helix's sample 30 (h = 0.1): s* carries the step's rounding.
        PointCase{"helix", pointAt(30 * 0.1, 1.0000000000000029, 0.9999999999999996),
                  "s* = 3   (sample 30 of 125)\n\u03BA(s*) = 1\n\u03C4(s*) = 1\n"
                  "radius of curvature 1/|\u03BA| = 1\nradius of torsion 1/|\u03C4| = 1",
                  false},
        // A plane curve bending the other way: no torsion, so no radius of it.
        PointCase{"plane", pointAt(1.25, -2.0, 0.0),
                  "s* = 1.25   (sample 30 of 125)\n\u03BA(s*) = -2\n\u03C4(s*) = 0\n"
                  "radius of curvature 1/|\u03BA| = 0.5\nradius of torsion 1/|\u03C4| = \u221E",
                  false},
        // Straight: nearly and exactly, and a value that is no number.
        PointCase{"nearly straight", pointAt(2.0, 1e-10, 0.5),
                  "s* = 2   (sample 30 of 125)\n\u03BA(s*) = 1e-10\n\u03C4(s*) = 0.5\n"
                  "radius of curvature 1/|\u03BA| = 1e+10\nradius of torsion 1/|\u03C4| = 2",
                  true},
        PointCase{"straight", pointAt(2.0, 0.0, 0.5),
                  "s* = 2   (sample 30 of 125)\n\u03BA(s*) = 0\n\u03C4(s*) = 0.5\n"
                  "radius of curvature 1/|\u03BA| = \u221E\nradius of torsion 1/|\u03C4| = 2",
                  true},
        PointCase{"not a number", pointAt(2.0, std::nan(""), 0.5),
                  "s* = 2   (sample 30 of 125)\n\u03BA(s*) = nan\n\u03C4(s*) = 0.5\n"
                  "radius of curvature 1/|\u03BA| = nan\nradius of torsion 1/|\u03C4| = 2",
                  true}),
    [](const ::testing::TestParamInfo<PointCase>& param) {
        // GoogleTest allows no spaces in a parameter's name, so "not a number" becomes
        // "not_a_number".
        std::string name;
        for (const char* c = param.param.what; *c != '\0'; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// With a count of 0 the message stands alone, without the zero values of an empty frame.
TEST(PointValues, WithoutARibbonSayNone) { EXPECT_EQ(pointValuesText(0, 0, FrameAt{}), "No ribbon yet."); }

// The limit itself still counts as curved, in either sense of bending; 0.99e-9 lies just below it
// and gets the note.
TEST(PointValues, TheCircleIsDrawnFromTheLeastCurvatureOn) {
    EXPECT_TRUE(straightNote(pointAt(0.0, 1e-9, 0.0), leastCurvature).empty());
    EXPECT_TRUE(straightNote(pointAt(0.0, -1e-9, 0.0), leastCurvature).empty());
    EXPECT_EQ(straightNote(pointAt(0.0, 0.99e-9, 0.0), leastCurvature),
              "|\u03BA(s*)| is below 1e-9: the curve is straight here, and has no osculating circle.");
}

}  // namespace
}  // namespace vx
