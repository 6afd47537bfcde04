/*
 * Makes, selects and deletes contexts, pens and bitmaps as records of fixed pools, a handle being
 * a pointer to its record. A call checks its handles before it changes anything, and a dead one is
 * reported as misuse and answered with null or false. Ties run both ways: a context points at what
 * it holds, while a bitmap remembers its one context and pens and brushes count their selections.
 * An object cannot be deleted while such a tie stands. Pools and counts are shared globals changed
 * without a lock, so calls must not overlap between threads.
 */
#include "platform/gdi/gdi_objects.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/pixel_storage.h"

namespace vx {

namespace {

void printMisuse(const char* what) { std::fprintf(stderr, "drawing layer misuse: %s\n", what); }

using gdi::counts;

// Memory contexts hold at most this many pixels; larger requests fail like a
// shortage of memory rather than asking the system for gigabytes.
constexpr size_t maxBitmapPixels = size_t{1} << 26;

}  // namespace

namespace gdi {

void reportMisuse(const char* what) {
    // Counted before the handler runs, so a handler that asks for the counts finds this misuse
    // included.
    ++counts.misuses;
    (counts.handler != nullptr ? counts.handler : printMisuse)(what);
}

}  // namespace gdi

// --- contexts -------------------------------------------------------------

namespace {

// Raises the selection counts of the stock pen and brush because deleteDC and selectObject lower
// the count of whatever they displace, stock or not. Null when the pool is empty.
DcHandle newContext(PixelSurface* surface, BitmapObject* bitmap) {
    DeviceContext* dc = gdi::contexts.take();
    if (dc == nullptr) return nullptr;
    *dc = DeviceContext{true, surface, bitmap, gdi::pens.stock(), gdi::brushes.stock()};
    ++gdi::pens.stock()->selections;
    ++gdi::brushes.stock()->selections;
    if (bitmap != nullptr) bitmap->selectedInto = dc;
    ++counts.contexts;
    return dc;
}

}  // namespace

DcHandle createCompatibleDC(DcHandle reference) {
    if (reference != nullptr && gdi::liveContext(reference, "createCompatibleDC with a dead reference context") == nullptr) {
        return nullptr;
    }
    return newContext(nullptr, gdi::bitmaps.stock());
}

// The context keeps a pointer to the surface, which must therefore outlive it. The null bitmap is
// what later marks this as a window context.
DcHandle createSurfaceDC(PixelSurface& surface) { return newContext(&surface, nullptr); }

bool deleteDC(DcHandle dc) {
    if (dc == nullptr) return false;
    DeviceContext* c = gdi::liveContext(dc, "deleteDC of a context that is not alive");
    if (c == nullptr) return false;
    // Whatever is still selected is let go, not deleted, as the system does.
    if (c->bitmap != nullptr && !c->bitmap->stock) c->bitmap->selectedInto = nullptr;
    // The counts drop before the record is cleared, as clearing it loses the pointers. Without
    // this a pen could never be deleted afterwards.
    --c->pen->selections;
    --c->brush->selections;
    *c = DeviceContext{};
    gdi::contexts.give(c);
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
    // 8192 x 8192 is exactly 2^26 pixels and passes; 8193 x 8192 is refused.
    if (count > maxBitmapPixels) return nullptr;
    PixelBlock storage = newPixels(count, AllocationSite::CanvasBitmap);
    if (storage == nullptr) return nullptr;
    // Taken only after the pixels are there, so a failed allocation has no record to give back.
    BitmapObject* b = gdi::bitmaps.take();
    if (b == nullptr) return nullptr;
    b->live = true;
    b->stock = false;
    b->selectedInto = nullptr;
    b->width = width;
    b->height = height;
    // Read before the move below, which hands the block over to the record.
    b->pixels = storage.get();
    b->capacity = count;
    b->storage = std::move(storage);
    ++counts.objects;
    return b;
}

bool reshapeBitmap(BitmapHandle bitmap, int16 width, int16 height) {
    BitmapObject* b = gdi::liveBitmap(bitmap);
    if (b == nullptr || b->stock) {
        gdi::reportMisuse(b == nullptr ? "reshapeBitmap of a bitmap that is not alive" : "reshapeBitmap of a stock bitmap");
        return false;
    }
    // The capacity stays as it was at creation, so a bitmap made 100 x 100 may shrink to 10 x 10
    // and later grow back, or become 200 x 50. Not fitting is an ordinary refusal, not a misuse.
    if (width <= 0 || height <= 0 || static_cast<size_t>(width) * static_cast<size_t>(height) > b->capacity) return false;
    // Only the part common to both shapes keeps its place. From 4 x 3 to 6 x 2, kept is 4 and rows
    // is 2: row 1 moves from offset 4 to offset 6. Its old and new places overlap, hence memmove.
    // Newly exposed pixels are not cleared.
    const int32 kept = std::min<int32>(b->width, width);
    const int32 rows = std::min<int32>(b->height, height);
    const auto move = [b, width, kept](int32 row) {
        std::memmove(b->pixels + static_cast<size_t>(row) * static_cast<size_t>(width),
                     b->pixels + static_cast<size_t>(row) * static_cast<size_t>(b->width),
                     static_cast<size_t>(kept) * sizeof(ColorRef));
    };
    // Wider rows move later in memory: the last row first, so that none is
    // overwritten before it has moved; narrower ones the first row first.
    if (width > b->width) {
        // Row 0 starts at offset 0 whatever the width, so neither loop moves it.
        for (int32 row = rows - 1; row > 0; --row) move(row);
    } else if (width < b->width) {
        for (int32 row = 1; row < rows; ++row) move(row);
    }
    // Set only now, since the moves read the old width as their source stride.
    b->width = width;
    b->height = height;
    return true;
}

BrushHandle createSolidBrush(ColorRef color) { return gdi::fast::createSolidBrush(color); }

BrushHandle selectObject(DcHandle dc, BrushHandle brush) { return gdi::fast::selectObject(dc, brush); }

bool deleteObject(BrushHandle brush) { return gdi::fast::deleteObject(brush); }

PenHandle createPen(PenStyle style, int16 width, ColorRef color) {
    if (style != PenStyle::Solid && style != PenStyle::Null) return nullptr;
    PenObject* p = gdi::pens.take();
    if (p == nullptr) return nullptr;
    *p = PenObject{true, false, 0, style, width, color & 0x00FFFFFFu};
    ++counts.objects;
    return p;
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
    // Must come before the next test: this bitmap's selectedInto is already set, to this very
    // context, and would be reported as misuse.
    if (b == c->bitmap) return b;
    if (!b->stock && b->selectedInto != nullptr) {
        gdi::reportMisuse("selectObject of a bitmap already selected into another context");
        return nullptr;
    }
    BitmapObject* old = c->bitmap;
    // The stock bitmap may sit in many contexts at once, so its link is not kept up here.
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
    // Selecting the pen already held lowers and raises the same count, leaving it unchanged.
    --old->selections;
    ++p->selections;
    c->pen = p;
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
    // Deleting it now would leave the context drawing through a null pixel pointer.
    if (b->selectedInto != nullptr) {
        gdi::reportMisuse("deleteObject of a bitmap still selected into a context");
        return false;
    }
    b->storage.reset();
    b->pixels = nullptr;
    b->width = b->height = 0;
    // Cleared before the record returns to the pool, so that old handles to it fail the live
    // check.
    b->live = false;
    gdi::bitmaps.give(b);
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
    gdi::pens.give(p);
    --counts.objects;
    return true;
}

// --- bookkeeping ----------------------------------------------------------

GdiCounts gdiCounts() { return GdiCounts{counts.contexts, counts.objects, counts.misuses}; }

// Live contexts and objects keep their counts, and the handler stays.
void resetGdiMisuses() { counts.misuses = 0; }

void setGdiMisuseHandler(GdiMisuseHandler handler) { counts.handler = handler; }

// Never null, so the answer can be kept and handed back to setGdiMisuseHandler later.
GdiMisuseHandler gdiMisuseHandler() { return counts.handler != nullptr ? counts.handler : printMisuse; }

}  // namespace vx
