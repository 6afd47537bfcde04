#pragma once

#include <optional>

#include "geometry/principal_axes.h"
#include "platform/window/window_services.h"
#include "render/backdrop.h"

// The View menu's additions: outlines, the background, the projection and
// the Look Along presets. Each changes the view, moves its marks and asks
// for a redraw; none rebuilds the ribbon.
namespace vx {

// Handles the command when it is one of these; false otherwise.
bool onViewCommand(WindowHandle window, uint16 commandId);

// What the commands do, for a curve file opened or a command line: each
// moves its marks and asks for a redraw. Without a canvas the outlines and
// the background stay as they are, marks and all.
void setOutlines(WindowHandle window, bool on);
void setBackground(WindowHandle window, Background background);
void setProjection(WindowHandle window, bool orthographic);

// What the picture is drawn with now (classic: outlines, green, perspective).
bool outlinesShown();
Background currentBackground();
bool orthographicShown();

// The principal axes of the last build's curve points; none without a build.
std::optional<PrincipalAxes> curvePrincipalAxes();

}  // namespace vx
