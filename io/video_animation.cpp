#include "io/video_animation.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

#include "io/video_encoder.h"

namespace vx {

namespace {

// Where the encoder module is: VOLUTRIX_VIDEO_MODULE when set (the tests,
// and a module kept elsewhere), else its place beside the program, found
// from the program's own file, as installed and as built alike.
std::string encoderModulePath() {
    const char* named = std::getenv("VOLUTRIX_VIDEO_MODULE");
    if (named != nullptr && named[0] != '\0') return named;
    char program[4096];
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0) return VX_VIDEO_MODULE_FROM_PROGRAM;
    std::string path(program, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    path.resize(slash == std::string::npos ? 0 : slash + 1);
    return path + VX_VIDEO_MODULE_FROM_PROGRAM;
}

// A new encoder from the module, opened the first time and kept open for
// the rest of the run (its libraries start threads and register their
// codecs once); nullptr with the reason when it cannot be had.
VideoEncoder* makeEncoder(std::string& error) {
    const std::string path = encoderModulePath();
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (module == nullptr) {
        const char* why = ::dlerror();
        error = "the video encoder could not be loaded: " + std::string(why != nullptr ? why : path);
        return nullptr;
    }
    auto make = reinterpret_cast<MakeVideoEncoder>(::dlsym(module, videoEncoderEntry));
    if (make == nullptr) {
        error = "the video encoder could not be loaded: " + path + " is not this program's encoder";
        return nullptr;
    }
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
