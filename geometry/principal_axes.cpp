/*
 * Finds the directions in which a cloud of points spreads, by averaging the points, building their
 * 3x3 covariance about that mean and diagonalising it. The eigenvectors are then ordered by
 * eigenvalue, the first two are given a fixed sign, and the third is built from them. Nothing is
 * kept between calls, so the same points in the same order give the same axes.
 */
#include "geometry/principal_axes.h"

#include <cmath>
#include <utility>

namespace vx {

namespace {

using Matrix = double[3][3];

// Diagonalises the symmetric `a` by Jacobi rotations: on return its diagonal
// holds the eigenvalues and column k of `v` the eigenvector of a[k][k].
void jacobiEigen(Matrix& a, Matrix& v) {
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 3; ++k) v[i][k] = i == k ? 1.0 : 0.0;
    }
    // The cap also ends the loop when an entry is not a number, since the test below then never
    // succeeds.
    for (int sweep = 0; sweep < 50; ++sweep) {
        const double off = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
        const double scale = std::fabs(a[0][0]) + std::fabs(a[1][1]) + std::fabs(a[2][2]);
        if (off == 0.0 || off <= 1e-15 * scale) return;
        for (int p = 0; p < 2; ++p) {
            for (int q = p + 1; q < 3; ++q) {
                if (a[p][q] == 0.0) continue;
                // The rotation in the (p, q) plane that zeroes a[p][q].
                const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
                // The smaller root of t*t + 2*theta*t - 1 = 0, so the turn is at most 45 degrees.
                // With 2 and 2 on the diagonal and 1 off it, theta is 0, t is 1, and the diagonal
                // becomes 1 and 3.
                const double t = (theta >= 0.0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0);
                const double s = t * c;
                for (int k = 0; k < 3; ++k) {
                    const double akp = a[k][p];
                    const double akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                // Rows must start from the columns just rotated: both halves together keep the
                // matrix symmetric and its eigenvalues unchanged.
                for (int k = 0; k < 3; ++k) {
                    const double apk = a[p][k];
                    const double aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (int k = 0; k < 3; ++k) {
                    const double vkp = v[k][p];
                    const double vkq = v[k][q];
                    v[k][p] = c * vkp - s * vkq;
                    v[k][q] = s * vkp + c * vkq;
                }
            }
        }
    }
}

// The sign that makes the component of largest size positive.
Vec3 withLargestComponentPositive(const Vec3& v) {
    double largest = v.x;
    // A tie keeps the earlier component. (0.6, -0.8, 0) comes back as (-0.6, 0.8, 0).
    if (std::fabs(v.y) > std::fabs(largest)) largest = v.y;
    if (std::fabs(v.z) > std::fabs(largest)) largest = v.z;
    return largest < 0.0 ? -1.0 * v : v;
}

}  // namespace

PrincipalAxes principalAxes(std::span<const Vec3> points) {
    PrincipalAxes axes;
    if (points.empty()) return axes;
    const double n = static_cast<double>(points.size());
    Vec3 sum;
    for (const Vec3& p : points) sum = sum + p;
    axes.mean = (1.0 / n) * sum;

    Matrix covariance = {};
    for (const Vec3& p : points) {
        const double d[3] = {p.x - axes.mean.x, p.y - axes.mean.y, p.z - axes.mean.z};
        for (int i = 0; i < 3; ++i) {
            for (int k = 0; k < 3; ++k) covariance[i][k] += d[i] * d[k];
        }
    }
    for (auto& row : covariance) {
        for (double& entry : row) entry /= n;
    }

    Matrix vectors;
    jacobiEigen(covariance, vectors);
    int order[3] = {0, 1, 2};
    for (int i = 0; i < 3; ++i) {
        for (int k = i + 1; k < 3; ++k) {
            // Only indices are swapped, so each still names its column of `vectors`: a diagonal of
            // 1, 3, 2 gives the order 1, 2, 0.
            if (covariance[order[k]][order[k]] > covariance[order[i]][order[i]]) std::swap(order[i], order[k]);
        }
    }
    for (int i = 0; i < 2; ++i) {
        const int c = order[i];
        Vec3 column{vectors[0][c], vectors[1][c], vectors[2][c]};
        axes.axis[i] = withLargestComponentPositive(normalize(column));
    }
    // Taken from the cross product, not from the eigenvector, whose sign could make the frame
    // left-handed.
    Vec3 third = cross(axes.axis[0], axes.axis[1]);
    axes.axis[2] = normalize(third);
    for (int i = 0; i < 3; ++i) {
        const double spread = covariance[order[i]][order[i]];
        axes.variance[i] = spread > 0.0 ? spread : 0.0;  // rounding may leave a flat cloud's a hair below 0
    }
    return axes;
}

}  // namespace vx
