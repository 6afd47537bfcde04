/*
 * Owns a build's samples in malloc memory and works out where to aim the viewer at them. provide
 * gets or reuses the storage, release frees it, and a move hands it over and leaves the source
 * empty, so no block is freed twice. The provision count outlives a release.
 */
#include "curve/ribbon.h"

#include <cstdlib>
#include <type_traits>
#include <utility>

namespace vx {

static_assert(std::is_trivially_copyable_v<RibbonSample> && std::is_trivially_destructible_v<RibbonSample>,
              "the ribbon holds records that malloc may create");

Ribbon::~Ribbon() { release(); }

Ribbon::Ribbon(Ribbon&& other) noexcept
    : samples_(std::exchange(other.samples_, nullptr)),
      count_(std::exchange(other.count_, 0)),
      inflections_(std::move(other.inflections_)),
      holonomy_(std::exchange(other.holonomy_, 0.0)),
      provisions_(std::exchange(other.provisions_, 0)) {}

Ribbon& Ribbon::operator=(Ribbon&& other) noexcept {
    if (this != &other) {
        release();
        samples_ = std::exchange(other.samples_, nullptr);
        count_ = std::exchange(other.count_, 0);
        inflections_ = std::move(other.inflections_);
        holonomy_ = std::exchange(other.holonomy_, 0.0);
        // Goes up even when the source was never provided: 3 here and 5 there give 9, so a picture
        // kept of this ribbon's old contents is seen to be stale.
        provisions_ += std::exchange(other.provisions_, 0) + 1;
    }
    return *this;
}

void Ribbon::release() {
    std::free(samples_);
    samples_ = nullptr;
    count_ = 0;
    inflections_.clear();
    holonomy_ = 0.0;
}

bool Ribbon::provide(int count) {
    ++provisions_;
    // The marks and the closing angle stay as they were on this path; buildRibbon resets them
    // itself.
    if (samples_ != nullptr && count_ == count) return true;
    release();
    // malloc(0) may return null, which would read as a failure.
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 1;
    samples_ = static_cast<RibbonSample*>(std::malloc(n * sizeof(RibbonSample)));
    if (samples_ == nullptr) return false;
    count_ = count;
    return true;
}

RibbonFit fitRibbon(const RibbonSample* samples, int count) {
    Vec3 sum;
    Vec3 lo;
    Vec3 hi;
    for (int i = 0; i < count; ++i) {
        const Vec3& point = samples[i].point;
        sum = sum + point;
        if (point.x < lo.x) lo.x = point.x;
        if (point.x > hi.x) hi.x = point.x;
        if (point.y < lo.y) lo.y = point.y;
        if (point.y > hi.y) hi.y = point.y;
        if (point.z < lo.z) lo.z = point.z;
        if (point.z > hi.z) hi.z = point.z;
    }
    const double n = static_cast<double>(count);
    const Vec3 mean{sum.x / n, sum.y / n, sum.z / n};

    const Vec3 box[8] = {
        {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z},
        {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z},
    };
    double radius = 0.0;
    // Every point lies in the box, so a sphere of this radius about the mean holds them all; the
    // band's edges are not measured. Points at x = 0 and x = 2 give mean 1 and radius 1.
    for (const Vec3& corner : box) {
        const double d = length(corner - mean);
        if (radius < d) radius = d;
    }
    return RibbonFit{mean, radius};
}

}  // namespace vx
