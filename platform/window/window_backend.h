#pragma once

#include "platform/window/window.h"

namespace vx {

// What a display (or its stand-in) provides to the window services.
class WindowBackend {
public:
    virtual ~WindowBackend() = default;

    virtual int16 systemMetric(SystemMetric metric) = 0;
    virtual int16 logicalDpi(DeviceCap cap) = 0;
    // Frames a second the display shows; 0 where frames need no pacing
    // (no display at all: the headless backend).
    virtual double refreshRate() = 0;

    virtual void windowCreated(Window& window) = 0;
    // Makes the window visible; calls notifyClientResized with its client size.
    virtual void windowShown(Window& window, int showCommand) = 0;
    virtual void windowDestroyed(Window& window) = 0;
    // Pixels of the client area within `changed` are new.
    virtual void surfaceChanged(Window& window, const Rect& changed) = 0;
    // A frame drawn on `canvas` is to be copied into the client's `rows`
    // (from the same places of the canvas) and shown. A backend that shows
    // it straight from the canvas answers true, and then takes no notice of
    // the surfaceChanged that releasing the frame's context brings; by
    // default the frame is copied onto the surface and shown from there.
    virtual bool takeFrame(Window& /*window*/, const SurfaceView& /*canvas*/, const Rect& /*rows*/) {
        return false;
    }
    // A context of the client area is being taken, to draw on the surface or
    // read it: a backend that showed a frame the surface does not hold yet
    // puts it there first.
    virtual void surfaceWanted(Window& /*window*/) {}
    // No surface could be had for a client area of width x height: the
    // window keeps the one it had. Called once, until a surface can be had
    // again. By default a line on standard error.
    virtual void surfaceUnavailable(Window& window, int16 width, int16 height);
    virtual void menuCheckChanged(Window& window, uint16 itemId, bool checked) = 0;
    // Items of the window's menu were added, removed or retitled.
    virtual void menuChanged(Window& /*window*/) {}
    virtual void scrollBarChanged(Window& window, ScrollBar bar) = 0;

    // Turns pending input into posted messages. With waitMs > 0 (or < 0 for
    // no limit) it may first wait that long for input to arrive.
    virtual void pumpEvents(int waitMs) = 0;

    virtual int messageBox(WindowHandle owner, const char* text, const char* caption,
                           uint16 style) = 0;
    virtual bool winHelp(WindowHandle window, const char* helpFile, HelpCommand command,
                         uint32 data) = 0;
};

// The backend the window services use; none installed means headless defaults.
void installWindowBackend(WindowBackend* backend);
WindowBackend* windowBackend();

}  // namespace vx
