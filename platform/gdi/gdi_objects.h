#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/pixel_storage.h"
#include "platform/simd.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/pixel_surface.h"

// The records behind the handles and the pools that hold them: internal to
// the drawing layer, and included besides only by the rendering pass, which
// makes the calls of gdi::fast below for every rung. Those calls (make a
// brush, select it, draw a polygon, put the brush back, delete it) are
// defined here, inline, so that they cost a few instructions each: a handle
// is checked by its place in its pool and its live flag, nothing more. The
// functions of gdi.h of the same names are these, out of line.
namespace vx {

// Where a drawing call puts its pixels: a borrowed view of rows, no ownership.
struct SurfaceView {
    ColorRef* pixels = nullptr;
    int32 width = 0;
    int32 height = 0;
    // Rows above this one are left as they are: a band of rows [top, height)
    // of a surface draws exactly the pixels a whole draw puts there, so that
    // bands of one surface can be drawn side by side.
    int32 top = 0;
};

// Every record is a power of two in size (Pool::owns relies on it): 16 bytes
// for pens and brushes, 64 for bitmaps and contexts.
struct alignas(64) BitmapObject {
    bool live = false;
    bool stock = false;
    DeviceContext* selectedInto = nullptr;  // a bitmap sits in at most one context
    int32 width = 0;
    int32 height = 0;
    ColorRef* pixels = nullptr;
    size_t capacity = 0;  // pixels the storage holds
    PixelBlock storage;
};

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
    // it may point anywhere, so it is compared as an integer. Records are a
    // power of two in size: rotating the offset right by that power brings
    // any misaligned bits to the top, so one comparison checks both that the
    // handle lies within the pool and that it starts a record.
    bool owns(const T* p) const {
        static_assert((sizeof(T) & (sizeof(T) - 1)) == 0, "records are a power of two in size");
        constexpr int shift = std::countr_zero(sizeof(T));
        const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(p) - reinterpret_cast<std::uintptr_t>(records);
        return std::rotr(offset, shift) < static_cast<std::uintptr_t>(recordCount);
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

// polygon() for all but the polygons within a 2 x 2 block.
void drawPolygon(const SurfaceView& target, const DeviceContext& dc, const Point16* points, int count);

#if VX_SSE2
// polygon() for four points within a 2 x 2 block, by the rule stated at
// polygon() below, the four points in one register: false, drawing nothing,
// when they are not within such a block. The target is at most 32767 wide.
[[gnu::always_inline]] inline bool drawSmallQuadrilateral(const SurfaceView& target, const DeviceContext& dc, const Point16* points) {
    // x0 y0 x1 y1 x2 y2 x3 y3
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(points));
    const __m128i swapped = _mm_shuffle_epi32(p, _MM_SHUFFLE(1, 0, 3, 2));
    __m128i low = _mm_min_epi16(p, swapped);
    __m128i high = _mm_max_epi16(p, swapped);
    low = _mm_min_epi16(low, _mm_shuffle_epi32(low, _MM_SHUFFLE(2, 3, 0, 1)));    // minX minY, repeated
    high = _mm_max_epi16(high, _mm_shuffle_epi32(high, _MM_SHUFFLE(2, 3, 0, 1)));  // maxX maxY, repeated
    const __m128i span = _mm_subs_epi16(high, low);  // saturated: points may be 65535 apart
    if ((_mm_movemask_epi8(_mm_cmpgt_epi16(span, _mm_set1_epi16(1))) & 0xF) != 0) return false;

    // Bit 4k: x of point k is minX; bit 4k + 2: its y is minY. An edge from
    // point k to the next crosses the centre's row, left of or on the centre,
    // when exactly one of its ends is on row minY and one of them is in
    // column minX.
    const unsigned atMin = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(p, low)));
    const unsigned inColumn = atMin & 0x1111u;
    const unsigned onRow = (atMin >> 2) & 0x1111u;
    auto next = [](unsigned bits) { return ((bits >> 4) | (bits << 12)) & 0x1111u; };
    const unsigned crossings = (onRow ^ next(onRow)) & (inColumn | next(inColumn));
    const bool inside = __builtin_parity(crossings) != 0;

    const int32 minX = static_cast<int16>(_mm_cvtsi128_si32(low) & 0xFFFF);
    const int32 minY = static_cast<int16>(_mm_cvtsi128_si32(low) >> 16);
    const int32 maxX = static_cast<int16>(_mm_cvtsi128_si32(high) & 0xFFFF);
    const int32 maxY = static_cast<int16>(_mm_cvtsi128_si32(high) >> 16);
    const bool outlined = dc.pen->style != PenStyle::Null;
    if (minX >= 0 && minY >= target.top && maxX < target.width && maxY < target.height) {
        // Each point's place in the surface, y * width + x, four at once.
        const __m128i offsets = _mm_madd_epi16(p, _mm_set1_epi32(static_cast<int>(target.width) << 16 | 1));
        ColorRef* const pixels = target.pixels;
        if (inside) pixels[static_cast<size_t>(minY) * static_cast<size_t>(target.width) + static_cast<size_t>(minX)] = dc.brush->color;
        if (outlined) {
            const ColorRef pen = dc.pen->color;
            pixels[static_cast<uint32>(_mm_cvtsi128_si32(offsets))] = pen;
            pixels[static_cast<uint32>(_mm_cvtsi128_si32(_mm_shuffle_epi32(offsets, 1)))] = pen;
            pixels[static_cast<uint32>(_mm_cvtsi128_si32(_mm_shuffle_epi32(offsets, 2)))] = pen;
            pixels[static_cast<uint32>(_mm_cvtsi128_si32(_mm_shuffle_epi32(offsets, 3)))] = pen;
        }
        return true;
    }
    auto put = [&target](int32 x, int32 y, ColorRef color) {
        if (x >= 0 && y >= target.top && x < target.width && y < target.height) {
            target.pixels[static_cast<size_t>(y) * static_cast<size_t>(target.width) + static_cast<size_t>(x)] = color;
        }
    };
    if (inside) put(minX, minY, dc.brush->color);
    if (outlined) {
        for (int i = 0; i < 4; ++i) put(points[i].x, points[i].y, dc.pen->color);
    }
    return true;
}
#endif

}  // namespace gdi

// --- the calls made for every rung ------------------------------------------

namespace gdi::fast {

// A brush record of `color` taken from its pool, alive and in no context;
// null when the pool has none left. Not yet counted as an object.
[[gnu::always_inline]] inline BrushObject* takeSolidBrush(ColorRef color) {
    BrushObject* b = gdi::brushes.take();
    if (b == nullptr) [[unlikely]]
        return nullptr;
    b->live = true;
    b->stock = false;
    b->selections = 0;
    b->color = color & 0x00FFFFFFu;
    return b;
}

// Whether takeSolidBrush would find a record.
inline bool brushRecordFree() { return gdi::brushes.head != gdi::brushes.tail; }

inline BrushHandle createSolidBrush(ColorRef color) {
    BrushObject* b = takeSolidBrush(color);
    if (b == nullptr) return nullptr;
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

// polygon.cpp states which pixels a polygon covers. drawOn draws it once
// the context and points are checked and the target has pixels, itself
// only the polygons within a 2 x 2 block of points, common in a long ribbon
// seen whole. Only the centre of pixel (minX, minY) can be inside such a polygon,
// and every edge is one step or none, so the outline is the points
// themselves. The centre's row is crossed only by edges from row minY to
// row minY + 1, at their midpoint, which lies left of or on the centre unless
// both ends are in column minX + 1: counting those crossings is the odd-even
// rule, with a centre on an edge belonging to the side right of it.
[[gnu::always_inline]] inline void drawOn(const SurfaceView& target, const DeviceContext& dc, const Point16* points,
                                          int count) {
#if VX_SSE2
    if (count == 4 && target.width <= 32767) {
        if (!gdi::drawSmallQuadrilateral(target, dc, points)) gdi::drawPolygon(target, dc, points, count);
        return;
    }
#endif

    int32 minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (int i = 1; i < count; ++i) {
        minX = points[i].x < minX ? points[i].x : minX;
        maxX = points[i].x > maxX ? points[i].x : maxX;
        minY = points[i].y < minY ? points[i].y : minY;
        maxY = points[i].y > maxY ? points[i].y : maxY;
    }
    if (maxX - minX > 1 || maxY - minY > 1) {
        gdi::drawPolygon(target, dc, points, count);
        return;
    }
    bool inside = false;
    for (int i = 0; i < count; ++i) {
        const Point16 a = points[i];
        const Point16 b = points[i + 1 < count ? i + 1 : 0];
        inside ^= a.y != b.y && (a.x == minX || b.x == minX);
    }
    const bool outlined = dc.pen->style != PenStyle::Null;
    const ColorRef pen = dc.pen->color;
    const size_t stride = static_cast<size_t>(target.width);
    auto at = [&target, stride](int32 x, int32 y) {
        return target.pixels + static_cast<size_t>(y) * stride + static_cast<size_t>(x);
    };
    if (minX >= 0 && minY >= target.top && maxX < target.width && maxY < target.height) {
        if (inside) *at(minX, minY) = dc.brush->color;
        if (outlined) {
            for (int i = 0; i < count; ++i) *at(points[i].x, points[i].y) = pen;
        }
        return;
    }
    auto onSurface = [&target](int32 x, int32 y) {
        return x >= 0 && y >= target.top && x < target.width && y < target.height;
    };
    if (inside && onSurface(minX, minY)) *at(minX, minY) = dc.brush->color;
    if (outlined) {
        for (int i = 0; i < count; ++i) {
            if (onSurface(points[i].x, points[i].y)) *at(points[i].x, points[i].y) = pen;
        }
    }
}

// The checks, then drawOn.
[[gnu::always_inline]] inline bool polygon(DcHandle dc, const Point16* points, int count) {
    if (!gdi::isLiveContext(dc)) [[unlikely]] {
        gdi::reportMisuse("polygon on a context that is not alive");
        return false;
    }
    if (points == nullptr || count < 2 || count > gdiMaxPolygonPoints) return false;
    const SurfaceView target = gdi::targetOf(*dc);
    if (target.pixels != nullptr) drawOn(target, *dc, points, count);
    return true;
}

// A polygon on `target` filled with a solid brush that lives only for it,
// leaving what createSolidBrush, selectObject of the brush into `target`
// and then into `other`, polygon on target, selectObject of both displaced
// brushes back and deleteObject leave: the brush record is taken from its
// pool and given back, the polygon is filled in its colour, and every
// context, selection and count is as it was. Answers in targetOld and
// otherOld the brushes the two selections would have displaced. Answers
// false, having done nothing, where one of those steps would not go through
// plainly (a context that is not alive, one context given twice, no brush
// left), for the caller to take the steps one by one.
[[gnu::always_inline]] inline bool polygonWithOwnBrush(DcHandle target, DcHandle other, ColorRef color,
                                                       const Point16* points, int count, BrushHandle& targetOld,
                                                       BrushHandle& otherOld) {
    if (!gdi::isLiveContext(target) || !gdi::isLiveContext(other) || target == other) [[unlikely]]
        return false;
    BrushObject* b = takeSolidBrush(color);
    if (b == nullptr) [[unlikely]]
        return false;
    targetOld = target->brush;
    otherOld = other->brush;
    // Nothing is drawn on `other` while the brush would sit in it, so it
    // is left as it is; on target the brush sits for the polygon.
    target->brush = b;
    fast::polygon(target, points, count);
    target->brush = targetOld;
    b->live = false;
    gdi::brushes.give(b);
    return true;
}

// polygonWithOwnBrush for many polygons in a row on the same two contexts,
// while nothing else is drawn, selected or deleted: its checks of the
// contexts and the target's pixels are made once, when the run is made,
// and each polygon then leaves what polygonWithOwnBrush would leave.
class OwnBrushPolygons {
public:
    OwnBrushPolygons(DcHandle target, DcHandle other) {
        if (!gdi::isLiveContext(target) || !gdi::isLiveContext(other) || target == other) return;
        target_ = target;
        other_ = other;
        view_ = gdi::targetOf(*target);
    }

    // Whether the run can draw at all; when not, every call answers false.
    bool usable() const { return target_ != nullptr; }

    // As polygonWithOwnBrush(target, other, color, points, 4, ...) for four
    // points: false, having done nothing, where that would answer false.
    [[gnu::always_inline]] bool quadrilateral(ColorRef color, const Point16* points, BrushHandle& targetOld,
                                              BrushHandle& otherOld) const {
        if (target_ == nullptr) [[unlikely]]
            return false;
        BrushObject* b = takeSolidBrush(color);
        if (b == nullptr) [[unlikely]]
            return false;
        targetOld = target_->brush;
        otherOld = other_->brush;
        target_->brush = b;
        // fast::polygon's drawing, its checks made already.
        if (view_.pixels != nullptr) drawOn(view_, *target_, points, 4);
        target_->brush = targetOld;
        b->live = false;
        gdi::brushes.give(b);
        return true;
    }

private:
    DeviceContext* target_ = nullptr;
    DeviceContext* other_ = nullptr;
    SurfaceView view_;
};

}  // namespace gdi::fast

}  // namespace vx
