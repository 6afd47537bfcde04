#pragma once

#include <cstdio>

#include "curve/ribbon_builder.h"
#include "geometry/vec3.h"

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

// A Wavefront OBJ mesh: sample i's point is vertex 2i+1 and its edge vertex
// 2i+2, its binormal normal i+1; rung j is the quad point j, point j+1,
// edge j+1, edge j, wound about the binormal.
bool writeRibbonObj(std::FILE* out, const RibbonView& ribbon);

}  // namespace vx
