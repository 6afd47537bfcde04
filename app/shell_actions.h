#pragma once

#include "platform/window/window_services.h"

// What the menu commands and the typed characters have in common: each
// changes state and raises the flag it calls for; neither builds nor draws.
namespace vx {

// The rotation of the three Rotate Viewer commands: π/6.
constexpr double rotationStep = 0.5235987755;

void setCheckMark(WindowHandle window, uint16 itemId, bool checked);

// The family of that index (0 to 5); the mark of the Types menu moves to it.
void chooseFamily(WindowHandle window, int16 family);

// × 1.5 (Increase) or ÷ 1.5 (Decrease) of a double parameter; rebuild.
void scaleParameter(double& parameter, bool increase);
// The Number of Steps, between the floor of 10 and the ceiling of 32767; rebuild.
void changeSteps(bool increase);

// Shading of the canvas without touching the marks; nothing without a canvas.
// Returns whether there was a canvas to change.
bool setCanvasShading(uint8 mode);

// Shading of the canvas with the marks of the two shading commands.
void chooseShading(WindowHandle window, uint8 mode);
// One colour or two, with its mark; redraw.
void toggleTwoColor(WindowHandle window);
void toggleTumble(WindowHandle window);
void flipLight();                   // the light to the other side; redraw
void scaleLens(double factor);      // the lens angle × factor; redraw
void turnViewer(double ax, double ay, double az);  // redraw
void panBy(int16 dx, int16 dy);     // redraw

}  // namespace vx
