#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "curve/ribbon_builder.h"
#include "io/ribbon_export.h"
#include "platform/gdi/pixel_surface.h"
#include "tests/support/scratch_folder.h"

namespace vx::test {

// A scratch folder of its own for each test.
class ScratchFolderTest : public ::testing::Test {
protected:
    std::string pathOf(const char* name) const { return folder_.pathOf(name); }
    int entries() const { return folder_.entries(); }
    static std::string contents(const std::string& path) { return fileContents(path); }

    ScratchFolder folder_;
};

// A ribbon along a circular helix of radius r and pitch c, with the width
// along its principal normal (towards the axis) and the unit binormal: a
// smooth ribbon whose area is known.
struct HelixRibbon {
    std::vector<RibbonSample> samples;
    double width = 0.3;

    HelixRibbon(int count, double step, double r = 1.0, double c = 0.3, double w = 0.3) : width(w) {
        const double a = std::sqrt(r * r + c * c);
        for (int i = 0; i < count; ++i) {
            const double t = i * step / a;  // arc length i * step
            const Vec3 point{r * std::cos(t), r * std::sin(t), c * t};
            const Vec3 normal{-std::cos(t), -std::sin(t), 0.0};
            const Vec3 binormal{c * std::sin(t) / a, -c * std::cos(t) / a, r / a};
            samples.push_back(RibbonSample{point, point + w * normal, binormal});
        }
    }
    RibbonView view() const { return RibbonView{samples.data(), static_cast<int>(samples.size()), {}, 0.0}; }
    // The area of the ribbon's quads, each split into two triangles.
    double area() const {
        double total = 0.0;
        for (size_t j = 0; j + 1 < samples.size(); ++j) {
            const Vec3& p0 = samples[j].point;
            const Vec3& e0 = samples[j].edge;
            const Vec3& p1 = samples[j + 1].point;
            const Vec3& e1 = samples[j + 1].edge;
            total += 0.5 * length(cross(p1 - p0, e1 - p0)) + 0.5 * length(cross(e1 - p0, e0 - p0));
        }
        return total;
    }
};

// A frame of flat colours: a background with a moving square of `colors`
// shades, so consecutive frames differ in part.
inline PixelSurface testFrame(int width, int height, int index, int colors) {
    PixelSurface frame;
    frame.width = width;
    frame.height = height;
    frame.pixels.assign(static_cast<size_t>(width) * height, rgb(0, 255, 0));
    const int side = std::min(width, height) / 2;
    const int left = (index * 3) % std::max(1, width - side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int shade = static_cast<int>((static_cast<long long>(y) * side + x) * colors / (static_cast<long long>(side) * side));
            frame.pixels[static_cast<size_t>(y + 2) * width + left + x] =
                rgb(static_cast<uint8>(shade % 256), static_cast<uint8>(shade / 256 * 80), 0);
        }
    }
    return frame;
}

}  // namespace vx::test
