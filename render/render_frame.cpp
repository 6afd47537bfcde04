#include "render/depth_order.h"
#include "render/shade.h"
#include "render/window_bitmap.h"

// One frame of the ribbon: the samples brought into view space once each,
// the rungs filled by array position, sorted farthest first (painter's
// order, there is no depth buffer), shaded from the light and drawn into the
// canvas, which then goes to the window in one block.
namespace vx {

void WindowBitmap::renderFrame(const Viewer& viewer, Vec3 light, const RibbonSample* ribbon,
                               Quadrilateral* ladder, int16 numSteps) {
    if (!isComplete()) return;
    clearCanvas();
    DcHandle windowDC = getDC(window);
    if (windowDC == nullptr) return;

    const int rungs = (ribbon != nullptr && ladder != nullptr && numSteps > 1) ? numSteps - 1 : 0;
    const Mat3& r = viewer.orientation;
    const Vec3& c = viewer.center;

    // Working values of the frame, on the stack like everything else it uses.
    DepthEntry depth[maxRungs];

    if (ribbon != nullptr && numSteps > 0) {
        // Each sample's view-space point and edge are carried to the next rung.
        Vec3 a = r * (ribbon[0].point - c);
        Vec3 b = r * (ribbon[0].edge - c);
        Vec3 m = ribbon[0].binormal;
        for (int j = 0; j < rungs; ++j) {
            const RibbonSample& next = ribbon[j + 1];
            const Vec3 a1 = r * (next.point - c);
            const Vec3 b1 = r * (next.edge - c);
            const Vec3 m1 = next.binormal;
            // The centre from the same four values, before they are stored,
            // so that nothing is read back from the ladder.
            const Vec3 center = 0.25 * (((a + b) + b1) + a1);
            Quadrilateral& rung = ladder[j];
            rung.corners[0] = a;
            rung.corners[1] = b;
            rung.corners[2] = b1;
            rung.corners[3] = a1;
            rung.center = center;
            rung.normal = m;
            depth[j] = DepthEntry{depthKey(center.z), j};
            a = a1;
            b = b1;
            m = m1;
        }
    }

    sortLadderByDepth(ladder, depth, rungs);

    selectPenPair(windowDC, outlineColor, 1, PenStyle::Solid);
    for (int j = 0; j < rungs; ++j) {
        Quadrilateral& rung = ladder[j];
        rung.shade = shadeIndex(dot(rung.normal, light));
        drawRung(windowDC, viewer, rung);
    }
    releasePenPair(windowDC);

    bitBlt(windowDC, 0, 0, viewer.clientWidth, viewer.clientHeight, memoryDC, 0, 0, RasterOp::SrcCopy);
    releaseDC(window, windowDC);
}

void WindowBitmap::drawRung(DcHandle windowDC, const Viewer& viewer, Quadrilateral& rung) {
    Point16 corner[4];
    ProjectionResult code[4];
    projectCorners(viewer, rung.corners, corner, code);
    // No clipping against the eye's plane: one corner that cannot be
    // projected drops the whole rung.
    if (code[0] == Rejected || code[1] == Rejected || code[2] == Rejected || code[3] == Rejected) return;
    if (code[0] != OnWindow && code[1] != OnWindow && code[2] != OnWindow && code[3] != OnWindow) return;

    ColorRef fill = greyRamp[rung.shade];
    if (twoColor != 0) {
        const Vec3 viewNormal = viewer.orientation * rung.normal;
        fill = isFrontFacing(viewer, rung.corners[0], viewNormal) ? frontRamp[rung.shade] : backRamp[rung.shade];
    }

    selectBrushPair(windowDC, fill);
    polygon(memoryDC, corner, 4);
    releaseBrushPair(windowDC);
}

}  // namespace vx
