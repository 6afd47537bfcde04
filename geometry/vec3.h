#pragma once

#include <cmath>

namespace vx {

// A point or a direction in space. Sums of products always add the z-term
// last: ((y*y' + x*x') + z*z'), so that results agree to the last bit.
struct Vec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    friend bool operator==(const Vec3&, const Vec3&) = default;
};

inline Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(double k, const Vec3& v) { return {v.x * k, v.y * k, v.z * k}; }

inline double dot(const Vec3& a, const Vec3& b) { return (a.y * b.y + a.x * b.x) + a.z * b.z; }

inline Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Inline with the rest: the ribbon builder normalises twice per step, and a
// call per normalisation costs it a sixth of its time.
inline double length(const Vec3& v) { return std::sqrt((v.y * v.y + v.x * v.x) + v.z * v.z); }

// Replaces v by its unit vector and returns it. Below a length of 0.0001, or
// for a length that is not a number, v becomes (1, 0, 0).
inline Vec3 normalize(Vec3& v) {
    constexpr double kShortest = 0.0001;
    const double len = length(v);
    if (len < kShortest || std::isnan(len)) {
        v = {1.0, 0.0, 0.0};
    } else {
        v = {v.x / len, v.y / len, v.z / len};
    }
    return v;
}

}  // namespace vx
