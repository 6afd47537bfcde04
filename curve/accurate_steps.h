#pragma once

#include "curve/magnus_step.h"
#include "geometry/vec3.h"

namespace vx {

// The frame every build starts from: T along (1, 1, 1), N along (-1, -1, 2),
// B = T x N, at the origin.
inline FrameAxes startingAxes() {
    Vec3 t0{1.0, 1.0, 1.0};
    Vec3 n0{-1.0, -1.0, 2.0};
    const Vec3 tangent = normalize(t0);
    const Vec3 normal = normalize(n0);
    return {tangent, normal, cross(tangent, normal)};
}

// The arc lengths at which the steps of the accurate integrator sample κ
// and τ for `count` samples of step h: the two Gauss points of each of the
// count - 1 steps between them, in order. Step i starts at s_i, reached
// from 0 by repeated addition of h. f(first, second) for each step.
template <class PerStep>
void forEachGaussPair(int count, double h, PerStep&& f) {
    double s = 0.0;
    for (int i = 0; i + 1 < count; ++i) {
        const GaussPoints g = gaussPoints(s, h);
        f(g.first, g.second);
        s = s + h;
    }
}

// Steps the frame for `count` samples with the fourth-order step and hands
// each sample to `band` (record(i, point, axes), then finish(count)).
// `curvature(s)` gives κ and τ, multipliers applied, at any arc length.
template <class Curvature, class Band>
void stepByGaussPoints(int count, double h, Curvature&& curvature, Band& band) {
    FrameAxes axes = startingAxes();
    FramePose pose{{}, turnOf(axes)};
    int i = 0;
    forEachGaussPair(count, h, [&](double first, double second) {
        band.record(i, pose.point, axes);
        // In this order: a curve's values may be read in the order sampled.
        const CurvatureAt atFirst = curvature(first);
        const CurvatureAt atSecond = curvature(second);
        pose = magnusStep(pose, axes, atFirst, atSecond, h);
        axes = axesOf(pose.turn);
        ++i;
    });
    if (count > 0) band.record(count - 1, pose.point, axes);
    band.finish(count);
}

// The same with κ and τ constant over each step, as `stepCurvature(i)`
// gives them for step i (from sample i to i + 1), each step exact.
template <class StepCurvature, class Band>
void stepByConstantPieces(int count, double h, StepCurvature&& stepCurvature, Band& band) {
    FrameAxes axes = startingAxes();
    FramePose pose{{}, turnOf(axes)};
    for (int i = 0; i < count; ++i) {
        band.record(i, pose.point, axes);
        if (i + 1 == count) break;
        pose = helicalStep(pose, axes, stepCurvature(i), h);
        axes = axesOf(pose.turn);
    }
    band.finish(count);
}

}  // namespace vx
