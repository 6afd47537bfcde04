#pragma once

#include <string>

#include "study/curve_numbers.h"
#include "study/frame_profile.h"

namespace vx {

// A number as the files and the command line write it, whatever the user's
// locale: the shortest text that reads back as the same double ("inf",
// "-inf" and "nan" as such).
std::string numberText(double value);

// The same to `digits` significant digits, for reading rather than for
// reading back.
std::string shortNumber(double value, int digits = 4);

// The curve's numbers as a person reads them, a line each, with the
// theorems they try out: what File > Show Curve Numbers and the panel show.
std::string curveNumbersReport(const CurveNumbers& numbers);

// The curve's numbers as "name value" lines, in this order:
//   samples length total_curvature total_curvature_turns total_torsion size
//   closure_gap frame_mismatch edge_clearance edges_closer_than_width closed
// and, for a closed curve whose band has a linking number,
//   linking twist writhe
// total_curvature_turns is ∫|κ| ds / 2π (at least 1 for a closed curve, by
// Fenchel's theorem, and above 2 for a knotted one, by Fáry and Milnor's);
// closure_gap is |r(L) - r(0)| over the size; edge_clearance is over the width.
std::string curveNumbersLines(const CurveNumbers& numbers);

// The point s* as "name value" lines: at_sample at_s at_kappa at_tau
// at_radius_of_curvature at_radius_of_torsion (1/|κ| and 1/|τ|, inf where
// the function is 0).
std::string frameAtLines(int sample, const FrameAt& at);

// The values at s* as the study panel shows them, a line each: s* with its
// sample among `count`, κ(s*), τ(s*) and the two radii ("∞" where the
// function is 0); "No ribbon yet." when there is no ribbon (count 0).
std::string pointValuesText(int sample, int count, const FrameAt& at);

// The panel's note under those values: why there is no osculating circle
// at s* (|κ| below `leastCurvature`, the least the circle is drawn for),
// empty where there is one.
std::string straightNote(const FrameAt& at, double leastCurvature);

// The profile as CSV: a header line s,kappa,tau,rx,ry,rz,tx,ty,tz,nx,ny,nz,bx,by,bz
// and one line per sample.
std::string profileCsv(const FrameProfile& profile);

}  // namespace vx
