/*
 * Checks the 3 by 3 matrix: its default value, its product with a vector, the three axis rotations
 * and orthonormalize. The rotations and orthonormalize change the matrix in place, so the tests
 * keep a copy or start from a fresh one. Results that are exact in floating point are compared
 * with equality, the others within a tight tolerance.
 */
#include <gtest/gtest.h>

#include "geometry/mat3.h"

namespace vx {
namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTight = 1e-15;

void expectRowsNear(const Mat3& m, const Vec3 (&rows)[3], double tolerance = kTight) {
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(::testing::Message() << "row " << r);
        EXPECT_NEAR(m.row[r].x, rows[r].x, tolerance);
        EXPECT_NEAR(m.row[r].y, rows[r].y, tolerance);
        EXPECT_NEAR(m.row[r].z, rows[r].z, tolerance);
    }
}

TEST(Mat3, DefaultIsTheIdentity) {
    const Mat3 m;
    EXPECT_EQ(m.row[0], (Vec3{1.0, 0.0, 0.0}));
    EXPECT_EQ(m.row[1], (Vec3{0.0, 1.0, 0.0}));
    EXPECT_EQ(m.row[2], (Vec3{0.0, 0.0, 1.0}));
}

TEST(Mat3, TransformTakesTheDotProductWithEachRow) {
    const Vec3 v{2.0, -3.0, 5.0};
    EXPECT_EQ(Mat3{} * v, v);
    // A cyclic permutation is not symmetric, so it shows the order of the product: the transpose
    // would give (5, 2, -3) instead.
    Mat3 cycle;
    cycle.row[0] = {0.0, 1.0, 0.0};
    cycle.row[1] = {0.0, 0.0, 1.0};
    cycle.row[2] = {1.0, 0.0, 0.0};
    EXPECT_EQ(cycle * v, (Vec3{-3.0, 5.0, 2.0}));  // (v.y, v.z, v.x): no transpose
}

TEST(Mat3, QuarterTurnsOfTheIdentity) {
    struct Case {
        const char* name;
        void (*rotate)(Mat3&, double);
        Vec3 rows[3];
    };
    const Case cases[] = {
        {"rotateX", rotateX, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}},
        {"rotateY", rotateY, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}},
        {"rotateZ", rotateZ, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mat3 m;
        c.rotate(m, kHalfPi);
        // The cosine of the nearest double to a quarter turn is about 6e-17 rather than zero, so
        // the rows are compared within a tolerance.
        expectRowsNear(m, c.rows);
    }
}

TEST(Mat3, RotationLeavesItsAxisComponentAndZeroTurnsChangeNothing) {
    Mat3 m;
    m.row[0] = {0.3, -0.2, 0.9};
    m.row[1] = {1.5, 2.5, -3.5};
    m.row[2] = {-7.0, 0.125, 4.0};
    const Mat3 before = m;

    // The sine and cosine of zero are exactly 0 and 1, which is why equality can be asked for.
    rotateX(m, 0.0);
    rotateY(m, 0.0);
    rotateZ(m, 0.0);
    EXPECT_EQ(m, before);

    // A turn about x mixes the y and z of a row and must leave its x untouched to the last bit.
    rotateX(m, 0.7);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(m.row[r].x, before.row[r].x);
    m = before;
    rotateY(m, 0.7);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(m.row[r].y, before.row[r].y);
    m = before;
    rotateZ(m, 0.7);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(m.row[r].z, before.row[r].z);
}

TEST(Mat3, OrthonormalizeKeepsAnOrthonormalPairAndRebuildsRowTwo) {
    Mat3 m;
    m.row[0] = {0.6, 0.8, 0.0};
    m.row[1] = {-0.8, 0.6, 0.0};
    m.row[2] = {5.0, 5.0, 5.0};  // discarded entirely
    orthonormalize(m);
    EXPECT_EQ(m.row[0], (Vec3{0.6, 0.8, 0.0}));
    EXPECT_EQ(m.row[1], (Vec3{-0.8, 0.6, 0.0}));
    EXPECT_EQ(m.row[2], cross(m.row[0], m.row[1]));
    EXPECT_NEAR(m.row[2].z, 1.0, kTight);
}

TEST(Mat3, OrthonormalizeRepairsAndFallsBack) {
    struct Case {
        const char* name;
        Vec3 in[3];
        Vec3 out[3];
    };
    // In the skewed case row 0 is scaled to (1, 0, 0). Row 1 loses its part along row 0, so (1, 1,
    // 0) becomes (0, 1, 0), and row 2 is rebuilt as their cross product, whatever the nines held.
    const Case cases[] = {
        {"skewed", {{2, 0, 0}, {1, 1, 0}, {9, 9, 9}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        // Row 1 parallel to row 0 shrinks below the threshold and falls back
        // to (1, 0, 0); row 2, their cross product, is then zero.
        {"parallel", {{1, 0, 0}, {3, 0, 0}, {0, 0, 1}}, {{1, 0, 0}, {1, 0, 0}, {0, 0, 0}}},
        {"both zero", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {{1, 0, 0}, {1, 0, 0}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mat3 m;
        for (int r = 0; r < 3; ++r) m.row[r] = c.in[r];
        orthonormalize(m);
        for (int r = 0; r < 3; ++r) EXPECT_EQ(m.row[r], c.out[r]) << "row " << r;
    }
}

}  // namespace
}  // namespace vx
