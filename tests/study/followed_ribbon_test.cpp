// The profile is worked out again exactly when the studied ribbon changed,
// including a build in place that kept its storage and its size.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "study/followed_ribbon.h"

namespace vx::testing {
namespace {

std::vector<RibbonSample> someSamples(int n) {
    std::vector<RibbonSample> samples(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        samples[static_cast<size_t>(i)].point = Vec3{0.1 * i, 0.0, 0.0};
        samples[static_cast<size_t>(i)].edge = Vec3{0.1 * i, 0.2, 0.0};
    }
    return samples;
}

TEST(FollowedRibbon, TellsEveryChangeAndOnlyAChange) {
    std::vector<RibbonSample> samples = someSamples(9);
    // Equal values at another address, so this case differs from the first call in storage alone.
    std::vector<RibbonSample> elsewhere = samples;
    const std::span<const RibbonSample> all(samples);
    const struct {
        const char* what;
        std::function<bool(FollowedRibbon&)> again;
        bool changed;
    } cases[] = {
        {"the same", [&](FollowedRibbon& f) { return f.changes(all, 0.1, 0.2, true); }, false},
        {"other storage", [&](FollowedRibbon& f) { return f.changes(elsewhere, 0.1, 0.2, true); }, true},
        {"fewer samples", [&](FollowedRibbon& f) { return f.changes(all.first(8), 0.1, 0.2, true); }, true},
        {"another step", [&](FollowedRibbon& f) { return f.changes(all, 0.05, 0.2, true); }, true},
        {"another width", [&](FollowedRibbon& f) { return f.changes(all, 0.1, 0.3, true); }, true},
        {"the band laid otherwise", [&](FollowedRibbon& f) { return f.changes(all, 0.1, 0.2, false); }, true},
        {"built in place, last point moved", [&](FollowedRibbon& f) {
             // Address, count, step and width stay as they were, so only the sample values can
             // tell this change.
             samples[8].point.y = 1.0;
             return f.changes(all, 0.1, 0.2, true);
         }, true},
        {"built in place, middle edge moved", [&](FollowedRibbon& f) {
             // Sample 4 is the middle of nine and only its edge moves; comparing just the end
             // samples, or just the points, would miss it.
             samples[4].edge.z = 1.0;
             return f.changes(all, 0.1, 0.2, true);
         }, true},
    };
    for (const auto& c : cases) {
        // Undoes what an earlier case moved, so that each one starts from the same nine samples.
        const std::vector<RibbonSample> fresh = someSamples(9);
        std::copy(fresh.begin(), fresh.end(), samples.begin());  // in place: `all` still sees them
        // A new object for each case: its first call takes in the unchanged ribbon, and the second
        // is judged against that.
        FollowedRibbon followed;
        EXPECT_TRUE(followed.changes(all, 0.1, 0.2, true)) << "a first ribbon";
        EXPECT_EQ(c.again(followed), c.changed) << c.what;
    }
}

}  // namespace
}  // namespace vx::testing
