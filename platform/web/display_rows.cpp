#include "platform/web/display_rows.h"

namespace vx {

void toPageOrder(const ColorRef* from, std::uint32_t* to, int count) {
    // In memory a colour's low byte comes first, so red, green and blue are
    // already where the canvas wants them: only the alpha byte is set.
    for (int i = 0; i < count; ++i) to[i] = from[i] | 0xFF000000u;
}

void copyToPageOrder(const ColorRef* from, ColorRef* same, std::uint32_t* to, int count) {
    for (int i = 0; i < count; ++i) {
        const ColorRef pixel = from[i];
        same[i] = pixel;
        to[i] = pixel | 0xFF000000u;
    }
}

}  // namespace vx
