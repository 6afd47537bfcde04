/*
 * Turns the ribbon left by the last build into what the study reports: a check that s* lies on the
 * curve, a callable that draws marks over pictures, and the numbers, profile and plot. The
 * functions read the shared shellRibbon and curveParams anew at each call, so they belong after a
 * build and before either is changed. studyPointProblem goes first, since the functions that look
 * up the sample at s* do not repeat its range check.
 */
#include "tools/study_outputs.h"

#include <cstdio>
#include <memory>
#include <span>

#include "app/curve_state.h"
#include "io/whole_file_writer.h"
#include "render/study_overlay.h"
#include "study/curve_numbers.h"
#include "study/frame_profile.h"
#include "study/numbers_text.h"
#include "ui/profile_plot.h"

namespace vx {

namespace {

// A view, not a copy: it must not be used after the ribbon's samples are freed or moved.
std::span<const RibbonSample> lastSamples() {
    if (shellRibbon.empty()) return {};
    return {shellRibbon.samples(), static_cast<size_t>(shellRibbon.count())};
}

// Whether the band lies along the principal normal, so that its samples
// hold the Frenet frame the builder stepped.
bool bandAlongNormal() { return curveParams.frame.ribbonFrame == RibbonFrame::Frenet; }

FrameProfile lastProfile() {
    return frameProfile(lastSamples(), curveParams.stepSize, curveParams.width, bandAlongNormal());
}

// Dereferences --at unchecked, so callers first test that it was given.
int atSample(const RenderOptions& options) {
    return sampleNearest(*options.at, curveParams.stepSize, static_cast<int>(lastSamples().size()));
}

bool writeText(const std::string& file, const char* what, const std::string& text) {
    if (file == "-") {
        // The flush makes a write that fails late, such as on a full disk, show up here while it
        // can still be reported.
        if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) return true;
        std::fprintf(stderr, "volutrix-render: could not write the %s to standard output\n", what);
        return false;
    }
    const WriteOutcome outcome = writeFileWhole(
        file, [&](std::FILE* out) { return std::fwrite(text.data(), 1, text.size(), out) == text.size(); });
    if (!outcome.ok) {
        std::fprintf(stderr, "volutrix-render: could not write the %s to %s: %s\n", what, file.c_str(),
                     outcome.reason.c_str());
    }
    return outcome.ok;
}

}  // namespace

std::string studyPointProblem(const RenderOptions& options) {
    if (!options.at) return {};
    const std::span<const RibbonSample> samples = lastSamples();
    if (samples.empty()) return "--at " + numberText(*options.at) + ": no ribbon was built to find s* on";
    // n samples span n - 1 steps: 101 samples at step -0.1 give length -10, so s* may lie from -10
    // to 0. Taking min and max covers both signs of the step.
    const double length = (static_cast<double>(samples.size()) - 1) * curveParams.stepSize;
    const double low = std::min(0.0, length), high = std::max(0.0, length);
    if (*options.at >= low && *options.at <= high) return {};
    return "--at " + numberText(*options.at) + " is off the curve, whose s runs from 0 to " + numberText(length);
}

PictureMarks studyMarks(const RenderOptions& options) {
    if (!options.at || !options.show.any()) return {};
    const std::span<const RibbonSample> samples = lastSamples();
    const int sample = atSample(options);
    const FrameAt at = bandAlongNormal() ? frameAtSample(samples, curveParams.stepSize, curveParams.width, sample)
                                         : lastProfile().samples[static_cast<size_t>(sample)];
    // Written as a negated >= so that a NaN kappa also counts as having no circle. The limit is
    // spelled out in the message and must be kept in step with minCurvature.
    if (options.show.circle && !(std::fabs(at.kappa) >= minCurvature)) {
        std::fprintf(stderr, "volutrix-render: no osculating circle at s* = %s: |kappa| is below 1e-9 there\n",
                     numberText(at.s).c_str());
    }
    auto scratch = std::make_shared<StudyScratch>();
    const StudyMarks marks = options.show;
    // Copies of this callable share one scratch, which lives as long as the last of them. The
    // samples are only borrowed, so pictures must be drawn before the ribbon is rebuilt.
    return [samples, at, marks, scratch](PixelSurface& picture, const Viewer& view) {
        drawStudyMarks(picture, view, samples, at, marks, *scratch);
    };
}

bool writeStudyOutputs(const RenderOptions& options) {
    if (!options.numbers && options.profileFile.empty() && options.plotFile.empty()) return true;
    const std::span<const RibbonSample> samples = lastSamples();
    const FrameProfile profile = lastProfile();
    bool ok = true;
    if (options.numbers) {
        std::string text = curveNumbersLines(curveNumbers(samples, profile));
        if (options.at && !samples.empty()) {
            const int sample = atSample(options);
            text += frameAtLines(sample, profile.samples[static_cast<size_t>(sample)]);
        }
        // The write stands left of && so that it runs even after an earlier output failed; one
        // failure does not stop the others.
        ok = writeText("-", "curve's numbers", text) && ok;
    }
    if (!options.profileFile.empty()) ok = writeText(options.profileFile, "profile", profileCsv(profile)) && ok;
    if (!options.plotFile.empty()) {
        PlotPicture picture;
        picture.path = options.plotFile;
        picture.width = options.plotWidth;
        picture.height = options.plotHeight;
        // The marker stands at the s of the nearest sample, the one whose frame --numbers prints,
        // rather than at --at itself.
        if (options.at && !samples.empty()) picture.marker = profile.samples[static_cast<size_t>(atSample(options))].s;
        std::string error;
        if (!writeProfilePlot(profile, picture, error)) {
            std::fprintf(stderr, "volutrix-render: %s\n", error.c_str());
            ok = false;
        }
    }
    return ok;
}

}  // namespace vx
