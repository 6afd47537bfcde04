#include "render/depth_order.h"

#include <algorithm>

namespace vx {

void sortLadderByDepth(Quadrilateral* ladder, DepthEntry* entries, int count) {
    if (count < 2) return;
    // The rungs are large, so sort their small entries and then move each
    // rung once, cycle by cycle, to its place.
    std::sort(entries, entries + count,
              [](const DepthEntry& a, const DepthEntry& b) { return a.key < b.key; });

    for (int start = 0; start < count; ++start) {
        if (entries[start].position == start) continue;
        const Quadrilateral carried = ladder[start];
        int place = start;
        for (;;) {
            const int from = entries[place].position;
            entries[place].position = place;  // settled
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
