/*
 * Pans, dollies and rotates the caller's Viewer through a mutable reference.
 */
#pragma once

#include "platform/types.h"
#include "viewer/viewer.h"

namespace vx {

// Wider deltas are narrowed to int16 at the call.
void panViewer(Viewer& viewer, int16 dx, int16 dy);
void dollyViewer(Viewer& viewer, double delta);
void rotateViewer(Viewer& viewer, double ax, double ay, double az);

}  // namespace vx
