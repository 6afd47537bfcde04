#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "curve/ribbon_builder.h"
#include "geometry/vec3.h"
#include "viewer/viewer.h"

namespace vx {

// Most rungs a ladder can have: one fewer than the largest Number of Steps.
inline constexpr int maxRungs = 32766;

// One rung's place in the depth sort: its depth key and where it was filled.
// No member initialisers: a frame's table is left unset until it is filled.
struct DepthEntry {
    std::uint64_t key;
    std::int32_t position;
};

// The three-way comparison of two rungs by the z of their centres: -1 when
// the first is farther, +1 when it is nearer, 0 otherwise (a z that is not a
// number compares equal to everything).
inline int compareDepth(double za, double zb) {
    if (za < zb) return -1;
    if (za > zb) return 1;
    return 0;
}

// A 64-bit key whose unsigned order is the order of z: equal for -0 and +0,
// and smallest of all for a z that is not a number. So no two rungs come
// out of the sort in an order the three-way comparison calls wrong, and the
// sort always sees a strict weak order.
inline std::uint64_t depthKey(double z) {
    if (!(z == z)) return 0;
    const double folded = z + 0.0;  // -0 becomes +0
    std::uint64_t bits = 0;
    std::memcpy(&bits, &folded, sizeof bits);
    constexpr std::uint64_t sign = std::uint64_t{1} << 63;
    // Negative numbers run backwards in their bits: flip them, and put every
    // positive number above every negative one. Only NaN has key 0: -inf
    // flips to 0x000F...F.
    return (bits & sign) != 0 ? ~bits : (bits | sign);
}

// Puts entries (anything with a 64-bit `key`, such as DepthEntry) in
// ascending order of key: keys that already rise strictly stay, keys that
// fall strictly are reversed (a long helix seen end on comes either way),
// and the rest go through the comparison sort. The order of equal keys
// depends only on the keys, never on what else an entry carries.
template <typename Entry>
void sortByDepthKey(Entry* entries, int count) {
    if (count < 2) return;
    bool rising = true;
    bool falling = true;
    for (int k = 1; k < count && (rising || falling); ++k) {
        rising = rising && entries[k - 1].key < entries[k].key;
        falling = falling && entries[k - 1].key > entries[k].key;
    }
    if (rising) return;
    if (falling) {
        std::reverse(entries, entries + count);
        return;
    }
    std::sort(entries, entries + count, [](const Entry& a, const Entry& b) { return a.key < b.key; });
}

// Sorts the ladder in place, ascending by depth, farthest rung first.
// entries[i] must hold depthKey of ladder[i].center.z and position i. On
// return they are in the ladder's new order: entries[k].position is where
// the rung now at k was before. count is at most maxRungs.
void sortLadderByDepth(Quadrilateral* ladder, DepthEntry* entries, int count);

// The ladder as a frame draws it, spelled out rung by rung: rung j filled
// from samples j and j + 1 with its corners in view space, its centre and
// its world-space normal, the rungs sorted by the z of their centres
// farthest first (sortLadderByDepth) and each given its shade from the
// light. renderFrame keeps none of this; it draws what drawRung draws of
// these rungs in this order. numSteps - 1 rungs, at most maxRungs.
void arrangeLadder(const Viewer& viewer, Vec3 light, const RibbonSample* ribbon, Quadrilateral* ladder,
                   int16 numSteps);

}  // namespace vx
