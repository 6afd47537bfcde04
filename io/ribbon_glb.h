#pragma once

#include <cstdio>
#include <string>

#include "io/ribbon_export.h"

namespace vx {

// The ribbon as binary glTF: one mesh of two primitives over the same
// positions (world units), "front" wound about the binormals and "back" the
// other way about the negated ones, each with its material of the faces'
// colours. The library behind it throws; this file pair catches at the
// boundary. On failure `error` says why.
bool writeRibbonGlb(std::FILE* out, const RibbonView& ribbon, const FaceColors& colors, std::string& error);

}  // namespace vx
