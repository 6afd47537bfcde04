#pragma once

#include <cstdint>
#include <vector>

#include "geometry/vec3.h"
#include "platform/types.h"

namespace vx {

struct RibbonSample {
    Vec3 point;
    Vec3 edge;      // point + width * principal normal
    Vec3 binormal;  // tangent x normal, not renormalised: the face normal
};

// The samples of one build, one per step. The storage is kept from build to
// build while the Number of Steps stays, so a rebuild of the same size
// allocates nothing. Moves, does not copy (copy the samples where needed).
class Ribbon {
public:
    Ribbon() = default;
    ~Ribbon();
    Ribbon(Ribbon&& other) noexcept;
    Ribbon& operator=(Ribbon&& other) noexcept;
    Ribbon(const Ribbon&) = delete;
    Ribbon& operator=(const Ribbon&) = delete;

    const RibbonSample* samples() const { return samples_; }
    RibbonSample* samples() { return samples_; }
    // 0 when empty: before the first build, or after one that was refused.
    int count() const { return count_; }
    bool empty() const { return samples_ == nullptr; }

    // Storage for exactly `count` samples (at least 1 is kept), their
    // contents unset; the storage already held when it has that size. False,
    // and the ribbon empty, when the memory cannot be had.
    bool provide(int count);
    void release();
    // How many times storage has been provided: it changes with every build,
    // so that a picture kept from one build is told from the next even when
    // the storage stayed.
    std::uint64_t provisions() const { return provisions_; }

    // The rungs where κ passes through zero, one flag a rung (the rung from
    // sample i to i + 1 at i), when the build was asked to mark them; empty
    // otherwise. The renderers fill a marked rung in inflectionFill.
    const std::vector<std::uint8_t>& inflections() const { return inflections_; }
    std::vector<std::uint8_t>& inflections() { return inflections_; }

    // A rotation-minimising band's closing angle: the turn about the last
    // tangent that brings the last carried normal onto the first, in
    // (-π, π], before any spreading; 0 for a Frenet band.
    double holonomy() const { return holonomy_; }
    void setHolonomy(double angle) { holonomy_ = angle; }

private:
    RibbonSample* samples_ = nullptr;
    int count_ = 0;
    std::vector<std::uint8_t> inflections_;
    double holonomy_ = 0.0;
    std::uint64_t provisions_ = 0;
};

// The fill of a rung marked as an inflection: pure red, apart from every
// shade of the ramps and from the outline.
inline constexpr ColorRef inflectionFill = rgb(255, 0, 0);

// Where the viewer is aimed for a ribbon: the mean of the sample points, and
// the largest distance from it to a corner of the points' bounding box (the
// box starts at the origin, the first point).
struct RibbonFit {
    Vec3 mean;
    double radius = 0.0;
};

// The points summed and bounded in the order of the samples. count >= 1.
RibbonFit fitRibbon(const RibbonSample* samples, int count);
inline RibbonFit fitRibbon(const Ribbon& ribbon) { return fitRibbon(ribbon.samples(), ribbon.count()); }

}  // namespace vx
