#pragma once

#include "curve/ribbon.h"
#include "platform/gdi/pixel_surface.h"
#include "render/band_pool.h"
#include "render/banded_rungs.h"
#include "render/frame_records.h"
#include "render/look.h"
#include "viewer/viewer.h"

namespace vx {

// Draws the ribbon as `camera` sees it into `surface`, whole: the surface
// is cleared to the background, then every quadrilateral that can be seen
// is filled and outlined, farthest first, clipped to the surface. The camera
// is adapted to the surface's size by the caller (resizeViewer). False,
// drawing nothing, when the surface's pixels do not match its size.
//
// The pixels are the window's canvas's for the same camera and look. No
// window, context or object of the drawing layer is used, and nothing is
// read but the arguments: with a scratch of its own, a call may run on any
// thread.
bool drawRibbon(const Ribbon& ribbon, const Viewer& camera, const Look& look, PixelSurface& surface,
                FrameRecords& scratch);
// The same on the pool's threads when `pool` and `bands` are given and the
// frame is heavy (many rungs, or a large surface): the projection, the
// depth sort, the clearing and the drawing shared among them as the
// window's heavy frames share them, to the same pixels. The surface is at
// most the size `bands` was made for (else one thread draws it).
bool drawRibbon(const Ribbon& ribbon, const Viewer& camera, const Look& look, PixelSurface& surface,
                FrameRecords& scratch, BandPool* pool, BandScratch* bands);
// The same with a scratch of its own, allocated for the call (some 830 KiB);
// false also when that memory cannot be had.
bool drawRibbon(const Ribbon& ribbon, const Viewer& camera, const Look& look, PixelSurface& surface);

}  // namespace vx
