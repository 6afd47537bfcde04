#pragma once

#include "geometry/vec3.h"
#include "platform/types.h"

namespace vx {

// How a ribbon is coloured: the light it is shaded by (world space, length
// 1, pointing toward the light), the background, the outline of every
// quadrilateral, the three shade ramps, and one colour or two (the front
// ramp for faces turned toward the eye, the back ramp for the others).
struct Look {
    Vec3 light{0.0, 1.0, 0.0};
    ColorRef background = rgb(0, 255, 0);
    ColorRef outline = rgb(128, 0, 0);
    // 0: the quadrilaterals are filled without their outline, as a handout
    // shows them.
    uint8 outlines = 1;
    ColorRef greyRamp[256] = {};
    ColorRef frontRamp[256] = {};
    ColorRef backRamp[256] = {};
    uint8 twoColor = 0;
};

// The look of the program's start: exact colours (Pretty), one colour, the
// light from above.
Look startLook();

}  // namespace vx
