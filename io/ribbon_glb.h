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
// Empty when every position is finite as the 32-bit float the file holds
// it in and every binormal is finite (its unit normal is written);
// otherwise names the first that is not. The writer refuses such a ribbon
// with this as its error, writing nothing.
std::string glbCoordinateProblem(const RibbonView& ribbon);

bool writeRibbonGlb(std::FILE* out, const RibbonView& ribbon, const FaceColors& colors, std::string& error);

}  // namespace vx
