#pragma once

#include <cstdio>
#include <string>

#include "io/ribbon_export.h"

namespace vx {

// The ribbon as a solid for printing: each sample's cross-section is the
// rectangle point +- thickness/2 along the unit binormal, edge +- the same;
// consecutive sections are joined by four sides and the first and last are
// capped, so every edge is shared by exactly two triangles and every
// triangle faces outward. Coordinates are world units times `scale`
// (millimetres per unit). A binary STL: 80-byte header, the triangle count,
// then a normal, three corners and a zero attribute per triangle.
// Needs at least two samples and a thickness and scale above 0.
bool writeSolidRibbonStl(std::FILE* out, const RibbonView& ribbon, double thickness, double scale);

// Empty when every corner of the solid is finite as the 32-bit float the
// file holds it in; otherwise names the first that is not. The writer
// refuses such a ribbon, writing nothing.
std::string stlCoordinateProblem(const RibbonView& ribbon, double thickness, double scale);

// The number of triangles writeSolidRibbonStl writes for `samples` samples.
long long solidRibbonTriangles(int samples);

}  // namespace vx
