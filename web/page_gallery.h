#pragma once

#include "app/curve_gallery.h"

namespace vx {

// A curve file of the gallery as the module carries it: its file name and
// its text (the page has no folder to read).
struct GalleryFile {
    const char* name;
    const char* text;
};
extern const GalleryFile galleryFiles[];
extern const int galleryFileCount;

// The gallery from the files the module carries, each read and checked as
// the desktop reads its folder; a file that cannot be shown is left out.
Gallery builtInGallery();

}  // namespace vx
