#pragma once

#include <span>
#include <vector>

#include "curve/ribbon.h"
#include "platform/gdi/pixel_surface.h"
#include "study/frame_profile.h"
#include "viewer/viewer.h"

namespace vx {

// What is drawn at the point s* of the curve.
struct StudyMarks {
    bool frame = false;   // T, N and B as arrows, with their legend
    bool circle = false;  // the osculating circle, where |κ| is at least minCurvature
    bool plane = false;   // the osculating plane, a translucent square
    bool any() const { return frame || circle || plane; }
};

inline constexpr double minCurvature = 1e-9;  // below it the circle is a line: not drawn

// The colours of the marks, 0x00BBGGRR.
inline constexpr ColorRef tangentColor = rgb(230, 30, 30);
inline constexpr ColorRef normalColor = rgb(40, 90, 255);
inline constexpr ColorRef binormalColor = rgb(160, 0, 230);  // seen on every background
inline constexpr ColorRef circleColor = rgb(255, 150, 0);
inline constexpr ColorRef planeColor = rgb(120, 200, 255);

// The inverse depths of the ribbon under the marks, kept between frames so
// that a frame allocates nothing once it has been drawn at its size.
struct StudyScratch {
    std::vector<float> nearness;
    // Spheres about runs of samples, for the frames of one ribbon: a run
    // whose sphere falls outside the marks is passed over whole. Kept while
    // the same ribbon is drawn (its storage, size and a few of its points).
    struct Run {
        Vec3 centre;
        double radius = 0.0;
    };
    std::vector<Run> runs;
    const RibbonSample* runsOf = nullptr;
    size_t runsCount = 0;
    Vec3 runsProbe[3];
};

// The arrows' length: 0.3 of the viewer's size, but no more than ten
// widths of the band (a long ribbon's view is large, its curve's turns are
// not).
double studyArrowLength(const Viewer& viewer, double width);

// Draws the marks at `at` onto a picture of the ribbon `samples` seen
// through `viewer` (the picture the rendering pass left in `surface`): each
// pixel of a mark is drawn unless the ribbon is nearer the eye there. The
// plane's square is as wide as two arrows. Returns false when the circle
// was asked for but skipped (|κ| below minCurvature).
bool drawStudyMarks(PixelSurface& surface, const Viewer& viewer, std::span<const RibbonSample> samples,
                    const FrameAt& at, StudyMarks marks, StudyScratch& scratch);

}  // namespace vx
