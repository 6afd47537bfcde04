#pragma once

#include "geometry/vec3.h"
#include "viewer/viewer.h"

namespace vx {

// Places the viewer so that the whole ball of `radius` about `center` is
// seen inside the client area, a margin clear of each edge, for the
// viewer's lens and the client area's proportions and pixels. The
// orientation is kept; the viewer looks at `center` from the nearest
// distance at which the ball fits. Any
// point of the ball then projects onto the client area however the viewer
// turns about `center` (the tumble, a drag, the rotate commands). The
// viewer's size (its view window) is kept.
// Nothing changes for a radius that is not a positive finite number, or
// before the viewer knows a client area of at least two pixels each way.
void fitViewerToBall(Viewer& viewer, const Vec3& center, double radius);

// The margin kept clear on each side, in pixels, for that client area.
int fitMarginPixels(int clientWidth, int clientHeight);

}  // namespace vx
