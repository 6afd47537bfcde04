#include "render/depth_order.h"

#include <algorithm>

namespace vx {

namespace {

enum class Run { Ascending, Descending, Neither };

// Whether the keys rise, or fall, strictly all the way. Keys that do have
// exactly one ascending order, whatever sorts them: as they are, or
// reversed. A long ribbon seen along its axis, a helix end on, comes so.
Run strictRun(const DepthEntry* entries, int count) {
    bool rising = true;
    bool falling = true;
    for (int k = 1; k < count && (rising || falling); ++k) {
        rising = rising && entries[k - 1].key < entries[k].key;
        falling = falling && entries[k - 1].key > entries[k].key;
    }
    return rising ? Run::Ascending : falling ? Run::Descending : Run::Neither;
}

}  // namespace

void sortLadderByDepth(Quadrilateral* ladder, DepthEntry* entries, int count) {
    if (count < 2) return;
    // The rungs are large, so sort their small entries and then move each
    // rung once, cycle by cycle, to its place.
    const Run run = strictRun(entries, count);
    if (run == Run::Ascending) return;
    if (run == Run::Descending) {
        std::reverse(entries, entries + count);
    } else {
        std::sort(entries, entries + count,
                  [](const DepthEntry& a, const DepthEntry& b) { return a.key < b.key; });
    }

    // A rung is settled once it is in its place; the positions themselves
    // are kept, for the caller.
    std::uint64_t settled[(maxRungs + 63) / 64] = {};
    auto isSettled = [&settled](int i) { return (settled[i / 64] >> (i % 64) & 1u) != 0; };
    auto settle = [&settled](int i) { settled[i / 64] |= std::uint64_t{1} << (i % 64); };
    for (int start = 0; start < count; ++start) {
        if (entries[start].position == start || isSettled(start)) continue;
        const Quadrilateral carried = ladder[start];
        int place = start;
        for (;;) {
            const int from = entries[place].position;
            settle(place);
            if (from == start) {
                ladder[place] = carried;
                break;
            }
            ladder[place] = ladder[from];
            place = from;
        }
    }
}

}  // namespace vx
