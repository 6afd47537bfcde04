#include "io/video_animation.h"

#include "io/program_module.h"
#include "io/video_encoder.h"

namespace vx {

namespace {

// A new encoder from the module, opened the first time and kept open for
// the rest of the run (its libraries start threads and register their
// codecs once); nullptr with the reason when it cannot be had.
VideoEncoder* makeEncoder(std::string& error) {
    auto make = reinterpret_cast<MakeVideoEncoder>(programModuleEntry(
        "VOLUTRIX_VIDEO_MODULE", VX_VIDEO_MODULE_FROM_PROGRAM, videoEncoderEntry, "the video encoder", "encoder", error));
    if (make == nullptr) return nullptr;
    VideoEncoder* encoder = make();
    if (encoder == nullptr) error = "the video encoder could not be made: out of memory";
    return encoder;
}

}  // namespace

VideoAnimationWriter::VideoAnimationWriter() = default;

VideoAnimationWriter::~VideoAnimationWriter() { delete encoder_; }

bool VideoAnimationWriter::begin(std::FILE* out, const VideoSettings& settings, std::string& error) {
    if (encoder_ == nullptr) encoder_ = makeEncoder(error);
    return encoder_ != nullptr && encoder_->begin(out, settings, error);
}

bool VideoAnimationWriter::addFrame(const PixelSurface& frame, std::string& error) {
    if (encoder_ == nullptr) {
        error = "the video encoder is not started";
        return false;
    }
    return encoder_->addFrame(frame, error);
}

int VideoAnimationWriter::framesHeld() const { return encoder_ != nullptr ? encoder_->framesHeld() : 0; }

bool VideoAnimationWriter::finish(std::string& error) {
    if (encoder_ == nullptr) {
        error = "the video encoder is not started";
        return false;
    }
    return encoder_->finish(error);
}

}  // namespace vx
