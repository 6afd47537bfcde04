#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vx {

// Most rungs a ladder can have: one fewer than the largest Number of Steps.
inline constexpr int maxRungs = 32766;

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

// sortByDepthKey's first look: true, the entries then in ascending order of
// key, when their keys already rise strictly (left as they are) or fall
// strictly (reversed: a long helix seen end on comes either way).
template <typename Entry>
bool putInOrderWhenMonotonic(Entry* entries, int count) {
    if (count < 2) return true;
    bool rising = true;
    bool falling = true;
    for (int k = 1; k < count && (rising || falling); ++k) {
        rising = rising && entries[k - 1].key < entries[k].key;
        falling = falling && entries[k - 1].key > entries[k].key;
    }
    if (rising) return true;
    if (falling) {
        std::reverse(entries, entries + count);
        return true;
    }
    return false;
}

// Puts entries (anything with a 64-bit `key`) in ascending order of key:
// keys that already rise or fall strictly as above, and the rest through
// the comparison sort. The order of equal keys depends only on the keys,
// never on what else an entry carries.
template <typename Entry>
void sortByDepthKey(Entry* entries, int count) {
    if (putInOrderWhenMonotonic(entries, count)) return;
    std::sort(entries, entries + count, [](const Entry& a, const Entry& b) { return a.key < b.key; });
}

}  // namespace vx
