#pragma once

#include "platform/types.h"
#include "viewer/viewer.h"

// Where the camera goes when the ribbon is built anew, and View > Fit Whole
// Ribbon. The classic keys and families leave the build's own fit; the
// additions may ask the next build to keep the camera (a slider moved) or
// to fit the whole ribbon (a new typed curve).
namespace vx {

enum CameraAfterBuild : uint8 {
    BuildsOwnFit = 0,     // the mean point, 1.5 times the radius away
    KeepCamera = 1,       // as it was before the build
    FitWholeRibbonAfter = 2,  // every sample inside the client area
};

// Asks the next rebuild to leave the camera so (the last ask wins).
void askCameraAfterBuild(CameraAfterBuild placement);

// Called by the idle cycle right after a rebuild, with the viewer from
// before it; the ask is forgotten.
void placeCameraAfterBuild(const Viewer& before);

// The viewer looks at the middle of the ribbon as built now, from where
// every sample (its point and its edge) lies inside the client area with a
// margin, whichever way it turns; the orientation and lens stay. Nothing
// without a ribbon. Raises the redraw flag.
void fitWholeRibbon();

// View > Fit Whole Ribbon and the key 'f': the ribbon as it will be drawn
// next is fitted, so after a change of the curve not built yet the fit
// waits for that build.
void fitWholeRibbonCommand();

}  // namespace vx
