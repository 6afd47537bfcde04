#pragma once

#include <cstdio>
#include <string>

#include "curve/ribbon.h"
#include "geometry/vec3.h"
#include "platform/types.h"

namespace vx {

// What the exports show of one build: its samples, and the mean point and
// radius the viewer was fitted with.
struct RibbonView {
    const RibbonSample* samples = nullptr;
    int count = 0;
    Vec3 mean;
    double radius = 0.0;
};

// i,px,py,pz,ex,ey,ez,bx,by,bz, one line per sample, then mean,x,y,z and
// radius,r; every number with %.17g.
bool writeRibbonCsv(std::FILE* out, const RibbonView& ribbon);

// Empty when every coordinate the OBJ writers put in the file (points,
// edges, binormals) is finite; otherwise names the first that is not. The
// writers refuse such a ribbon, writing nothing.
std::string objCoordinateProblem(const RibbonView& ribbon);

// A Wavefront OBJ mesh: sample i's point is vertex 2i+1 and its edge vertex
// 2i+2, its binormal normal i+1; rung j is the quad point j, point j+1,
// edge j+1, edge j, wound about the binormal.
bool writeRibbonObj(std::FILE* out, const RibbonView& ribbon);

// The two faces' colours, 0x00BBGGRR: the front is the side the binormal
// points to.
struct FaceColors {
    ColorRef front = 0;
    ColorRef back = 0;
};

// The same mesh with its two faces as two materials of `materialLibrary`
// (a file name beside the OBJ): the quads above as material "front", then
// each again, wound the other way about the negated binormal (normals
// count+1 ...), as material "back".
bool writeRibbonObjWithMaterials(std::FILE* out, const RibbonView& ribbon, const std::string& materialLibrary);

// The materials "front" and "back" of writeRibbonObjWithMaterials, as an MTL file.
bool writeRibbonMtl(std::FILE* out, const FaceColors& colors);

}  // namespace vx
