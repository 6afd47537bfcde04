// Animated GIFs and videos, read back with the libraries that wrote them.
#include <gif_lib.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "io/gif_animation.h"
#include "io/video_animation.h"
#include "io/whole_file_writer.h"
#include "tests/io/io_fixture.h"

// libx264 keeps a few bytes of its parsed settings when it refuses to open
// (the odd size below); that is the library's, not the writer's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libx264.so\n"; }

namespace vx::test {
namespace {

// Stays at its defaults, with empty vectors, when the file can't be opened or read. Tests
// therefore assert the number of frames before they index them.
struct DecodedGif {
    int width = 0;
    int height = 0;
    bool loops = false;
    std::vector<int> delays;
    std::vector<std::vector<ColorRef>> frames;  // composited, as a player shows them
    std::vector<std::vector<ColorRef>> tables;  // each frame's colour table
};

// Reads the whole file into memory, then paints the images one after another onto a single canvas.
// A copy of the canvas after each image is that frame as shown, so an image that covers a part of
// the screen still yields a full frame.
DecodedGif decodeGif(const std::string& path) {
    DecodedGif out;
    int code = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
    if (gif == nullptr) return out;
    if (DGifSlurp(gif) != GIF_OK) {
        // A failed read leaves the handle open, so it is closed before the empty result is
        // returned.
        DGifCloseFile(gif, &code);
        return out;
    }
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    // The width is widened to size_t before the multiplication, so the product is not computed in
    // int.
    std::vector<ColorRef> canvas(static_cast<size_t>(out.width) * out.height, 0);
    for (int k = 0; k < gif->ImageCount; ++k) {
        const SavedImage& image = gif->SavedImages[k];
        for (int e = 0; e < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& block = image.ExtensionBlocks[e];
            // The looping request takes two blocks: an application block with this 11-byte
            // identifier, then a data block. The test on e + 1 makes sure that the second one
            // exists before it is read.
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && e + 1 < image.ExtensionBlockCount) {
                const ExtensionBlock& data = image.ExtensionBlocks[e + 1];
                // The data block is the byte 1 followed by a 16-bit repeat count, low byte first.
                // A count of zero means repeat without end, so a finite count leaves loops false.
                out.loops = data.ByteCount == 3 && data.Bytes[0] == 1 && data.Bytes[1] == 0 && data.Bytes[2] == 0;
            }
        }
        // Zeroed first, because an image without a graphics control block leaves it unfilled. Its
        // delay is then recorded as 0 and delays stays in step with frames.
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(gif, k, &control);
        out.delays.push_back(control.DelayTime);
        const GifImageDesc& d = image.ImageDesc;
        // An image's own colour table takes precedence over the one shared by the file.
        const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap;
        out.tables.emplace_back();
        for (int e = 0; e < map->ColorCount; ++e) {
            out.tables.back().push_back(rgb(map->Colors[e].Red, map->Colors[e].Green, map->Colors[e].Blue));
        }
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                const GifColorType& c = map->Colors[image.RasterBits[static_cast<size_t>(y) * d.Width + x]];
                // The image's rectangle is offset within the canvas. With a canvas 64 wide and an
                // image at left 10, top 2, its pixel (3, 1) lands at 3 * 64 + 13 = 205.
                canvas[static_cast<size_t>(d.Top + y) * out.width + d.Left + x] = rgb(c.Red, c.Green, c.Blue);
            }
        }
        // This stores a copy, as the canvas goes on to be painted by the next image.
        out.frames.push_back(canvas);
    }
    DGifCloseFile(gif, &code);
    return out;
}

using GifWriterTest = ScratchFolderTest;

TEST_F(GifWriterTest, ExactFramesComeBackExactlyAndTheAnimationLoops) {
    const std::string path = pathOf("turn.gif");
    std::vector<PixelSurface> frames;
    for (int k = 0; k < 6; ++k) frames.push_back(testFrame(64, 40, k, 200));
    frames.push_back(frames.back());  // a frame that changes nothing still counts
    GifAnimationWriter gif;
    std::string error;
    const WriteOutcome outcome = writeFileWhole(path, [&](std::FILE* out) {
        bool ok = gif.begin(out, 64, 40, 25, error);
        // Once a frame fails, ok stays false and the later calls are skipped, so error keeps the
        // reason of the first failure.
        for (const PixelSurface& frame : frames) ok = ok && gif.addFrame(frame, error);
        return ok && gif.finish(error);
    });
    ASSERT_TRUE(outcome.ok) << outcome.reason << " " << error;
    // No frame may be counted as quantised here, which is what entitles the test to compare pixels
    // for equality below.
    EXPECT_EQ(gif.quantisedFrames(), 0);
    const DecodedGif decoded = decodeGif(path);
    EXPECT_EQ(decoded.width, 64);
    EXPECT_EQ(decoded.height, 40);
    EXPECT_TRUE(decoded.loops);
    ASSERT_EQ(decoded.frames.size(), frames.size());
    for (size_t k = 0; k < frames.size(); ++k) {
        EXPECT_TRUE(decoded.frames[k] == frames[k].pixels) << "frame " << k;
        // A delay is in hundredths of a second, so 25 frames a second gives 100 / 25 = 4.
        EXPECT_EQ(decoded.delays[k], 4) << "25 frames a second";
    }
}

// The largest difference over the three channels, not their sum: (10, 20, 30) against (12, 15, 30)
// gives 5.
int channelError(ColorRef a, ColorRef b) {
    return std::max({std::abs(redOf(a) - redOf(b)), std::abs(greenOf(a) - greenOf(b)),
                     std::abs(blueOf(a) - blueOf(b))});
}

// Squared distance avoids a root and orders colours the same way. Its largest value, 3 * 255 * 255
// = 195075, fits an int easily.
int distanceSquared(ColorRef a, ColorRef b) {
    const int r = redOf(a) - redOf(b);
    const int g = greenOf(a) - greenOf(b);
    const int bl = blueOf(a) - blueOf(b);
    return r * r + g * g + bl * bl;
}

// One frame written alone at 10 frames a second, and read back.
DecodedGif writeOneFrame(const std::string& path, const PixelSurface& frame, GifAnimationWriter& gif) {
    std::string error;
    const bool ok = writeFileWhole(path, [&](std::FILE* out) {
                        return gif.begin(out, frame.width, frame.height, 10, error) && gif.addFrame(frame, error) &&
                               gif.finish(error);
                    }).ok;
    // An EXPECT lets the caller continue. A failed write then decodes to no frames, which the
    // callers' own size assertions catch.
    EXPECT_TRUE(ok) << error;
    return decodeGif(path);
}

// A frame of every colour of a smooth field: far more than 4096.
PixelSurface gradientFrame(int side) {
    PixelSurface frame;
    frame.width = side;
    frame.height = side;
    frame.pixels.resize(static_cast<size_t>(side) * side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Red and green alone tell the pixels apart as long as x * 2 and y * 2 stay below 256,
            // that is for sides up to 128. A side of 72 therefore gives 72 * 72 = 5184 different
            // colours.
            frame.pixels[static_cast<size_t>(y) * side + x] = rgb(static_cast<uint8>(x * 2), static_cast<uint8>(y * 2),
                                                                  static_cast<uint8>((x + y) % 256));
        }
    }
    return frame;
}

struct ManyColoursCase {
    const char* name;
    PixelSurface frame;
    int bound;  // the largest channel error allowed
};

// Frames of more than 256 colours: a table of 256 kept near the frame, the
// most frequent colour (the background) exact while the colours are few
// enough to weigh one by one, the library's median cut beyond that.
TEST_F(GifWriterTest, FramesOfMoreThan256ColoursAreQuantisedAndSaySoHowFar) {
    const ManyColoursCase cases[] = {
        // 700 shades on three lines of red, one pixel apart, on the background.
        {"shades", testFrame(96, 96, 0, 700), 2},
        // 5184 colours, past those weighed one by one: the median cut, on 5
        // bits a channel, strays this far on this field.
        {"gradient", gradientFrame(72), 31},
    };
    for (const ManyColoursCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh writer for each case, since the count of quantised frames is expected to be
        // exactly 1.
        GifAnimationWriter gif;
        const DecodedGif decoded = writeOneFrame(pathOf("many.gif"), c.frame, gif);
        EXPECT_EQ(gif.quantisedFrames(), 1);
        EXPECT_GT(gif.largestChannelError(), 0);
        ASSERT_EQ(decoded.frames.size(), 1u);
        int worst = 0;
        for (size_t i = 0; i < c.frame.pixels.size(); ++i) {
            worst = std::max(worst, channelError(c.frame.pixels[i], decoded.frames[0][i]));
        }
        // Puts the measured error in the test report, so a drift below the bound can be seen
        // without a failure.
        RecordProperty(std::string(c.name) + "LargestChannelError", worst);
        // The error the writer reports has to equal the one measured from the decoded file, and
        // not merely bound it.
        EXPECT_EQ(worst, gif.largestChannelError());
        EXPECT_LE(worst, c.bound);
        EXPECT_EQ(decoded.delays[0], 10);
    }
    // The shades frame is written again to look at its background: the pixels that are pure green
    // must come back as pure green, though the frame as a whole is quantised.
    GifAnimationWriter gif;
    const PixelSurface shades = testFrame(96, 96, 0, 700);
    const DecodedGif decoded = writeOneFrame(pathOf("background.gif"), shades, gif);
    ASSERT_EQ(decoded.frames.size(), 1u);
    EXPECT_EQ(decoded.tables[0].size(), 256u) << "every entry of the table is used";
    for (size_t i = 0; i < shades.pixels.size(); ++i) {
        if (shades.pixels[i] == rgb(0, 255, 0)) {
            ASSERT_EQ(decoded.frames[0][i], rgb(0, 255, 0)) << "pixel " << i;
        }
    }
}

// 300 colours of 300 different counts, close together and in no order of
// count: the 128 most frequent come back exact, and every pixel is its
// table's entry nearest to it.
TEST_F(GifWriterTest, TheMostFrequentColoursStayExactAndTheOthersTakeTheirNearestEntry) {
    constexpr int colours = 300;
    PixelSurface frame;
    frame.width = 301;
    frame.height = 150;  // 1 + 2 + ... + 300 pixels
    std::vector<int> countOf(colours);
    std::vector<ColorRef> colourOf(colours);
    for (int k = 0; k < colours; ++k) {
        // 7919 leaves 119 when divided by 300 and shares no factor with it, so the products run
        // through 0 to 299 once each. Colour 0 has 1 pixel, colour 1 has 120 and colour 2 has 239.
        countOf[k] = 1 + (k * 7919) % colours;  // a permutation of 1..300
        // Neighbouring colours can share red and blue, but then green differs, because k % 7
        // changes from one k to the next. The 300 colours are thus distinct, and a pixel
        // identifies its k.
        colourOf[k] = rgb(static_cast<uint8>(40 + k / 2), static_cast<uint8>(90 + k % 7), static_cast<uint8>(200 - k / 3));
    }
    // Colours are laid down in runs. The total, 300 * 301 / 2 = 45150, fills the 301 by 150 frame
    // exactly.
    for (int k = 0; k < colours; ++k) frame.pixels.insert(frame.pixels.end(), countOf[k], colourOf[k]);
    ASSERT_EQ(frame.pixels.size(), 301u * 150u);

    GifAnimationWriter gif;
    const DecodedGif decoded = writeOneFrame(pathOf("frequent.gif"), frame, gif);
    ASSERT_EQ(decoded.frames.size(), 1u);
    EXPECT_EQ(gif.quantisedFrames(), 1);
    const std::vector<ColorRef>& table = decoded.tables[0];
    const std::vector<ColorRef>& shown = decoded.frames[0];
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
        const ColorRef original = frame.pixels[i];
        // The search always succeeds, as the pixels were copied from colourOf, so k is a valid
        // index.
        const int k = static_cast<int>(std::find(colourOf.begin(), colourOf.end(), original) - colourOf.begin());
        // The counts are 1 to 300 without repeats, so those above 172 belong to exactly the 128
        // most frequent colours.
        if (countOf[k] > colours - 128) {
            ASSERT_EQ(shown[i], original) << "colour " << k << " of " << countOf[k] << " pixels";
        }
        // Distances are compared rather than colours, because two entries may lie equally near and
        // either is then acceptable.
        int nearest = distanceSquared(original, table[0]);
        for (const ColorRef entry : table) nearest = std::min(nearest, distanceSquared(original, entry));
        ASSERT_EQ(distanceSquared(original, shown[i]), nearest) << "pixel " << i << ", colour " << k;
    }
}

// The exact palette looks a colour up only where it changes along the rows:
// the first pixel of a changed area is always looked up, black (0) too, in
// the first frame and in a later one whose change starts with black.
TEST_F(GifWriterTest, AChangedAreaThatStartsWithBlackKeepsItsBlack) {
    constexpr ColorRef white = rgb(255, 255, 255);
    constexpr ColorRef black = rgb(0, 0, 0);
    struct Dot {
        int x;
        int y;
        ColorRef color;
    };
    // Each frame is the one before with these pixels changed; the first one
    // is over white.
    const std::vector<std::vector<Dot>> changes = {
        {{0, 0, black}, {1, 0, black}, {5, 3, rgb(200, 0, 0)}},  // the whole frame, black first
        {{2, 1, black}, {6, 4, rgb(0, 0, 200)}},                  // a box from (2, 1), black first
        {{3, 2, black}},                                          // a box of one black pixel
    };
    std::vector<PixelSurface> frames;
    PixelSurface frame;
    frame.width = 8;
    frame.height = 6;
    frame.pixels.assign(48, white);
    for (const std::vector<Dot>& dots : changes) {
        for (const Dot& dot : dots) frame.pixels[static_cast<size_t>(dot.y) * 8 + dot.x] = dot.color;
        frames.push_back(frame);
    }
    const std::string path = pathOf("black.gif");
    GifAnimationWriter gif;
    std::string error;
    const WriteOutcome outcome = writeFileWhole(path, [&](std::FILE* out) {
        bool ok = gif.begin(out, 8, 6, 10, error);
        for (const PixelSurface& f : frames) ok = ok && gif.addFrame(f, error);
        return ok && gif.finish(error);
    });
    ASSERT_TRUE(outcome.ok) << outcome.reason << " " << error;
    EXPECT_EQ(gif.quantisedFrames(), 0);
    const DecodedGif decoded = decodeGif(path);
    ASSERT_EQ(decoded.frames.size(), frames.size());
    for (size_t k = 0; k < frames.size(); ++k) {
        EXPECT_TRUE(decoded.frames[k] == frames[k].pixels) << "frame " << k;
    }
}

// Rates that don't divide 100 are brought to a whole delay: 100 / 30 = 3.33 becomes 3. At 100
// frames a second the quotient is 1, yet the delay expected is 2.
TEST(GifDelayTest, FrameRatesBecomeHundredthsOfASecond) {
    EXPECT_EQ(GifAnimationWriter::delayHundredths(25), 4);
    EXPECT_EQ(GifAnimationWriter::delayHundredths(10), 10);
    EXPECT_EQ(GifAnimationWriter::delayHundredths(30), 3);
    EXPECT_EQ(GifAnimationWriter::delayHundredths(100), 2);
}

// The other fields mean something once opened is true. It stays false when the file can't be
// opened, its streams can't be read or it holds no video.
struct DecodedVideo {
    bool opened = false;
    std::string codec;
    int width = 0;
    int height = 0;
    AVRational rate{0, 1};
    int frames = 0;
    std::string pixelFormat;
};

// Runs the file through the demuxer and the decoder and counts the frames that come out. Size,
// rate and pixel format are taken from the stream's description instead of from the decoded
// frames.
DecodedVideo decodeVideo(const std::string& path) {
    DecodedVideo out;
    AVFormatContext* format = nullptr;
    // On failure avformat_open_input frees the context itself, so this return needs no close. The
    // returns after it do.
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return out;
    if (avformat_find_stream_info(format, nullptr) < 0) {
        avformat_close_input(&format);
        return out;
    }
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) {
        avformat_close_input(&format);
        return out;
    }
    const AVStream* stream = format->streams[index];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    AVCodecContext* codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(codec, stream->codecpar);
    avcodec_open2(codec, decoder, nullptr);
    out.opened = true;
    out.codec = decoder->name;
    out.width = stream->codecpar->width;
    out.height = stream->codecpar->height;
    out.rate = stream->avg_frame_rate;
    out.pixelFormat = av_get_pix_fmt_name(static_cast<AVPixelFormat>(stream->codecpar->format));
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // One packet may yield no frame or several, so frames are taken until the decoder has none
    // ready.
    auto drain = [&] {
        while (avcodec_receive_frame(codec, frame) == 0) ++out.frames;
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index && avcodec_send_packet(codec, packet) == 0) drain();
        // Releases the packet's data whether or not it belonged to the video stream; av_read_frame
        // fills the same packet again.
        av_packet_unref(packet);
    }
    // A null packet tells the decoder that the input has ended. Frames it was still holding come
    // out in the drain that follows, and without this step the count could fall short.
    avcodec_send_packet(codec, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    return out;
}

struct VideoCase {
    const char* name;
    VideoFormat format;
    const char* file;
    const char* codec;
};

// Joins the scratch folder to a test parameter, so the TEST_P bodies below run once for MP4 and
// once for WebM.
class VideoWriterTest : public ScratchFolderTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(VideoWriterTest, DecodesToTheFramesSizeAndRateWritten) {
    const std::string path = pathOf(GetParam().file);
    VideoSettings settings{GetParam().format, 160, 90, 25, 1};
    VideoAnimationWriter video;
    std::string error;
    ASSERT_TRUE(writeFileWhole(path, [&](std::FILE* out) {
                    bool ok = video.begin(out, settings, error);
                    // The loop condition stops at the first frame refused, so error still
                    // describes that refusal when the assertion prints it.
                    for (int k = 0; k < 12 && ok; ++k) ok = video.addFrame(testFrame(160, 90, k, 100), error);
                    return ok && video.finish(error);
                }).ok)
        << error;
    const DecodedVideo decoded = decodeVideo(path);
    ASSERT_TRUE(decoded.opened);
    EXPECT_EQ(decoded.codec, GetParam().codec);
    EXPECT_EQ(decoded.width, 160);
    EXPECT_EQ(decoded.height, 90);
    EXPECT_EQ(decoded.rate.num, 25);
    EXPECT_EQ(decoded.rate.den, 1);
    // Twelve frames in, twelve out: a frame left inside the encoder when the file is finished
    // would show up here.
    EXPECT_EQ(decoded.frames, 12);
    EXPECT_EQ(decoded.pixelFormat, "yuv420p");
}

// An encoder that waits for later frames (B-frames, look-ahead, lag) holds
// them all, and so does each of its frame threads: at 1080p each is worth
// several surfaces.
TEST_P(VideoWriterTest, TheEncoderHoldsNoFrameItDoesNotCodeYet) {
    // One thread is asked for first; 0 leaves the number to the writer.
    for (const int threads : {1, 0}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        VideoSettings settings{GetParam().format, 160, 90, 25, threads};
        VideoAnimationWriter video;
        std::string error;
        int mostHeld = 0;
        ASSERT_TRUE(writeFileWhole(pathOf(GetParam().file), [&](std::FILE* out) {
                        bool ok = video.begin(out, settings, error);
                        for (int k = 0; k < 12 && ok; ++k) {
                            ok = video.addFrame(testFrame(160, 90, k, 100), error);
                            // The peak is sampled after each frame, since finishing empties the
                            // encoder and a look at the end would show nothing.
                            mostHeld = std::max(mostHeld, video.framesHeld());
                        }
                        return ok && video.finish(error);
                    }).ok)
            << error;
        // Each thread (at most four unless asked) holds at most the frame it
        // is coding.
        EXPECT_LE(mostHeld, threads == 1 ? 1 : 4);
        EXPECT_EQ(video.framesHeld(), 0) << "all out once finished";
    }
}

// The top-level boxes of an MP4 file, in file order.
std::vector<std::string> topLevelBoxes(const std::string& path) {
    std::vector<std::string> boxes;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return boxes;
    unsigned char header[8];
    long at = 0;
    while (std::fseek(in, at, SEEK_SET) == 0 && std::fread(header, 1, 8, in) == 8) {
        const unsigned long size = (static_cast<unsigned long>(header[0]) << 24) | (header[1] << 16) |
                                   (header[2] << 8) | header[3];
        boxes.emplace_back(reinterpret_cast<const char*>(header + 4), 4);
        if (size < 8) break;
        at += static_cast<long>(size);
    }
    std::fclose(in);
    return boxes;
}

// A player (or a browser fed the file over the network) starts as soon as
// it has the index; at the end it would have to wait for the whole file. The
// index is moved in a scratch file of the writer's, which must not stay.
TEST_F(ScratchFolderTest, AnMp4HasItsIndexAheadOfItsPicturesAndLeavesNoScratchFile) {
    const char* before = std::getenv("TMPDIR");
    const std::string saved = before != nullptr ? before : "";
    const std::string spoolFolder = pathOf("spool");
    std::filesystem::create_directory(spoolFolder);
    ::setenv("TMPDIR", spoolFolder.c_str(), 1);
    const std::string path = pathOf("turn.mp4");
    VideoSettings settings{VideoFormat::Mp4, 160, 90, 25, 1};
    VideoAnimationWriter video;
    std::string error;
    const bool written = writeFileWhole(path, [&](std::FILE* out) {
                             bool ok = video.begin(out, settings, error);
                             for (int k = 0; k < 40 && ok; ++k) ok = video.addFrame(testFrame(160, 90, k, 100), error);
                             return ok && video.finish(error);
                         }).ok;
    if (before != nullptr) ::setenv("TMPDIR", saved.c_str(), 1); else ::unsetenv("TMPDIR");
    ASSERT_TRUE(written) << error;
    const std::vector<std::string> boxes = topLevelBoxes(path);
    const auto moov = std::find(boxes.begin(), boxes.end(), "moov");
    const auto mdat = std::find(boxes.begin(), boxes.end(), "mdat");
    ASSERT_NE(moov, boxes.end());
    ASSERT_NE(mdat, boxes.end());
    EXPECT_LT(moov - boxes.begin(), mdat - boxes.begin());
    EXPECT_EQ(decodeVideo(path).frames, 40);
    EXPECT_TRUE(std::filesystem::is_empty(spoolFolder));
}

using VideoFailureTest = ScratchFolderTest;

TEST_F(VideoFailureTest, AnEncoderThatRefusesTheSizeLeavesNoFile) {
    const std::string path = pathOf("odd.mp4");
    // H.264 in 4:2:0 takes pixels two by two.
    VideoSettings settings{VideoFormat::Mp4, 161, 91, 25, 1};
    VideoAnimationWriter video;
    std::string error;
    // The steps are chained, so it doesn't matter which of them meets the refusal: the callback
    // returns false and the write as a whole has to fail.
    EXPECT_FALSE(writeFileWhole(path, [&](std::FILE* out) {
                     return video.begin(out, settings, error) && video.addFrame(testFrame(161, 91, 0, 10), error) &&
                            video.finish(error);
                 }).ok);
    EXPECT_NE(error.find("the video encoder"), std::string::npos) << error;
    // The folder must hold nothing whatsoever, which rules out a leftover temporary file as well
    // as the video itself.
    EXPECT_EQ(entries(), 0);
}

// The encoder lives in a module opened on the first video; when it cannot
// be had, the writer says which and why, and no file is left.
TEST_F(VideoFailureTest, AnEncoderModuleThatCannotBeLoadedIsNamedAndLeavesNoFile) {
    // A shared library that is not the encoder: the C library this test runs on.
    Dl_info libc{};
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(&std::fwrite), &libc), 0);
    struct Case {
        std::string module;
        std::string said;
    };
    const std::string missing = pathOf("no-such-module.so");
    const Case cases[] = {
        {missing, missing + ": cannot open shared object file"},
        {libc.dli_fname, std::string(libc.dli_fname) + " is not this program's encoder"},
    };
    const char* before = std::getenv("VOLUTRIX_VIDEO_MODULE");
    const std::string kept = before != nullptr ? before : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        ::setenv("VOLUTRIX_VIDEO_MODULE", c.module.c_str(), 1);
        for (const VideoFormat format : {VideoFormat::Mp4, VideoFormat::WebM}) {
            VideoAnimationWriter video;
            std::string error;
            EXPECT_FALSE(writeFileWhole(pathOf("turn.mp4"), [&](std::FILE* out) {
                             return video.begin(out, VideoSettings{format, 16, 16, 25, 1}, error) &&
                                    video.addFrame(testFrame(16, 16, 0, 10), error) && video.finish(error);
                         }).ok);
            EXPECT_EQ(error.rfind("the video encoder could not be loaded: ", 0), 0u) << error;
            EXPECT_NE(error.find(c.said), std::string::npos) << error;
            EXPECT_EQ(video.framesHeld(), 0);
            std::string later;
            EXPECT_FALSE(video.addFrame(testFrame(16, 16, 0, 10), later));
            EXPECT_FALSE(video.finish(later));
        }
    }
    if (before != nullptr) {
        ::setenv("VOLUTRIX_VIDEO_MODULE", kept.c_str(), 1);
    } else {
        ::unsetenv("VOLUTRIX_VIDEO_MODULE");
    }
    EXPECT_EQ(entries(), 0);
}

// The last argument names the tests after the format, in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Formats, VideoWriterTest,
                         ::testing::Values(VideoCase{"Mp4", VideoFormat::Mp4, "turn.mp4", "h264"},
                                           VideoCase{"WebM", VideoFormat::WebM, "turn.webm", "vp9"}),
                         [](const ::testing::TestParamInfo<VideoCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace vx::test
