/*
 * Keeps the page's study in step with the ribbon last built and draws its marks over the shown
 * frame. Most entry points call follow first, which rebuilds the profile and sends it to the page
 * when the ribbon has changed; only then is the chosen sample read or moved. Changes to the marks
 * ask for a redraw, and the drawing itself happens once the frame has been shown. The sphere's
 * orientation is sent from there too, when it differs from the last one sent.
 */
#include "web/page_study.h"

#include <algorithm>
#include <cmath>

#include "app/app_state.h"
#include "app/curve_state.h"
#include "platform/window/window.h"
#include "resources/command_ids.h"
#include "study/curve_numbers.h"
#include "study/numbers_text.h"
#include "web/page_study_bridge.h"

namespace vx {

namespace {

// The numbers the page reads per sample: s, κ, τ, T, N, B.
constexpr int profileStride = 12;

// The span owns nothing: it views the shell's samples and must be fetched again after a build.
std::span<const RibbonSample> lastSamples() {
    if (shellRibbon.empty()) return {};
    return {shellRibbon.samples(), static_cast<size_t>(shellRibbon.count())};
}

bool bandAlongNormal() { return curveParams.frame.ribbonFrame == RibbonFrame::Frenet; }

void put(std::vector<double>& out, const Vec3& v) {
    out.push_back(v.x);
    out.push_back(v.y);
    out.push_back(v.z);
}

}  // namespace

void PageStudy::askForFrame() { appState.redrawFlag = 1; }

int PageStudy::shown() const {
    return (marks_.frame ? showsFrame : 0) | (marks_.circle ? showsCircle : 0) | (marks_.plane ? showsPlane : 0) |
           (indicatrices_ ? showsIndicatrices : 0);
}

// Brings profile, sample and page up to date with the last build; calling it again with the same
// ribbon costs only the comparison.
void PageStudy::follow() {
    const std::span<const RibbonSample> samples = lastSamples();
    const double stepSize = curveParams.stepSize;
    const double width = curveParams.width;
    const bool alongNormal = bandAlongNormal();
    const size_t n = samples.size();
    // Set before the early return, so the view is fresh even when the ribbon compares as
    // unchanged.
    samples_ = samples;
    if (!followed_.changes(samples, stepSize, width, alongNormal)) return;
    profile_ = frameProfile(samples, stepSize, width, alongNormal);
    // The index survives a rebuild where it can: sample 500 becomes 299 on a ribbon of 300
    // samples, and 0 on an empty one.
    sample_ = std::clamp(sample_, 0, n > 0 ? static_cast<int>(n) - 1 : 0);
    sendProfile();
    vx_page_study_numbers("", "");
    sendPoint();
}

// Packs one flat array: twelve doubles per sample, then the zeros of the curvature. With 3 samples
// and 2 zeros it holds 38 numbers and the zeros begin at index 36. The pushes in the loop must add
// up to profileStride, which the page is given to step by.
void PageStudy::sendProfile() {
    const std::vector<double> zeros = kappaZeros(profile_);
    sent_.clear();
    sent_.reserve(profile_.samples.size() * profileStride + zeros.size());
    for (const FrameAt& f : profile_.samples) {
        sent_.push_back(f.s);
        sent_.push_back(f.kappa);
        sent_.push_back(f.tau);
        put(sent_, f.tangent);
        put(sent_, f.normal);
        put(sent_, f.binormal);
    }
    sent_.insert(sent_.end(), zeros.begin(), zeros.end());
    vx_page_study_profile(sent_.data(), static_cast<int>(profile_.samples.size()), profileStride,
                          static_cast<int>(zeros.size()));
}

void PageStudy::sendPoint() {
    const int count = static_cast<int>(profile_.samples.size());
    // An empty profile has no sample to index, so a default frame goes out with a count of 0.
    const FrameAt at = count > 0 ? profile_.samples[static_cast<size_t>(sample_)] : FrameAt{};
    const std::string values = pointValuesText(sample_, count, at);
    const std::string note = count > 0 ? straightNote(at, minCurvature) : std::string();
    vx_page_study_point(sample_, count, numberText(at.s).c_str(), values.c_str(), note.c_str(), shown());
}

void PageStudy::sendNumbers() {
    // Makes samples_ and profile_ describe the same ribbon before the numbers are worked out from
    // both.
    follow();
    const CurveNumbers numbers = curveNumbers(samples_, profile_);
    vx_page_study_numbers(curveNumbersReport(numbers).c_str(), curveNumbersLines(numbers).c_str());
}

void PageStudy::setSample(int sample) {
    follow();
    const int last = profile_.samples.empty() ? 0 : static_cast<int>(profile_.samples.size()) - 1;
    sample = std::clamp(sample, 0, last);
    // An unchanged sample sends nothing, so callers that need the point sent regardless call
    // sendPoint themselves.
    if (sample == sample_) return;
    sample_ = sample;
    sendPoint();
    // The point affects the picture only through the marks; without them no new frame is needed.
    if (marks_.any()) askForFrame();
}

void PageStudy::pick(double s) {
    // The step size and count used to turn arc length into a sample must be those of the current
    // ribbon.
    follow();
    setSample(sampleNearest(s, profile_.stepSize, static_cast<int>(profile_.samples.size())));
}

void PageStudy::setPanelOpen(bool open) {
    panelOpen_ = open;
    if (open) follow();
}

void PageStudy::restore(double at, int shownBits, bool panelOpen) {
    marks_.frame = (shownBits & showsFrame) != 0;
    marks_.circle = (shownBits & showsCircle) != 0;
    marks_.plane = (shownBits & showsPlane) != 0;
    indicatrices_ = (shownBits & showsIndicatrices) != 0;
    follow();
    // Assigned directly rather than through setSample, which would stay silent if the index
    // happened to match; the point is sent below in either case.
    sample_ = sampleNearest(at, profile_.stepSize, static_cast<int>(profile_.samples.size()));
    panelOpen_ = panelOpen || indicatrices_;
    if (isWindow(window_)) {
        MenuHandle menu = getMenu(window_);
        // The marks were set from bits and not by menu commands, so their ticks have to be brought
        // into line here.
        const auto check = [&](uint16 id, bool on) {
            checkMenuItem(menu, id, on ? MenuCheck::Checked : MenuCheck::Unchecked);
        };
        check(cmd::showFrameArrows, marks_.frame);
        check(cmd::showOsculatingCircle, marks_.circle);
        check(cmd::showOsculatingPlane, marks_.plane);
        check(cmd::showIndicatrices, indicatrices_);
    }
    sendPoint();
    if (panelOpen_) vx_page_study_open();
    // Makes the next shown frame send the orientation again, even if the viewer has not turned.
    orientationKnown_ = false;
    askForFrame();
}

bool PageStudy::onCommand(WindowHandle window, uint16 commandId) {
    switch (commandId) {
        case cmd::showCurveNumbers: {
            // As the desktop's box: the numbers of the curve of the moment,
            // worked out now.
            const std::span<const RibbonSample> samples = lastSamples();
            // Works on a local profile, so showing the numbers neither moves the chosen sample nor
            // sends the panel a new profile.
            const FrameProfile profile =
                frameProfile(samples, curveParams.stepSize, curveParams.width, bandAlongNormal());
            vx_page_curve_numbers(curveNumbersReport(curveNumbers(samples, profile)).c_str());
            return true;
        }
        case cmd::studyFrame:
            panelOpen_ = true;
            follow();
            vx_page_study_open();
            // follow sends the point only for a changed ribbon; a panel just opened needs it in
            // any case.
            sendPoint();
            askForFrame();
            return true;
        case cmd::showFrameArrows:
        case cmd::showOsculatingCircle:
        case cmd::showOsculatingPlane:
        case cmd::showIndicatrices: {
            bool on = false;
            switch (commandId) {
                // Each case flips its flag and keeps the new state in on, which then sets the menu
                // tick.
                case cmd::showFrameArrows: on = marks_.frame = !marks_.frame; break;
                case cmd::showOsculatingCircle: on = marks_.circle = !marks_.circle; break;
                case cmd::showOsculatingPlane: on = marks_.plane = !marks_.plane; break;
                default: on = indicatrices_ = !indicatrices_; break;
            }
            follow();
            checkMenuItem(getMenu(window), commandId, on ? MenuCheck::Checked : MenuCheck::Unchecked);
            if (commandId == cmd::showIndicatrices && on) {
                // The sphere is in the panel: showing it opens the panel.
                panelOpen_ = true;
                orientationKnown_ = false;
                vx_page_study_open();
            }
            sendPoint();
            askForFrame();
            return true;
        }
        default: return false;
    }
}

bool PageStudy::onCharacter(uint16 character) {
    if (character != '[' && character != ']') return false;
    follow();
    // setSample clamps, so [ at the first sample and ] at the last change nothing, yet the key
    // still counts as handled.
    setSample(sample_ + (character == '[' ? -1 : 1));
    return true;
}

void PageStudy::onFrameShown(WindowHandle window) {
    // With the panel closed and nothing shown, a frame costs no comparison or profile; the next
    // call that needs the ribbon catches up through follow.
    if (!panelOpen_ && !marks_.any() && !indicatrices_) return;
    follow();
    if (indicatrices_ && !(orientationKnown_ && theViewer.orientation == orientationSent_)) {
        orientationSent_ = theViewer.orientation;
        orientationKnown_ = true;
        const double rows[9] = {orientationSent_.row[0].x, orientationSent_.row[0].y, orientationSent_.row[0].z,
                                orientationSent_.row[1].x, orientationSent_.row[1].y, orientationSent_.row[1].z,
                                orientationSent_.row[2].x, orientationSent_.row[2].y, orientationSent_.row[2].z};
        vx_page_study_turn(rows);
    }
    // One index serves both the samples and the profile, so marks are drawn only when the two have
    // equal, nonzero counts.
    if (!marks_.any() || profile_.samples.empty() || samples_.size() != profile_.samples.size()) return;
    DcHandle dc = getDC(window);
    if (dc == nullptr) return;
    // The marks go straight onto the window's surface; the device context is held around the
    // drawing and released after it.
    drawStudyMarks(window->surface, theViewer, samples_, profile_.samples[static_cast<size_t>(sample_)], marks_,
                   scratch_);
    releaseDC(window, dc);
}

}  // namespace vx
