#include "platform/gdi/gdi_objects.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <new>

#include "platform/allocation_gate.h"

namespace vx {

namespace {

void printMisuse(const char* what) { std::fprintf(stderr, "drawing layer misuse: %s\n", what); }

// Fixed pools: creating and deleting contexts, pens and brushes never
// touches the heap. A freed slot is handed out again only after the others,
// so a stale handle stays dead (and is caught) for as long as possible.
template <typename T, int N>
struct Pool {
    T slots[N] = {};
    int next = 0;

    T* take() {
        for (int k = 0; k < N; ++k) {
            int i = (next + k) % N;
            if (!slots[i].live) {
                next = (i + 1) % N;
                return &slots[i];
            }
        }
        return nullptr;
    }

    bool owns(const T* p) const {
        // Compare addresses as integers: the handle may point anywhere.
        auto a = reinterpret_cast<std::uintptr_t>(p);
        auto first = reinterpret_cast<std::uintptr_t>(&slots[0]);
        auto last = reinterpret_cast<std::uintptr_t>(&slots[N - 1]);
        return a >= first && a <= last && (a - first) % sizeof(T) == 0;
    }
};

struct Counts {
    int contexts = 0;
    int objects = 0;
    int misuses = 0;
    GdiMisuseHandler handler = printMisuse;
};

Pool<DeviceContext, gdi::contextPoolSize> contexts;
Pool<PenObject, gdi::penPoolSize> pens;
Pool<BrushObject, gdi::brushPoolSize> brushes;
Pool<BitmapObject, gdi::bitmapPoolSize> bitmaps;
Counts counts;

ColorRef stockPixel = rgb(255, 255, 255);
BitmapObject stockBitmap{true, true, nullptr, 1, 1, &stockPixel, {}};
PenObject stockPen{true, true, 0, PenStyle::Solid, 1, rgb(0, 0, 0)};
BrushObject stockBrush{true, true, 0, rgb(255, 255, 255)};

// Memory contexts hold at most this many pixels; larger requests fail like a
// shortage of memory rather than asking the system for gigabytes.
constexpr size_t maxBitmapPixels = size_t{1} << 26;

void select(PenObject* pen, int delta) {
    if (!pen->stock) pen->selections += delta;
}
void select(BrushObject* brush, int delta) {
    if (!brush->stock) brush->selections += delta;
}

}  // namespace

namespace gdi {

void reportMisuse(const char* what) {
    ++counts.misuses;
    counts.handler(what);
}

DeviceContext* liveContext(DcHandle dc, const char* operation) {
    if (dc != nullptr && contexts.owns(dc) && dc->live) return dc;
    reportMisuse(operation);
    return nullptr;
}

PenObject* livePen(PenHandle pen) {
    if (pen == &stockPen || (pen != nullptr && pens.owns(pen) && pen->live)) return pen;
    return nullptr;
}

BrushObject* liveBrush(BrushHandle brush) {
    if (brush == &stockBrush || (brush != nullptr && brushes.owns(brush) && brush->live)) return brush;
    return nullptr;
}

BitmapObject* liveBitmap(BitmapHandle bitmap) {
    if (bitmap == &stockBitmap || (bitmap != nullptr && bitmaps.owns(bitmap) && bitmap->live)) {
        return bitmap;
    }
    return nullptr;
}

}  // namespace gdi

// --- contexts -------------------------------------------------------------

namespace {

DcHandle newContext(PixelSurface* surface, BitmapObject* bitmap) {
    DeviceContext* dc = contexts.take();
    if (dc == nullptr) return nullptr;
    *dc = DeviceContext{true, surface, bitmap, &stockPen, &stockBrush};
    if (bitmap != nullptr) bitmap->selectedInto = dc;
    ++counts.contexts;
    return dc;
}

}  // namespace

DcHandle createCompatibleDC(DcHandle reference) {
    if (reference != nullptr && gdi::liveContext(reference, "createCompatibleDC with a dead reference context") == nullptr) {
        return nullptr;
    }
    return newContext(nullptr, &stockBitmap);
}

DcHandle createSurfaceDC(PixelSurface& surface) { return newContext(&surface, nullptr); }

bool deleteDC(DcHandle dc) {
    if (dc == nullptr) return false;
    DeviceContext* c = gdi::liveContext(dc, "deleteDC of a context that is not alive");
    if (c == nullptr) return false;
    // Whatever is still selected is let go, not deleted, as the system does.
    if (c->bitmap != nullptr && !c->bitmap->stock) c->bitmap->selectedInto = nullptr;
    select(c->pen, -1);
    select(c->brush, -1);
    *c = DeviceContext{};
    --counts.contexts;
    return true;
}

// --- objects --------------------------------------------------------------

BitmapHandle createCompatibleBitmap(DcHandle reference, int16 width, int16 height) {
    if (reference != nullptr && gdi::liveContext(reference, "createCompatibleBitmap with a dead reference context") == nullptr) {
        return nullptr;
    }
    if (width <= 0 || height <= 0) return nullptr;
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (count > maxBitmapPixels || !allocationAllowed(AllocationSite::CanvasBitmap)) return nullptr;
    BitmapObject* b = bitmaps.take();
    if (b == nullptr) return nullptr;
    std::unique_ptr<ColorRef[]> storage(new (std::nothrow) ColorRef[count]());
    if (storage == nullptr) return nullptr;
    b->live = true;
    b->stock = false;
    b->selectedInto = nullptr;
    b->width = width;
    b->height = height;
    b->pixels = storage.get();
    b->storage = std::move(storage);
    ++counts.objects;
    return b;
}

PenHandle createPen(PenStyle style, int16 width, ColorRef color) {
    if (style != PenStyle::Solid && style != PenStyle::Null) return nullptr;
    PenObject* p = pens.take();
    if (p == nullptr) return nullptr;
    *p = PenObject{true, false, 0, style, width, color & 0x00FFFFFFu};
    ++counts.objects;
    return p;
}

BrushHandle createSolidBrush(ColorRef color) {
    BrushObject* b = brushes.take();
    if (b == nullptr) return nullptr;
    *b = BrushObject{true, false, 0, color & 0x00FFFFFFu};
    ++counts.objects;
    return b;
}

BitmapHandle selectObject(DcHandle dc, BitmapHandle bitmap) {
    DeviceContext* c = gdi::liveContext(dc, "selectObject into a context that is not alive");
    if (c == nullptr) return nullptr;
    BitmapObject* b = gdi::liveBitmap(bitmap);
    if (b == nullptr) {
        gdi::reportMisuse("selectObject of a bitmap that is not alive");
        return nullptr;
    }
    if (c->bitmap == nullptr) {
        gdi::reportMisuse("selectObject of a bitmap into a window context");
        return nullptr;
    }
    if (b == c->bitmap) return b;
    if (!b->stock && b->selectedInto != nullptr) {
        gdi::reportMisuse("selectObject of a bitmap already selected into another context");
        return nullptr;
    }
    BitmapObject* old = c->bitmap;
    if (!old->stock) old->selectedInto = nullptr;
    if (!b->stock) b->selectedInto = c;
    c->bitmap = b;
    return old;
}

PenHandle selectObject(DcHandle dc, PenHandle pen) {
    DeviceContext* c = gdi::liveContext(dc, "selectObject into a context that is not alive");
    if (c == nullptr) return nullptr;
    PenObject* p = gdi::livePen(pen);
    if (p == nullptr) {
        gdi::reportMisuse("selectObject of a pen that is not alive");
        return nullptr;
    }
    PenObject* old = c->pen;
    select(old, -1);
    select(p, +1);
    c->pen = p;
    return old;
}

BrushHandle selectObject(DcHandle dc, BrushHandle brush) {
    DeviceContext* c = gdi::liveContext(dc, "selectObject into a context that is not alive");
    if (c == nullptr) return nullptr;
    BrushObject* b = gdi::liveBrush(brush);
    if (b == nullptr) {
        gdi::reportMisuse("selectObject of a brush that is not alive");
        return nullptr;
    }
    BrushObject* old = c->brush;
    select(old, -1);
    select(b, +1);
    c->brush = b;
    return old;
}

bool deleteObject(BitmapHandle bitmap) {
    if (bitmap == nullptr) return false;
    BitmapObject* b = gdi::liveBitmap(bitmap);
    if (b == nullptr || b->stock) {
        gdi::reportMisuse(b == nullptr ? "deleteObject of a bitmap that is not alive"
                                       : "deleteObject of a stock bitmap");
        return false;
    }
    if (b->selectedInto != nullptr) {
        gdi::reportMisuse("deleteObject of a bitmap still selected into a context");
        return false;
    }
    b->storage.reset();
    b->pixels = nullptr;
    b->width = b->height = 0;
    b->live = false;
    --counts.objects;
    return true;
}

bool deleteObject(PenHandle pen) {
    if (pen == nullptr) return false;
    PenObject* p = gdi::livePen(pen);
    if (p == nullptr || p->stock) {
        gdi::reportMisuse(p == nullptr ? "deleteObject of a pen that is not alive" : "deleteObject of a stock pen");
        return false;
    }
    if (p->selections > 0) {
        gdi::reportMisuse("deleteObject of a pen still selected into a context");
        return false;
    }
    p->live = false;
    --counts.objects;
    return true;
}

bool deleteObject(BrushHandle brush) {
    if (brush == nullptr) return false;
    BrushObject* b = gdi::liveBrush(brush);
    if (b == nullptr || b->stock) {
        gdi::reportMisuse(b == nullptr ? "deleteObject of a brush that is not alive"
                                       : "deleteObject of a stock brush");
        return false;
    }
    if (b->selections > 0) {
        gdi::reportMisuse("deleteObject of a brush still selected into a context");
        return false;
    }
    b->live = false;
    --counts.objects;
    return true;
}

// --- bookkeeping ----------------------------------------------------------

GdiCounts gdiCounts() { return GdiCounts{counts.contexts, counts.objects, counts.misuses}; }

void resetGdiMisuses() { counts.misuses = 0; }

void setGdiMisuseHandler(GdiMisuseHandler handler) {
    counts.handler = handler != nullptr ? handler : printMisuse;
}

GdiMisuseHandler gdiMisuseHandler() { return counts.handler; }

}  // namespace vx
