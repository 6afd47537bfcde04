#pragma once

#include "platform/gdi/gdi_objects.h"

namespace vx {

// A context of the drawing layer's own records, made on the stack and never
// registered: the polygons are those the canvas would draw, with one pen for
// all of them and one brush whose colour each rung sets.
struct OwnRecords {
    PenObject pen;
    BrushObject brush;
    DeviceContext dc;

    // A pen of `style` in `outline`; the context draws into `surface` when
    // given, else into whatever view it is handed.
    OwnRecords(PenStyle style, ColorRef outline, PixelSurface* surface = nullptr) {
        pen.live = true;
        pen.style = style;
        pen.width = 1;
        pen.color = outline;
        brush.live = true;
        dc.live = true;
        dc.surface = surface;
        dc.pen = &pen;
        dc.brush = &brush;
    }
    // The context points at the pen and brush beside it.
    OwnRecords(const OwnRecords&) = delete;
    OwnRecords& operator=(const OwnRecords&) = delete;
};

}  // namespace vx
