#pragma once

#include <cstdio>
#include <string>

#include "platform/gdi/pixel_surface.h"

namespace vx {

enum class VideoFormat {
    Mp4,   // H.264, yuv420p, in an MP4 file
    WebM,  // VP9, yuv420p, in a WebM file
};

struct VideoSettings {
    VideoFormat format = VideoFormat::Mp4;
    int width = 0;   // even, as 4:2:0 chroma takes pixels two by two
    int height = 0;
    int framesPerSecond = 25;
    int threads = 0;  // the encoder's threads; 0: one a core, at most 4
};

class VideoEncoder;

// A video written a frame at a time with FFmpeg's libraries, through `out`,
// which must be seekable for a WebM (its sizes are patched in). An MP4 is
// written with its index first ("fast start"): it is muxed into a scratch
// file in $TMPDIR and copied to `out` when finished. No frame waits for later ones (no B-frames, look-ahead or
// lag): the encoder holds the frame each of its threads is coding and the
// frames they refer to; nothing else is kept. Errors name the library's
// reason. The libraries are in a module of their own, opened by the first
// begin of the run; when it cannot be opened, begin says so.
class VideoAnimationWriter {
public:
    VideoAnimationWriter();
    ~VideoAnimationWriter();
    VideoAnimationWriter(const VideoAnimationWriter&) = delete;
    VideoAnimationWriter& operator=(const VideoAnimationWriter&) = delete;

    bool begin(std::FILE* out, const VideoSettings& settings, std::string& error);
    bool addFrame(const PixelSurface& frame, std::string& error);
    // The frames given that have not come out of the encoder yet.
    int framesHeld() const;
    // Drains the encoder and writes the index.
    bool finish(std::string& error);

private:
    VideoEncoder* encoder_ = nullptr;
};

}  // namespace vx
