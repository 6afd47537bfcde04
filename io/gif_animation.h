#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/pixel_surface.h"

struct GifFileType;

namespace vx {

class ReducedPalette;

// An animated GIF that loops for ever, written a frame at a time: only the
// frame in hand and the one before it are held. Each frame is stored as the
// rectangle where it differs from the one before, over it, with a colour
// table of its own: the exact colours when that rectangle has at most 256.
// With more, up to 4096, the 128 most frequent stay exact, the other 128
// entries go one by one to the colour farthest from the table so far, and
// each colour is stored as its nearest entry (in RGB). Beyond 4096 colours,
// giflib's median-cut quantisation of them.
class GifAnimationWriter {
public:
    GifAnimationWriter();
    ~GifAnimationWriter();
    GifAnimationWriter(const GifAnimationWriter&) = delete;
    GifAnimationWriter& operator=(const GifAnimationWriter&) = delete;

    // The delay between frames is 1/framesPerSecond rounded to the format's
    // hundredths of a second (at least 2, as players slow shorter ones down).
    bool begin(std::FILE* out, int width, int height, int framesPerSecond, std::string& error);
    // A frame of the size given to begin.
    bool addFrame(const PixelSurface& frame, std::string& error);
    // Writes the end of the file; nothing may be added afterwards.
    bool finish(std::string& error);

    static int delayHundredths(int framesPerSecond);

    int framesWritten() const { return frames_; }
    int quantisedFrames() const { return quantised_; }
    // The largest difference of one colour channel between a stored pixel
    // and the frame's, over every quantised frame (0 when all were exact).
    int largestChannelError() const { return largestError_; }

private:
    // giflib's output: into out_, keeping the file's reason when it fails.
    static int writeToFile(GifFileType* gif, const unsigned char* data, int length);
    bool fail(std::string& error, const char* what, int code);
    bool fail(std::string& error, const char* what);

    GifFileType* gif_ = nullptr;
    std::FILE* out_ = nullptr;
    int writeError_ = 0;  // errno of the first write that failed
    int width_ = 0;
    int height_ = 0;
    int delay_ = 4;
    int frames_ = 0;
    int quantised_ = 0;
    int largestError_ = 0;
    std::vector<ColorRef> previous_;
    std::vector<unsigned char> indices_;
    std::vector<unsigned char> planes_;
    std::unique_ptr<ReducedPalette> reduced_;  // its tables are large: made once
};

}  // namespace vx
