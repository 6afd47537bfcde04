#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/window/window_services.h"
#include "render/study_overlay.h"
#include "study/followed_ribbon.h"
#include "study/frame_profile.h"

namespace vx {

// What is shown at s*, as the page's share link and View > Show keep it:
// one bit each.
enum StudyShown : int {
    showsFrame = 1,
    showsCircle = 2,
    showsPlane = 4,
    showsIndicatrices = 8,
};

// The study of the frame in the page, as the desktop's panel and plot do
// it, with the same core: the point s* (a sample of the last build), the
// marks drawn there over each frame, the profile the page plots and the
// curve's numbers. The page's panel (web/study_panel.js) shows what this
// sends it (web/page_study_bridge.h) and calls back through the functions
// of web/study_entry.cpp.
class PageStudy {
public:
    explicit PageStudy(WindowHandle window) : window_(window) {}

    // File > Show Curve Numbers, View > Study the Frame... and View > Show's
    // marks; false for any other command.
    bool onCommand(WindowHandle window, uint16 commandId);
    // The keys [ and ]: s* one sample back or on.
    bool onCharacter(uint16 character);
    // Draws the marks over the frame the window shows.
    void onFrameShown(WindowHandle window);

    // The panel's slider: s* at this sample.
    void setSample(int sample);
    // A click or drag on the plot, at arc length s: the sample nearest it.
    void pick(double s);
    // The page's panel was opened (true) or closed.
    void setPanelOpen(bool open);
    // The curve's numbers of the ribbon followed, to the panel.
    void sendNumbers();
    // A share link's study: s* at arc length `at` of the ribbon just built,
    // and what is shown there (StudyShown bits), the panel open or not.
    void restore(double at, int shown, bool panelOpen);

private:
    // Follows the last build: when it is another ribbon, the profile and
    // the point go to the page and the numbers are due again.
    void follow();
    void sendPoint();
    void sendProfile();
    int shown() const;
    void askForFrame();

    WindowHandle window_;
    FollowedRibbon followed_;
    std::span<const RibbonSample> samples_;

    FrameProfile profile_;
    std::vector<double> sent_;  // the profile as the page reads it
    int sample_ = 0;
    StudyMarks marks_;
    bool indicatrices_ = false;
    bool panelOpen_ = false;
    StudyScratch scratch_;
    Mat3 orientationSent_;
    bool orientationKnown_ = false;
};

// The study of the program running in the page; nullptr when none runs.
PageStudy* runningPageStudy();

}  // namespace vx
