#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gdi/gdi.h"
#include "platform/gdi/pixel_surface.h"

// The records behind the handles and the pools that hold them, shared by the
// files of the drawing layer. The calls a frame makes for every rung (make a
// brush, select it, put it back, delete it) are defined here, inline, so
// that they cost a few instructions each: a handle is checked by its place
// in its pool and its live flag, nothing more.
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

// Pens and brushes are 16 bytes, so that a handle's place in its pool is
// checked with a mask.
struct alignas(16) PenObject {
    bool live = false;
    bool stock = false;
    int selections = 0;  // a pen may sit in several contexts at once
    PenStyle style = PenStyle::Solid;
    int16 width = 1;
    ColorRef color = 0;
};

struct alignas(16) BrushObject {
    bool live = false;
    bool stock = false;
    int selections = 0;
    ColorRef color = 0;
};

struct alignas(64) DeviceContext {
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

// N records to hand out and, when `withStock`, one more after them that is
// the stock object: always live, never handed out, never deleted. Free
// records wait in a ring, taken at the head and given back at the tail, so a
// freed record is handed out again only after every other free one and a
// stale handle stays dead (and is caught) for as long as possible.
template <typename T, int N, bool withStock>
struct Pool {
    static_assert(N > 0 && N <= 256 && (N & (N - 1)) == 0, "the ring indexes with a mask and a byte");
    static constexpr int recordCount = N + (withStock ? 1 : 0);

    T records[recordCount] = {};
    std::uint8_t ring[N] = {};
    std::uint32_t head = 0;  // next free record to hand out: ring[head % N]
    std::uint32_t tail = N;  // where the next freed record goes: ring[tail % N]

    // makeStock fills in the stock record, when there is one.
    template <typename MakeStock>
    constexpr explicit Pool(MakeStock makeStock) {
        for (int i = 0; i < N; ++i) ring[i] = static_cast<std::uint8_t>(i);
        if constexpr (withStock) makeStock(records[N]);
    }

    T* take() {
        if (head == tail) return nullptr;
        return &records[ring[head++ % N]];
    }

    // p must be one of the first N records, just made dead.
    void give(T* p) { ring[tail++ % N] = static_cast<std::uint8_t>(p - records); }

    // Whether the handle names one of the records (the stock one included);
    // it may point anywhere, so it is compared as an integer.
    bool owns(const T* p) const {
        const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(p) - reinterpret_cast<std::uintptr_t>(records);
        return offset < sizeof records && offset % sizeof(T) == 0;
    }

    T* stock() { return &records[N]; }
};

struct Counts {
    int contexts = 0;
    int objects = 0;
    int misuses = 0;
    GdiMisuseHandler handler = nullptr;  // null: the default, which prints
};

// The pixel of the stock bitmap, white.
inline constinit ColorRef stockPixel = rgb(255, 255, 255);

// Filled in before any code runs, so that a context made during static
// initialisation finds its pools ready.
inline constinit Pool<DeviceContext, contextPoolSize, false> contexts{[](DeviceContext&) {}};
inline constinit Pool<PenObject, penPoolSize, true> pens{[](PenObject& p) {
    p.live = true;
    p.stock = true;
    p.color = rgb(0, 0, 0);
}};
inline constinit Pool<BrushObject, brushPoolSize, true> brushes{[](BrushObject& b) {
    b.live = true;
    b.stock = true;
    b.color = rgb(255, 255, 255);
}};
inline constinit Pool<BitmapObject, bitmapPoolSize, true> bitmaps{[](BitmapObject& b) {
    b.live = true;
    b.stock = true;
    b.width = 1;
    b.height = 1;
    b.pixels = &stockPixel;
}};
inline constinit Counts counts;

// Counts the misuse and hands it to the handler; kept out of line, off the
// fast paths.
void reportMisuse(const char* what);

inline bool isLiveContext(DcHandle dc) { return contexts.owns(dc) && dc->live; }
inline bool isLivePen(PenHandle pen) { return pens.owns(pen) && pen->live; }
inline bool isLiveBrush(BrushHandle brush) { return brushes.owns(brush) && brush->live; }
inline bool isLiveBitmap(BitmapHandle bitmap) { return bitmaps.owns(bitmap) && bitmap->live; }

// Each answers the live record of a handle, or null: liveContext after
// reporting misuse (a handle that is empty, dead or not one of ours), the
// others silently, for their callers to word the report.
inline DeviceContext* liveContext(DcHandle dc, const char* operation) {
    if (isLiveContext(dc)) [[likely]]
        return dc;
    reportMisuse(operation);
    return nullptr;
}
inline PenObject* livePen(PenHandle pen) { return isLivePen(pen) ? pen : nullptr; }
inline BrushObject* liveBrush(BrushHandle brush) { return isLiveBrush(brush) ? brush : nullptr; }
inline BitmapObject* liveBitmap(BitmapHandle bitmap) { return isLiveBitmap(bitmap) ? bitmap : nullptr; }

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

// --- the calls made for every rung ------------------------------------------

inline BrushHandle createSolidBrush(ColorRef color) {
    BrushObject* b = gdi::brushes.take();
    if (b == nullptr) return nullptr;
    b->live = true;
    b->stock = false;
    b->selections = 0;
    b->color = color & 0x00FFFFFFu;
    ++gdi::counts.objects;
    return b;
}

// The stock objects count their selections too; nothing reads those counts.
inline BrushHandle selectObject(DcHandle dc, BrushHandle brush) {
    if (!gdi::isLiveContext(dc)) [[unlikely]] {
        gdi::reportMisuse("selectObject into a context that is not alive");
        return nullptr;
    }
    if (!gdi::isLiveBrush(brush)) [[unlikely]] {
        gdi::reportMisuse("selectObject of a brush that is not alive");
        return nullptr;
    }
    BrushObject* old = dc->brush;
    --old->selections;
    ++brush->selections;
    dc->brush = brush;
    return old;
}

inline bool deleteObject(BrushHandle brush) {
    if (brush == nullptr) return false;
    if (!gdi::isLiveBrush(brush) || brush->stock || brush->selections > 0) [[unlikely]] {
        gdi::reportMisuse(!gdi::isLiveBrush(brush) ? "deleteObject of a brush that is not alive"
                          : brush->stock           ? "deleteObject of a stock brush"
                                                   : "deleteObject of a brush still selected into a context");
        return false;
    }
    brush->live = false;
    gdi::brushes.give(brush);
    --gdi::counts.objects;
    return true;
}

}  // namespace vx
