#include "platform/web/display_rows.h"

namespace vx {

void toPageOrder(const ColorRef* from, std::uint32_t* to, int count) {
    // In memory a colour's low byte comes first, so red, green and blue are
    // already where the canvas wants them: only the alpha byte is set.
    for (int i = 0; i < count; ++i) to[i] = from[i] | 0xFF000000u;
}

void fromPageOrder(const std::uint32_t* from, ColorRef* to, int count) {
    for (int i = 0; i < count; ++i) to[i] = from[i] & 0x00FFFFFFu;
}

}  // namespace vx
