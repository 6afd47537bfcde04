#include "platform/qt/pixel_rows.h"

namespace vx {

// Every frame of the picture passes through here, so the loop is kept
// simple enough for the compiler to handle many pixels per instruction.
void toDisplayOrder(const ColorRef* __restrict from, QRgb* __restrict to, int count) {
    for (int i = 0; i < count; ++i) {
        const uint32 p = from[i];
        to[i] = 0xFF000000u | ((p & 0x000000FFu) << 16) | (p & 0x0000FF00u) | ((p >> 16) & 0x000000FFu);
    }
}

}  // namespace vx
