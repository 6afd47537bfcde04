// The functions the page's study panel (web/study_panel.js) calls: s* from
// its slider and plot, the panel opened and closed, the numbers when the
// page has time for them, and a share link's study.
#include "platform/web/page_export.h"
#include "web/page_study.h"

using namespace vx;

extern "C" {

// s* at this sample of the last build.
VX_PAGE_EXPORT void vx_study_sample(int sample) {
    if (PageStudy* study = runningPageStudy()) study->setSample(sample);
}

// s* at the sample nearest arc length s (a click or drag on the plot).
VX_PAGE_EXPORT void vx_study_pick(double s) {
    if (PageStudy* study = runningPageStudy()) study->pick(s);
}

// The panel opened (1) or closed (0).
VX_PAGE_EXPORT void vx_study_panel(int open) {
    if (PageStudy* study = runningPageStudy()) study->setPanelOpen(open != 0);
}

// The curve's numbers, worked out now and sent to the panel.
VX_PAGE_EXPORT void vx_study_numbers() {
    if (PageStudy* study = runningPageStudy()) study->sendNumbers();
}

// A share link's study, on the curve just opened from it: s* at arc length
// `at`, the marks and indicatrices shown (StudyShown bits), the panel open.
VX_PAGE_EXPORT void vx_study_restore(double at, int shown, int panelOpen) {
    if (PageStudy* study = runningPageStudy()) study->restore(at, shown, panelOpen != 0);
}

}  // extern "C"
