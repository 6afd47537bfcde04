/*
 * Decides where the camera stands once the ribbon is rebuilt, and fits it to the whole ribbon. A
 * request waits in appState until placeCameraAfterBuild uses it up after the next build.
 */
#include "app/camera_placement.h"

#include <algorithm>

#include "app/app_state.h"
#include "app/curve_state.h"
#include "viewer/viewer_fit.h"

namespace vx {

void askCameraAfterBuild(CameraAfterBuild placement) { appState.cameraAfterBuild = placement; }

void placeCameraAfterBuild(const Viewer& before) {
    const uint8 placement = appState.cameraAfterBuild;
    // Cleared before it is acted on, so one request serves one build.
    appState.cameraAfterBuild = BuildsOwnFit;
    if (placement == KeepCamera) {
        // The caller must pass a copy taken ahead of the build; theViewer itself would restore
        // nothing.
        theViewer = before;
    } else if (placement == FitWholeRibbonAfter) {
        fitWholeRibbon();
    }
}

void fitWholeRibbonCommand() {
    if (appState.rebuildFlag) {
        askCameraAfterBuild(FitWholeRibbonAfter);
        return;
    }
    fitWholeRibbon();
}

void fitWholeRibbon() {
    const RibbonSample* ribbon = shellRibbon.samples();
    const int count = shellRibbon.count();
    if (ribbon == nullptr || count < 1) return;
    // The middle of the box that holds every point and edge, and the
    // farthest of them from it.
    Vec3 lo = ribbon[0].point;
    Vec3 hi = ribbon[0].point;
    const auto widen = [&](const Vec3& p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    };
    for (int i = 0; i < count; ++i) {
        widen(ribbon[i].point);
        widen(ribbon[i].edge);
    }
    const Vec3 middle{(lo.x + hi.x) / 2.0, (lo.y + hi.y) / 2.0, (lo.z + hi.z) / 2.0};
    double radius = 0.0;
    // Measured to the samples, not the box corners: points (1,0), (0,1), (2,1) and (1,2) give
    // middle (1,1) and radius 1, not 1.41.
    for (int i = 0; i < count; ++i) {
        radius = std::max({radius, length(ribbon[i].point - middle), length(ribbon[i].edge - middle)});
    }
    // A ribbon of one point still gets a ball to look at.
    if (!(radius > 0.0)) radius = 1.0;
    fitViewerToBall(theViewer, middle, radius);
    appState.redrawFlag = 1;
}

}  // namespace vx
