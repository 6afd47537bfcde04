#pragma once

#include "geometry/vec3.h"
#include "platform/types.h"
#include "viewer/viewer.h"

namespace vx {

class WindowBitmap;

// The shell's record. Any handler (and selectFamily) raises the flags; only
// the idle cycle lowers them.
struct AppState {
    uint8 rebuildFlag = 1;
    uint8 redrawFlag = 0;
    uint8 tumbleOn = 1;
    uint16 checkedFamilyItem = 102;
    uint8 lightOnTop = 1;
    Vec3 lightDirection;
    WindowBitmap* canvas = nullptr;  // owned; exists from Create to Destroy
    int16 scrollSpanX = 0;
    int16 scrollSpanY = 0;
    int16 scrollPosX = 0;
    int16 scrollPosY = 0;
    char paramsText[256] = {};
    // Where the next rebuild leaves the camera (CameraAfterBuild,
    // app/camera_placement.h): 0, the build's own fit, unless an addition
    // asked for another; the idle cycle puts it back to 0.
    uint8 cameraAfterBuild = 0;
};

extern AppState appState;
extern Viewer theViewer;

// What runs before the entry point: the viewer built with size 4, the light
// from above, every other field at its start value. Tests call it to start
// from a clean slate.
void initializeShellGlobals();

}  // namespace vx
