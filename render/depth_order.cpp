#include "render/depth_order.h"

#include <algorithm>
#include <cstring>

namespace vx {

std::uint64_t depthKey(double z) {
    if (!(z == z)) return 0;
    const double folded = z + 0.0;  // -0 becomes +0
    std::uint64_t bits = 0;
    std::memcpy(&bits, &folded, sizeof bits);
    constexpr std::uint64_t sign = std::uint64_t{1} << 63;
    // Negative numbers run backwards in their bits; flip them, and put every
    // positive number above every negative one. Key 0 stays for NaN, since
    // -inf maps to ~0xFFF0... = 0x000F... > 0.
    return (bits & sign) != 0 ? ~bits : (bits | sign);
}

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
