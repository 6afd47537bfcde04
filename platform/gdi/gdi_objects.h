#pragma once

#include <cstddef>
#include <memory>

#include "platform/gdi/gdi.h"
#include "platform/gdi/pixel_surface.h"

// The records behind the handles, shared by the files of the drawing layer.
namespace vx {

// Where a drawing call puts its pixels: a borrowed view of rows, no ownership.
struct SurfaceView {
    ColorRef* pixels = nullptr;
    int32 width = 0;
    int32 height = 0;
};

struct BitmapObject {
    bool live = false;
    bool stock = false;
    DeviceContext* selectedInto = nullptr;  // a bitmap sits in at most one context
    int32 width = 0;
    int32 height = 0;
    ColorRef* pixels = nullptr;
    std::unique_ptr<ColorRef[]> storage;
};

struct PenObject {
    bool live = false;
    bool stock = false;
    int selections = 0;  // a pen may sit in several contexts at once
    PenStyle style = PenStyle::Solid;
    int16 width = 1;
    ColorRef color = 0;
};

struct BrushObject {
    bool live = false;
    bool stock = false;
    int selections = 0;
    ColorRef color = 0;
};

struct DeviceContext {
    bool live = false;
    PixelSurface* surface = nullptr;  // set for a context on a caller's surface
    BitmapObject* bitmap = nullptr;   // set for a memory context
    PenObject* pen = nullptr;
    BrushObject* brush = nullptr;
};

namespace gdi {

inline constexpr int contextPoolSize = gdiContextPoolSize;
inline constexpr int penPoolSize = gdiPenPoolSize;
inline constexpr int brushPoolSize = gdiBrushPoolSize;
inline constexpr int bitmapPoolSize = gdiBitmapPoolSize;

void reportMisuse(const char* what);

// Each answers the live record of a handle, or null after reporting misuse
// (a handle that is empty, dead or not one of ours).
DeviceContext* liveContext(DcHandle dc, const char* operation);
PenObject* livePen(PenHandle pen);
BrushObject* liveBrush(BrushHandle brush);
BitmapObject* liveBitmap(BitmapHandle bitmap);

inline SurfaceView targetOf(const DeviceContext& dc) {
    if (dc.surface != nullptr) {
        PixelSurface& s = *dc.surface;
        // A surface whose storage does not match its size draws nothing.
        if (s.width <= 0 || s.height <= 0 ||
            s.pixels.size() < static_cast<size_t>(s.width) * static_cast<size_t>(s.height)) {
            return SurfaceView{};
        }
        return SurfaceView{s.pixels.data(), s.width, s.height};
    }
    if (dc.bitmap != nullptr) return SurfaceView{dc.bitmap->pixels, dc.bitmap->width, dc.bitmap->height};
    return SurfaceView{};
}

}  // namespace gdi
}  // namespace vx
