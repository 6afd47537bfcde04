/*
 * Checks the settings of an animation and writes the tumbling ribbon as a GIF, MP4 or WebM.
 * saveAnimation refuses bad settings before writeExport is called, then gives it a callback that
 * sets up the writer for the format. encodeTumble passes each frame drawn by drawTumble to that
 * writer, whose calls must run begin, addFrame for every frame, then finish. A failing step ends
 * the chain, and a cancel is reported apart from a failure.
 */
#include "app/animation_export.h"

#include "io/gif_animation.h"
#include "io/video_animation.h"

namespace vx {

std::string animationSettingsProblem(const AnimationSettings& s) {
    std::string problem = pictureSizeProblem(s.width, s.height);
    if (!problem.empty()) return problem;
    // The first problem found is the one reported, so the size is judged before the frames and the
    // rate.
    if (s.frames < 1 || s.frames > maxAnimationFrames) {
        return "the number of frames " + std::to_string(s.frames) + " is outside 1 to " +
               std::to_string(maxAnimationFrames);
    }
    if (s.framesPerSecond < 1 || s.framesPerSecond > maxFramesPerSecond) {
        return "the frame rate " + std::to_string(s.framesPerSecond) + " is outside 1 to " +
               std::to_string(maxFramesPerSecond) + " frames a second";
    }
    // Only the videos need even sides: 641x480 passes as a GIF and is refused as MP4 or WebM.
    if (s.format != AnimationFormat::Gif && (s.width % 2 != 0 || s.height % 2 != 0)) {
        return "a video's width and height must be even (the size " + std::to_string(s.width) + "x" +
               std::to_string(s.height) + " is not)";
    }
    return {};
}

const char* animationExtension(AnimationFormat format) {
    switch (format) {
        case AnimationFormat::Gif: return ".gif";
        case AnimationFormat::Mp4: return ".mp4";
        case AnimationFormat::WebM: return ".webm";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

namespace {

// Draws the frames into an encoder: begin(out), add(frame), finish().
template <typename Encoder>
bool encodeTumble(Encoder& encoder, const AnimationSettings& s, const ExportProgress& progress, std::string& why,
                  bool& cancelled) {
    // Kept outside the callback, so a refused frame still counts after drawTumble has returned.
    bool ok = true;
    const bool drawn = drawTumble(
        s.width, s.height, s.frames,
        [&](const PixelSurface& frame, int index) {
            ok = encoder.addFrame(frame, why);
            // Progress hears of a frame only once the encoder has taken it, and index 99 of 100 is
            // told as 100 of 100. A cancel at that last frame still counts, since finish has not
            // run yet.
            if (ok && progress && !progress(index + 1, s.frames)) cancelled = true;
            return ok && !cancelled;
        },
        why, s.axis, s.marks);
    return drawn && ok && !cancelled && encoder.finish(why);
}

}  // namespace

ExportOutcome saveAnimation(const std::string& path, const AnimationSettings& s, const ExportProgress& progress,
                            const WriteFault& fault, GifColourReport* colours) {
    const std::string problem = animationSettingsProblem(s);
    if (!problem.empty()) return ExportOutcome{ExportOutcome::Result::Failed, "cannot save the animation: " + problem};
    return writeExport(
        path, "animation",
        [&](std::FILE* out, std::string& why, bool& cancelled) {
            if (s.format == AnimationFormat::Gif) {
                GifAnimationWriter gif;
                const bool ok = gif.begin(out, s.width, s.height, s.framesPerSecond, why) &&
                                encodeTumble(gif, s, progress, why, cancelled);
                // Read here because the writer ends with this block. The report is filled in after
                // a failure or a cancel too, while a video leaves the caller's report as it was.
                if (colours != nullptr) *colours = GifColourReport{gif.quantisedFrames(), gif.largestChannelError()};
                return ok;
            }
            VideoSettings video;
            video.format = s.format == AnimationFormat::Mp4 ? VideoFormat::Mp4 : VideoFormat::WebM;
            video.width = s.width;
            video.height = s.height;
            video.framesPerSecond = s.framesPerSecond;
            video.threads = s.encoderThreads;
            VideoAnimationWriter writer;
            return writer.begin(out, video, why) && encodeTumble(writer, s, progress, why, cancelled);
        },
        fault);
}

}  // namespace vx
