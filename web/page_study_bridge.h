#pragma once

// What the page's study panel (web/study_panel.js) offers the module, bound
// by web/study_bridge.js. Texts are UTF-8: the panel's words have κ, τ, ∫.
extern "C" {

// The point s*: its sample among `count`, its arc length as a number reads
// back (for the share link), the panel's values and note, and what is shown
// there (StudyShown bits).
void vx_page_study_point(int sample, int count, const char* at, const char* values, const char* note, int shown);
// The profile to plot: `count` samples of `stride` numbers each (s, κ, τ,
// then T, N and B), followed by the `zeroCount` places where κ changes sign.
// Valid only during the call.
void vx_page_study_profile(const double* data, int count, int stride, int zeroCount);
// The curve's numbers as the panel shows them, and as "name value" lines
// (the renderer's --numbers); both empty while they are due.
void vx_page_study_numbers(const char* report, const char* lines);
// Opens the panel and the plot.
void vx_page_study_open();
// The box of File > Show Curve Numbers, with this report.
void vx_page_curve_numbers(const char* report);
// The picture's turn, the three rows of the view's orientation, for the
// indicatrices' sphere.
void vx_page_study_turn(const double* rows);
}
