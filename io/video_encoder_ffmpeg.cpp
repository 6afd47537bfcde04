// The video encoder module: H.264 and VP9 through FFmpeg's libraries.
#include "io/video_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/cpu.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace vx {

namespace {

struct VideoEncoderState {
    std::FILE* out = nullptr;
    // An MP4 is muxed into this scratch file first: to put its index ahead
    // of the pictures the muxer reads its own output back, which `out` may
    // not allow; the finished file is then copied to `out`.
    std::FILE* spool = nullptr;
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scale = nullptr;
    int width = 0;
    int height = 0;
    int64_t nextPts = 0;
    int64_t packetsOut = 0;
    bool headerWritten = false;
    bool finished = false;
};

// The reason the file gave for a failed write or seek (a full disk, a file
// size limit), or a plain input/output error when it gave none.
int streamError() { return AVERROR(errno != 0 ? errno : EIO); }

int writePacket(void* opaque, uint8_t* data, int size) {
    auto* out = static_cast<std::FILE*>(opaque);
    errno = 0;
    if (std::fwrite(data, 1, static_cast<size_t>(size), out) != static_cast<size_t>(size)) return streamError();
    return size;
}

int64_t seekTo(void* opaque, int64_t offset, int whence) {
    auto* out = static_cast<std::FILE*>(opaque);
    if (whence == AVSEEK_SIZE) return -1;
    errno = 0;
    if (std::fflush(out) != 0 || ::fseeko(out, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE) != 0) {
        return streamError();
    }
    return ::ftello(out);
}

// An unnamed scratch file in $TMPDIR (or /tmp), open for reading and writing.
std::FILE* scratchFile() {
    const char* folder = std::getenv("TMPDIR");
    std::string name = std::string(folder != nullptr && folder[0] != '\0' ? folder : "/tmp") + "/volutrix-video.XXXXXX";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0) return nullptr;
    ::unlink(buffer.data());
    std::FILE* file = ::fdopen(fd, "w+b");
    if (file == nullptr) ::close(fd);
    return file;
}

// The muxer's second look at the scratch file, for moving the index to the
// front: reads at a position of its own (pread), so the writing side's
// position is left alone. What it reads lies ahead of what is being
// rewritten, and everything written before is flushed to the file first.
struct ScratchReader {
    int fd = -1;
    int64_t position = 0;
};

int readScratch(void* opaque, uint8_t* data, int size) {
    auto* reader = static_cast<ScratchReader*>(opaque);
    const ssize_t got = ::pread(reader->fd, data, static_cast<size_t>(size), static_cast<off_t>(reader->position));
    if (got < 0) return streamError();
    if (got == 0) return AVERROR_EOF;
    reader->position += got;
    return static_cast<int>(got);
}

int64_t seekScratch(void* opaque, int64_t offset, int whence) {
    auto* reader = static_cast<ScratchReader*>(opaque);
    struct stat file {};
    if (::fstat(reader->fd, &file) != 0) return streamError();
    switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE: return file.st_size;
        case SEEK_SET: reader->position = offset; break;
        case SEEK_CUR: reader->position += offset; break;
        case SEEK_END: reader->position = file.st_size + offset; break;
        default: return AVERROR(EINVAL);
    }
    return reader->position;
}

int openScratchForReading(AVFormatContext* format, AVIOContext** pb, const char*, int flags, AVDictionary**) {
    auto* s = static_cast<VideoEncoderState*>(format->opaque);
    if ((flags & AVIO_FLAG_WRITE) != 0 || s->spool == nullptr) return AVERROR(EINVAL);
    avio_flush(format->pb);
    errno = 0;
    if (std::fflush(s->spool) != 0) return streamError();
    auto* reader = new ScratchReader{::fileno(s->spool), 0};
    constexpr int readBufferSize = 1 << 16;
    auto* buffer = static_cast<unsigned char*>(av_malloc(readBufferSize));
    *pb = buffer == nullptr ? nullptr
                            : avio_alloc_context(buffer, readBufferSize, 0, reader, readScratch, nullptr, seekScratch);
    if (*pb == nullptr) {
        av_free(buffer);
        delete reader;
        return AVERROR(ENOMEM);
    }
    (*pb)->seekable = AVIO_SEEKABLE_NORMAL;
    return 0;
}

int closeScratchReader(AVFormatContext*, AVIOContext* pb) {
    if (pb == nullptr) return 0;
    delete static_cast<ScratchReader*>(pb->opaque);
    av_freep(&pb->buffer);
    avio_context_free(&pb);
    return 0;
}

// Copies the finished scratch file to `out`.
bool copyScratch(std::FILE* spool, std::FILE* out, std::string& error) {
    errno = 0;
    if (std::fflush(spool) != 0 || std::fseek(spool, 0, SEEK_SET) != 0) {
        error = std::string("writing the video failed: ") + std::strerror(errno != 0 ? errno : EIO);
        return false;
    }
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), spool);
        if (got > 0) {
            errno = 0;
            if (std::fwrite(buffer.data(), 1, got, out) != got) {
                error = std::string("writing the video failed: ") + std::strerror(errno != 0 ? errno : EIO);
                return false;
            }
        }
        if (got < buffer.size()) break;
    }
    if (std::ferror(spool) != 0) {
        error = "writing the video failed: its scratch file could not be read back";
        return false;
    }
    return true;
}

// More frame threads than this add memory (each holds a frame of its own)
// and little speed on a picture of flat colours.
constexpr int maxEncoderThreads = 4;

// The encoder's threads: as asked, else one a core up to the cap; the count
// of cores is what this process may run on (taskset), not the machine's.
int encoderThreads(int asked) {
    if (asked > 0) return asked;
    return std::clamp(av_cpu_count(), 1, maxEncoderThreads);
}

std::string reason(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

bool fail(std::string& error, const char* what, int code) {
    error = std::string(what) + ": " + reason(code);
    return false;
}

// Sends one frame (or, with nullptr, the end) and writes what comes out.
bool encode(VideoEncoderState& s, AVFrame* frame, std::string& error) {
    int code = avcodec_send_frame(s.codec, frame);
    if (code < 0) return fail(error, "the video encoder refused a frame", code);
    for (;;) {
        code = avcodec_receive_packet(s.codec, s.packet);
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return true;
        if (code < 0) return fail(error, "the video encoder failed", code);
        ++s.packetsOut;
        av_packet_rescale_ts(s.packet, s.codec->time_base, s.stream->time_base);
        s.packet->stream_index = s.stream->index;
        code = av_interleaved_write_frame(s.format, s.packet);
        if (code < 0) return fail(error, "writing the video failed", code);
    }
}

class FfmpegVideoEncoder final : public VideoEncoder {
public:
    FfmpegVideoEncoder() = default;
    ~FfmpegVideoEncoder() override;
    FfmpegVideoEncoder(const FfmpegVideoEncoder&) = delete;
    FfmpegVideoEncoder& operator=(const FfmpegVideoEncoder&) = delete;

    bool begin(std::FILE* out, const VideoSettings& settings, std::string& error) override;
    bool addFrame(const PixelSurface& frame, std::string& error) override;
    int framesHeld() const override;
    bool finish(std::string& error) override;

private:
    VideoEncoderState state_;
};

FfmpegVideoEncoder::~FfmpegVideoEncoder() {
    VideoEncoderState& s = state_;
    sws_freeContext(s.scale);
    av_packet_free(&s.packet);
    av_frame_free(&s.frame);
    avcodec_free_context(&s.codec);
    if (s.format != nullptr) avformat_free_context(s.format);
    if (s.io != nullptr) {
        av_freep(&s.io->buffer);
        avio_context_free(&s.io);
    }
    if (s.spool != nullptr) std::fclose(s.spool);
}

bool FfmpegVideoEncoder::begin(std::FILE* out, const VideoSettings& settings, std::string& error) {
    VideoEncoderState& s = state_;
    const bool mp4 = settings.format == VideoFormat::Mp4;
    const char* muxer = mp4 ? "mp4" : "webm";
    // The libraries' own chatter (settings, statistics) is not the user's;
    // their errors come back through the return codes.
    av_log_set_level(AV_LOG_ERROR);
    const AVCodec* encoder = avcodec_find_encoder(mp4 ? AV_CODEC_ID_H264 : AV_CODEC_ID_VP9);
    if (encoder == nullptr) {
        error = mp4 ? "no H.264 encoder is installed" : "no VP9 encoder is installed";
        return false;
    }
    int code = avformat_alloc_output_context2(&s.format, nullptr, muxer, nullptr);
    if (code < 0) return fail(error, "the video container could not be made", code);

    s.out = out;
    if (mp4) {
        s.spool = scratchFile();
        if (s.spool == nullptr) return fail(error, "the video's scratch file could not be made", streamError());
        s.format->opaque = &s;
        s.format->io_open = openScratchForReading;
        s.format->io_close2 = closeScratchReader;
    }
    constexpr int ioBufferSize = 1 << 16;
    auto* buffer = static_cast<unsigned char*>(av_malloc(ioBufferSize));
    if (buffer == nullptr) return fail(error, "the video output could not be made", AVERROR(ENOMEM));
    s.io = avio_alloc_context(buffer, ioBufferSize, 1, mp4 ? s.spool : out, nullptr, writePacket, seekTo);
    if (s.io == nullptr) {
        av_free(buffer);
        return fail(error, "the video output could not be made", AVERROR(ENOMEM));
    }
    s.io->seekable = AVIO_SEEKABLE_NORMAL;
    s.format->pb = s.io;
    s.format->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_BITEXACT;

    s.codec = avcodec_alloc_context3(encoder);
    s.stream = avformat_new_stream(s.format, nullptr);
    s.frame = av_frame_alloc();
    s.packet = av_packet_alloc();
    if (s.codec == nullptr || s.stream == nullptr || s.frame == nullptr || s.packet == nullptr) {
        return fail(error, "the video encoder could not be made", AVERROR(ENOMEM));
    }
    s.width = settings.width;
    s.height = settings.height;
    s.codec->width = settings.width;
    s.codec->height = settings.height;
    s.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    s.codec->time_base = AVRational{1, settings.framesPerSecond};
    s.codec->framerate = AVRational{settings.framesPerSecond, 1};
    s.codec->gop_size = settings.framesPerSecond;
    s.codec->thread_count = encoderThreads(settings.threads);
    // The converter below uses the BT.601 matrix at limited range: say so.
    s.codec->colorspace = AVCOL_SPC_SMPTE170M;
    s.codec->color_primaries = AVCOL_PRI_SMPTE170M;
    s.codec->color_trc = AVCOL_TRC_SMPTE170M;
    s.codec->color_range = AVCOL_RANGE_MPEG;
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER) s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    if (mp4) {
        // A full turn at 1080p takes well under 2 s on one core with this
        // preset ("veryfast" took a third longer); flat colours and sharp
        // outlines stay sharp at this quality.
        av_dict_set(&options, "preset", "superfast", 0);
        av_dict_set(&options, "crf", "20", 0);
        av_dict_set(&options, "profile", "high", 0);
        // Frames waiting for a later one are frames held. A smooth turn of
        // flat colours gains nothing from B-frames (the file came out 6%
        // smaller without them), and the rate control needs no look-ahead.
        s.codec->max_b_frames = 0;
        av_dict_set(&options, "rc-lookahead", "0", 0);
        av_dict_set(&options, "x264-params", "sync-lookahead=0", 0);
    } else {
        // Each frame of lag is a frame held; in real time the file came out
        // the same without it.
        av_dict_set(&options, "lag-in-frames", "0", 0);
        av_dict_set(&options, "deadline", "realtime", 0);
        av_dict_set(&options, "cpu-used", "8", 0);
        av_dict_set(&options, "crf", "32", 0);
        av_dict_set(&options, "b", "0", 0);
        av_dict_set(&options, "row-mt", "1", 0);
    }
    code = avcodec_open2(s.codec, encoder, &options);
    av_dict_free(&options);
    if (code < 0) return fail(error, "the video encoder could not start", code);
    code = avcodec_parameters_from_context(s.stream->codecpar, s.codec);
    if (code < 0) return fail(error, "the video stream could not be described", code);
    s.stream->time_base = s.codec->time_base;
    s.stream->avg_frame_rate = s.codec->framerate;

    s.frame->format = AV_PIX_FMT_YUV420P;
    s.frame->width = settings.width;
    s.frame->height = settings.height;
    code = av_frame_get_buffer(s.frame, 0);
    if (code < 0) return fail(error, "the video frame could not be made", code);
    // The surface's 0x00BBGGRR pixels are the bytes R, G, B, X in memory.
    // Each pixel's own chroma goes into the filter that takes it down to
    // 4:2:0 (not the mean of a pair first), and every step rounds to the
    // nearest: against a bilinear conversion without them, the chroma of a
    // turn at 1080p comes out 1.4 and 3.6 dB nearer the frames.
    constexpr int conversion = SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP | SWS_FULL_CHR_H_INT;
    s.scale = sws_getContext(settings.width, settings.height, AV_PIX_FMT_RGB0, settings.width, settings.height,
                             AV_PIX_FMT_YUV420P, conversion, nullptr, nullptr, nullptr);
    if (s.scale == nullptr) return fail(error, "the colour converter could not be made", AVERROR(EINVAL));

    AVDictionary* muxing = nullptr;
    // The index (moov) ahead of the pictures, so that a player or a browser
    // starts before the whole file has arrived.
    if (mp4) av_dict_set(&muxing, "movflags", "+faststart", 0);
    code = avformat_write_header(s.format, &muxing);
    av_dict_free(&muxing);
    if (code < 0) return fail(error, "the video header could not be written", code);
    s.headerWritten = true;
    return true;
}

bool FfmpegVideoEncoder::addFrame(const PixelSurface& frame, std::string& error) {
    VideoEncoderState& s = state_;
    if (!s.headerWritten || s.finished) {
        error = "the video encoder is not started";
        return false;
    }
    if (frame.width != s.width || frame.height != s.height) {
        error = "a frame of the wrong size";
        return false;
    }
    const int code = av_frame_make_writable(s.frame);
    if (code < 0) return fail(error, "the video frame could not be reused", code);
    const uint8_t* source[1] = {reinterpret_cast<const uint8_t*>(frame.pixels.data())};
    const int stride[1] = {frame.width * 4};
    sws_scale(s.scale, source, stride, 0, frame.height, s.frame->data, s.frame->linesize);
    s.frame->pts = s.nextPts++;
    return encode(s, s.frame, error);
}

int FfmpegVideoEncoder::framesHeld() const {
    return static_cast<int>(state_.nextPts - state_.packetsOut);
}

bool FfmpegVideoEncoder::finish(std::string& error) {
    VideoEncoderState& s = state_;
    if (!s.headerWritten || s.finished) {
        error = "the video encoder is not started";
        return false;
    }
    s.finished = true;
    if (!encode(s, nullptr, error)) return false;
    const int code = av_write_trailer(s.format);
    if (code < 0) return fail(error, "the video index could not be written", code);
    avio_flush(s.io);
    if (s.io->error < 0) return fail(error, "writing the video failed", s.io->error);
    if (s.spool != nullptr && !copyScratch(s.spool, s.out, error)) return false;
    errno = 0;
    return std::fflush(s.out) == 0 || fail(error, "writing the video failed", streamError());
}

}  // namespace

}  // namespace vx

// videoEncoderEntry.
extern "C" [[gnu::visibility("default")]] vx::VideoEncoder* volutrix_make_video_encoder_2() {
    return new (std::nothrow) vx::FfmpegVideoEncoder;
}
