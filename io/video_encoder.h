#pragma once

#include <cstdio>
#include <string>

#include "io/video_animation.h"
#include "platform/gdi/pixel_surface.h"

// The video encoder behind VideoAnimationWriter. It lives in a module of its
// own, opened on the first video written, so that a program that writes no
// video never maps the codec libraries it links.
namespace vx {

class VideoEncoder {
public:
    virtual ~VideoEncoder() = default;
    virtual bool begin(std::FILE* out, const VideoSettings& settings, std::string& error) = 0;
    virtual bool addFrame(const PixelSurface& frame, std::string& error) = 0;
    virtual int framesHeld() const = 0;
    virtual bool finish(std::string& error) = 0;
};

// What the module exports under videoEncoderEntry: a new encoder, or
// nullptr when memory is short. The caller deletes it.
using MakeVideoEncoder = VideoEncoder* (*)();
// The name carries the interface's version: a module of another build
// with another interface is not taken for this one.
inline constexpr char videoEncoderEntry[] = "volutrix_make_video_encoder_2";

}  // namespace vx
