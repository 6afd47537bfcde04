/*
 * Gives the drawing tests a ready surface with a context, pen and brush, and a way to catch misuse
 * reports. Both helpers work by scope: the constructor installs or selects, the destructor puts
 * the earlier handler or objects back. Drawn pixels can be read straight from the surface or as
 * rows of characters.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/pixel_surface.h"

namespace vx::testing {

// Collects misuse reports instead of failing, while it lives.
class MisuseRecorder {
public:
    MisuseRecorder() : previous_(gdiMisuseHandler()) {
        // The list is static and outlives each recorder, so it is emptied here. A nested recorder
        // would therefore also wipe the reports of the outer one.
        reports().clear();
        setGdiMisuseHandler(record);
    }
    ~MisuseRecorder() { setGdiMisuseHandler(previous_); }
    MisuseRecorder(const MisuseRecorder&) = delete;
    MisuseRecorder& operator=(const MisuseRecorder&) = delete;

    static std::vector<std::string>& reports() {
        static std::vector<std::string> list;
        return list;
    }

private:
    // The handler is a static function without an instance, which is why the reports live in a
    // static list.
    static void record(const char* what) { reports().emplace_back(what); }
    GdiMisuseHandler previous_;
};

inline constexpr ColorRef paper = rgb(0, 0, 0);
inline constexpr ColorRef ink = rgb(0, 0, 255);      // fill, '#'
inline constexpr ColorRef outline = rgb(255, 0, 0);  // pen, 'o'

inline PixelSurface blankSurface(int32 width, int32 height, ColorRef color = paper) {
    PixelSurface s;
    s.width = width;
    s.height = height;
    // Widening before multiplying keeps the pixel count from overflowing int32.
    s.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), color);
    return s;
}

// A context on a test surface with its own pen and brush selected; puts
// everything back and deletes it at the end.
class Easel {
public:
    Easel(int32 width, int32 height, bool withOutline = true)
        : surface(blankSurface(width, height)),
          dc(createSurfaceDC(surface)),
          pen(createPen(withOutline ? PenStyle::Solid : PenStyle::Null, 1, outline)),
          brush(createSolidBrush(ink)),
          oldPen(selectObject(dc, pen)),
          oldBrush(selectObject(dc, brush)) {}
    ~Easel() {
        // The old pen and brush go back first, because deleting an object that is still selected
        // is refused as misuse.
        selectObject(dc, oldPen);
        selectObject(dc, oldBrush);
        deleteObject(pen);
        deleteObject(brush);
        deleteDC(dc);
    }
    Easel(const Easel&) = delete;
    Easel& operator=(const Easel&) = delete;

    bool draw(const std::vector<Point16>& points) {
        return polygon(dc, points.data(), static_cast<int>(points.size()));
    }

    // One character per pixel: '.' paper, '#' ink, 'o' outline, '?' other.
    std::vector<std::string> picture() const {
        std::vector<std::string> rows;
        for (int32 y = 0; y < surface.height; ++y) {
            std::string row;
            for (int32 x = 0; x < surface.width; ++x) {
                ColorRef c = surface.at(x, y);
                row += c == paper ? '.' : c == ink ? '#' : c == outline ? 'o' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Members are initialised in this order: the context needs the surface, and the two selections
    // need the context, pen and brush. Reordering them would use members before they are set.
    PixelSurface surface;
    DcHandle dc;
    PenHandle pen;
    BrushHandle brush;
    PenHandle oldPen;
    BrushHandle oldBrush;
};

}  // namespace vx::testing
