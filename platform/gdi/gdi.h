#pragma once

#include "platform/types.h"

// The graphics services the program draws with: device contexts that hold a
// selected bitmap, pen and brush; solid pens and brushes; rectangle fills,
// block copies and polygons on 32-bit pixel surfaces (0x00BBGGRR per pixel).
//
// Contexts, pens and brushes come from fixed pools, so drawing a frame never
// touches the heap. Every live context and object is counted, and misuse
// (deleting an object still selected, deleting or releasing a context twice)
// is reported to the misuse handler.
namespace vx {

struct PixelSurface;
struct DeviceContext;
struct BitmapObject;
struct PenObject;
struct BrushObject;

using DcHandle = DeviceContext*;
using BitmapHandle = BitmapObject*;
using PenHandle = PenObject*;
using BrushHandle = BrushObject*;

enum class PenStyle : int16 { Solid = 0, Null = 5 };
enum class RasterOp : uint8 { PatCopy, SrcCopy };

// A context compatible with `reference` (which may be null). It starts with
// a stock 1x1 bitmap, a stock black pen and a stock white brush selected.
DcHandle createCompatibleDC(DcHandle reference);
bool deleteDC(DcHandle dc);

// An empty handle when the memory for the pixels cannot be had.
BitmapHandle createCompatibleBitmap(DcHandle reference, int16 width, int16 height);
// Gives a bitmap another shape within the pixels it was made with (width
// times height no more than it was made with): every row keeps the pixels
// of its columns that the new width still has, and the rest of the new
// shape holds whatever the memory there holds. False, changing nothing, for
// a bitmap that is not alive, a stock bitmap or a shape that does not fit.
bool reshapeBitmap(BitmapHandle bitmap, int16 width, int16 height);
PenHandle createPen(PenStyle style, int16 width, ColorRef color);
BrushHandle createSolidBrush(ColorRef color);

// Each returns the object of the same kind that it displaced.
BitmapHandle selectObject(DcHandle dc, BitmapHandle bitmap);
PenHandle selectObject(DcHandle dc, PenHandle pen);
BrushHandle selectObject(DcHandle dc, BrushHandle brush);

bool deleteObject(BitmapHandle bitmap);
bool deleteObject(PenHandle pen);
bool deleteObject(BrushHandle brush);

// Our surfaces show every 24-bit colour, so the nearest pure colour is the colour.
ColorRef getNearestColor(DcHandle dc, ColorRef color);

// Fills the rectangle (x, y, width, height) with the selected brush, clipped.
bool patBlt(DcHandle dc, int16 x, int16 y, int16 width, int16 height, RasterOp op);

// Copies a block of pixels, clipped to both surfaces.
bool bitBlt(DcHandle target, int16 x, int16 y, int16 width, int16 height, DcHandle source,
            int16 sourceX, int16 sourceY, RasterOp op);

// Fills the polygon (odd-even rule) with the selected brush and outlines it
// with the selected pen, clipped to the target surface. Takes 2 to
// gdiMaxPolygonPoints points; polygon.cpp states exactly which pixels.
bool polygon(DcHandle dc, const Point16* points, int count);

// The colour of one pixel of the surface selected into dc; 0xFFFFFFFF off it.
ColorRef getPixel(DcHandle dc, int16 x, int16 y);

// A context that draws straight into a surface the caller owns (a window's
// client area). Deleted with deleteDC.
DcHandle createSurfaceDC(PixelSurface& surface);

struct GdiCounts {
    int liveContexts = 0;  // contexts not yet deleted or released
    int liveObjects = 0;   // bitmaps, pens and brushes not yet deleted (stock ones excluded)
    int misuses = 0;       // misuse reports since start or the last resetGdiMisuses
};
GdiCounts gdiCounts();
void resetGdiMisuses();

using GdiMisuseHandler = void (*)(const char* what);
// By default misuse is counted and printed to standard error; null restores
// the default.
void setGdiMisuseHandler(GdiMisuseHandler handler);
// The handler now installed, so that a caller can put it back.
GdiMisuseHandler gdiMisuseHandler();

// How many of each can be alive at once; one more gives an empty handle.
inline constexpr int gdiContextPoolSize = 32;
inline constexpr int gdiPenPoolSize = 32;
inline constexpr int gdiBrushPoolSize = 32;
inline constexpr int gdiBitmapPoolSize = 16;

// Polygons have at most this many points.
inline constexpr int gdiMaxPolygonPoints = 16;

}  // namespace vx
