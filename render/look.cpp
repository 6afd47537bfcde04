/*
 * Makes each ramp entry its own brightness: frontRamp[200] is rgb(200, 200, 0), full colour at
 * 255.
 */
#include "render/look.h"

namespace vx {

Look startLook() {
    Look look;
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<uint8>(i);
        look.greyRamp[i] = rgb(v, v, v);
        look.frontRamp[i] = rgb(v, v, 0);
        look.backRamp[i] = rgb(v, 0, v);
    }
    return look;
}

}  // namespace vx
