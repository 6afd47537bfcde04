#include "io/solid_ribbon_stl.h"

#include "io/mesh_coordinates.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vx {

namespace {

using Section = std::array<Vec3, 4>;  // point top, edge top, edge bottom, point bottom

// The unit binormal of a sample, or `previous` where it has no direction.
Vec3 unitBinormal(const RibbonSample& sample, const Vec3& previous) {
    const double n = length(sample.binormal);
    if (!(n > 0.0) || !std::isfinite(n)) return previous;
    return (1.0 / n) * sample.binormal;
}

Section sectionOf(const RibbonSample& sample, const Vec3& binormal, double half, double scale) {
    const Vec3 up = half * binormal;
    return Section{scale * (sample.point + up), scale * (sample.edge + up), scale * (sample.edge - up),
                   scale * (sample.point - up)};
}

// Six times the signed volume the triangle encloses with the origin.
double signedVolume6(const Vec3& a, const Vec3& b, const Vec3& c) { return dot(a, cross(b, c)); }

void putFloat(unsigned char*& at, double value) {
    const float f = static_cast<float>(value);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    for (int k = 0; k < 4; ++k) *at++ = static_cast<unsigned char>(bits >> (8 * k));
}

struct TriangleSink {
    std::FILE* out;
    bool flip;
    bool ok = true;

    void triangle(const Vec3& a, const Vec3& b0, const Vec3& c0) {
        const Vec3& b = flip ? c0 : b0;
        const Vec3& c = flip ? b0 : c0;
        Vec3 normal = cross(b - a, c - a);
        const double n = length(normal);
        normal = n > 0.0 ? (1.0 / n) * normal : Vec3{};
        unsigned char record[50] = {};
        unsigned char* at = record;
        const Vec3* corners[4] = {&normal, &a, &b, &c};
        for (const Vec3* v : corners) {
            putFloat(at, v->x);
            putFloat(at, v->y);
            putFloat(at, v->z);
        }
        ok = ok && std::fwrite(record, sizeof record, 1, out) == 1;
    }
    void quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, bool acrossBD) {
        if (acrossBD) {
            triangle(a, b, d);
            triangle(b, c, d);
        } else {
            triangle(a, b, c);
            triangle(a, c, d);
        }
    }
};

// Every face of the solid, each section's edges going round it one way in
// the sides before it and the other way in the sides after it (and in the
// caps). A twisting ribbon's sides are not flat: opposite sides are split
// along parallel diagonals (this section's point to the next one's edge,
// this section's top to the next one's bottom), so that what one split adds
// to the volume the other takes away.
template <typename Emit>
void forEachQuad(const RibbonView& ribbon, double thickness, double scale, Emit&& emit) {
    const double half = 0.5 * thickness;
    Vec3 binormal = unitBinormal(ribbon.samples[0], Vec3{0.0, 0.0, 1.0});
    Section here = sectionOf(ribbon.samples[0], binormal, half, scale);
    emit(here[3], here[2], here[1], here[0], false);
    for (int i = 1; i < ribbon.count; ++i) {
        binormal = unitBinormal(ribbon.samples[i], binormal);
        const Section next = sectionOf(ribbon.samples[i], binormal, half, scale);
        for (int k = 0; k < 4; ++k) {
            const int k1 = (k + 1) % 4;
            emit(here[k], here[k1], next[k1], next[k], k >= 2);
        }
        here = next;
    }
    emit(here[0], here[1], here[2], here[3], false);
}

}  // namespace

std::string stlCoordinateProblem(const RibbonView& ribbon, double thickness, double scale) {
    if (ribbon.count < 2 || ribbon.samples == nullptr) return {};
    // The corners are those the faces are made of, section by section.
    const double half = 0.5 * thickness;
    const char* corners[4] = {"point's top", "edge's top", "edge's bottom", "point's bottom"};
    Vec3 binormal{0.0, 0.0, 1.0};
    for (int i = 0; i < ribbon.count; ++i) {
        binormal = unitBinormal(ribbon.samples[i], binormal);
        const Section section = sectionOf(ribbon.samples[i], binormal, half, scale);
        for (int k = 0; k < 4; ++k) {
            const std::string problem = coordinateProblem(
                section[k], "sample " + std::to_string(i) + "'s " + corners[k], CoordinateType::Float);
            if (!problem.empty()) return problem;
        }
    }
    return {};
}

long long solidRibbonTriangles(int samples) { return samples >= 2 ? 8LL * (samples - 1) + 4 : 0; }

bool writeSolidRibbonStl(std::FILE* out, const RibbonView& ribbon, double thickness, double scale) {
    if (ribbon.count < 2 || ribbon.samples == nullptr || !(thickness > 0.0) || !(scale > 0.0)) return false;
    if (!stlCoordinateProblem(ribbon, thickness, scale).empty()) return false;
    // Which way the faces go round depends on the handedness of the frame:
    // the solid's signed volume says whether to turn them all over.
    double volume6 = 0.0;
    forEachQuad(ribbon, thickness, scale,
                [&](const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, bool acrossBD) {
                    volume6 += acrossBD ? signedVolume6(a, b, d) + signedVolume6(b, c, d)
                                        : signedVolume6(a, b, c) + signedVolume6(a, c, d);
                });

    unsigned char header[84] = {};
    const char title[] = "Volutrix ribbon, binary STL in millimetres";
    std::memcpy(header, title, sizeof title - 1);
    const auto count = static_cast<std::uint32_t>(solidRibbonTriangles(ribbon.count));
    for (int k = 0; k < 4; ++k) header[80 + k] = static_cast<unsigned char>(count >> (8 * k));
    if (std::fwrite(header, sizeof header, 1, out) != 1) return false;

    TriangleSink sink{out, volume6 < 0.0};
    forEachQuad(ribbon, thickness, scale,
                [&](const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, bool acrossBD) {
                    sink.quad(a, b, c, d, acrossBD);
                });
    return sink.ok && std::fflush(out) == 0;
}

}  // namespace vx
