#pragma once

#include "platform/window/window_services.h"

namespace vx {

// The commands that take the view out of the window, each over the main
// window; the work is app/'s export actions. A failure is a box naming
// what and where; the window's picture and state stay as they were.

// File > Save Picture...: a PNG of the current view at the window's size,
// a preset or a typed size.
void savePictureFromWindow(WindowHandle window);
// File > Copy Picture: the current view at the window's size on the clipboard.
void copyPictureFromWindow(WindowHandle window);
// File > Save Animation...: the tumble as GIF, MP4 or WebM, with a progress
// dialog whose Cancel leaves no file.
void saveAnimationFromWindow(WindowHandle window);
// File > Export Mesh...: the ribbon as OBJ with its MTL, a solid STL or glb.
void exportMeshFromWindow(WindowHandle window);

}  // namespace vx
