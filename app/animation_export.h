#pragma once

#include <string>

#include "app/export_outcome.h"
#include "app/offscreen_view.h"

namespace vx {

enum class AnimationFormat { Gif, Mp4, WebM };

struct AnimationSettings {
    AnimationFormat format = AnimationFormat::Gif;
    int frames = framesPerTurn;  // make one whole turn, which loops seamlessly
    TurnAxis axis = TurnAxis::Tumble;
    int width = 640;
    int height = 480;
    int framesPerSecond = 25;
    int encoderThreads = 0;  // for the videos; 0: one a core, at most 4
    PictureMarks marks;      // drawn over every frame
};

constexpr int maxAnimationFrames = 10000;
constexpr int maxFramesPerSecond = 100;

// Empty when the settings can be written; otherwise why not.
std::string animationSettingsProblem(const AnimationSettings& settings);

// What the GIF encoder did with the colours: frames whose changed part had
// more than 256 were quantised, at most this far from the exact frame.
struct GifColourReport {
    int quantisedFrames = 0;
    int largestChannelError = 0;
};

// Writes the tumble from the current view (drawTumble) as an animation that
// loops, frame by frame: no more than two frames are held at once. Progress
// is told after each frame; cancelling leaves no file.
ExportOutcome saveAnimation(const std::string& path, const AnimationSettings& settings,
                            const ExportProgress& progress = {}, const WriteFault& fault = {},
                            GifColourReport* colours = nullptr);

// The file name extension of the format, with its dot.
const char* animationExtension(AnimationFormat format);

}  // namespace vx
