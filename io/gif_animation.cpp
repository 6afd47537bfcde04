#include "io/gif_animation.h"

#include <gif_lib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace vx {

namespace {

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Where `frame` differs from `previous` (which is empty before the first
// frame: then all of it); a single pixel when nothing changed, as every
// frame needs an image to carry its delay.
Box changedBox(const PixelSurface& frame, const std::vector<ColorRef>& previous) {
    const int w = frame.width;
    const int h = frame.height;
    if (previous.empty()) return Box{0, 0, w, h};
    int top = h;
    int bottom = -1;
    int left = w;
    int right = -1;
    for (int y = 0; y < h; ++y) {
        const ColorRef* now = frame.pixels.data() + static_cast<size_t>(y) * w;
        const ColorRef* before = previous.data() + static_cast<size_t>(y) * w;
        int x0 = 0;
        while (x0 < w && now[x0] == before[x0]) ++x0;
        if (x0 == w) continue;
        int x1 = w - 1;
        while (now[x1] == before[x1]) --x1;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, x0);
        right = std::max(right, x1);
    }
    if (bottom < 0) return Box{0, 0, 1, 1};
    return Box{left, top, right - left + 1, bottom - top + 1};
}

// The colours of a box, up to 256, with each pixel's index into them.
class ExactPalette {
public:
    // False when the box has more than 256 colours.
    bool build(const PixelSurface& frame, const Box& box, unsigned char* indices) {
        std::fill(std::begin(keys_), std::end(keys_), emptyKey);
        count_ = 0;
        ColorRef last = frame.at(box.left, box.top) + 1;  // differs from the first pixel
        unsigned char lastIndex = 0;
        for (int y = 0; y < box.height; ++y) {
            const ColorRef* row = frame.pixels.data() + static_cast<size_t>(box.top + y) * frame.width + box.left;
            for (int x = 0; x < box.width; ++x) {
                const ColorRef c = row[x] & 0x00FFFFFFu;
                if (c != last) {
                    int index = find(c);
                    if (index < 0) return false;
                    last = c;
                    lastIndex = static_cast<unsigned char>(index);
                }
                *indices++ = lastIndex;
            }
        }
        return true;
    }
    int count() const { return count_; }
    ColorRef color(int index) const { return colors_[index]; }

private:
    static constexpr ColorRef emptyKey = 0xFFFFFFFFu;
    static constexpr int slots = 1024;  // a power of two, well above 256

    // The colour's index, added if new; -1 when the table is full.
    int find(ColorRef c) {
        std::uint32_t slot = (c * 2654435761u) >> 22;
        for (;;) {
            if (keys_[slot] == c) return values_[slot];
            if (keys_[slot] == emptyKey) break;
            slot = (slot + 1) & (slots - 1);
        }
        if (count_ == 256) return -1;
        keys_[slot] = c;
        values_[slot] = static_cast<unsigned char>(count_);
        colors_[count_] = c;
        return count_++;
    }

    ColorRef keys_[slots] = {};
    unsigned char values_[slots] = {};
    ColorRef colors_[256] = {};
    int count_ = 0;
};

// Squared distance between two colours in RGB.
int distanceSquared(ColorRef a, ColorRef b) {
    const int red = redOf(a) - redOf(b);
    const int green = greenOf(a) - greenOf(b);
    const int blue = blueOf(a) - blueOf(b);
    return red * red + green * green + blue * blue;
}

int channelError(ColorRef a, ColorRef b) {
    return std::max({std::abs(redOf(a) - redOf(b)), std::abs(greenOf(a) - greenOf(b)),
                     std::abs(blueOf(a) - blueOf(b))});
}

}  // namespace

// A table of 256 for a box of more than 256 colours but not too many: the
// most frequent ones (the background, the broad faces) are kept exact, the
// rest of the table goes, one entry at a time, to the colour farthest from
// every entry so far, and each colour is stored as its nearest entry. The
// work is per distinct colour; the pixels are only counted and then looked
// up.
class ReducedPalette {
public:
    static constexpr int maxColours = 4096;  // beyond this, the library's median cut
    static constexpr int keptExact = 128;    // the most frequent, never moved

    // False when the box has more than maxColours colours.
    bool build(const PixelSurface& frame, const Box& box, unsigned char* indices) {
        std::fill(std::begin(keys_), std::end(keys_), emptyKey);
        count_ = 0;
        // Counted a run of equal pixels at a time: a ribbon's frame is mostly runs.
        std::uint32_t run = 0;
        int id = -1;
        ColorRef last = 0;
        for (int y = 0; y < box.height; ++y) {
            const ColorRef* row = rowOf(frame, box, y);
            for (int x = 0; x < box.width; ++x) {
                const ColorRef c = row[x] & 0x00FFFFFFu;
                if (id >= 0 && c == last) {
                    ++run;
                    continue;
                }
                if (id >= 0) pixels_[id] += run;
                id = find(c);
                if (id < 0) return false;
                last = c;
                run = 1;
            }
        }
        if (id >= 0) pixels_[id] += run;

        choose();

        id = -1;
        unsigned char lastIndex = 0;
        for (int y = 0; y < box.height; ++y) {
            const ColorRef* row = rowOf(frame, box, y);
            for (int x = 0; x < box.width; ++x) {
                const ColorRef c = row[x] & 0x00FFFFFFu;
                if (id < 0 || c != last) {
                    id = find(c);
                    last = c;
                    lastIndex = entryOf_[id];
                }
                *indices++ = lastIndex;
            }
        }
        return true;
    }
    int count() const { return entries_; }
    ColorRef color(int index) const { return table_[index]; }
    // The largest difference of one channel between a colour of the box and its entry.
    int largestError() const {
        int worst = 0;
        for (int k = 0; k < count_; ++k) worst = std::max(worst, channelError(colors_[k], table_[entryOf_[k]]));
        return worst;
    }

private:
    static constexpr ColorRef emptyKey = 0xFFFFFFFFu;
    static constexpr int slots = 8192;  // a power of two, twice maxColours

    static const ColorRef* rowOf(const PixelSurface& frame, const Box& box, int y) {
        return frame.pixels.data() + static_cast<size_t>(box.top + y) * frame.width + box.left;
    }

    // The colour's number, added if new; -1 past maxColours.
    int find(ColorRef c) {
        std::uint32_t slot = (c * 2654435761u) >> 19;
        for (;;) {
            if (keys_[slot] == c) return values_[slot];
            if (keys_[slot] == emptyKey) break;
            slot = (slot + 1) & (slots - 1);
        }
        if (count_ == maxColours) return -1;
        keys_[slot] = c;
        values_[slot] = static_cast<std::uint16_t>(count_);
        colors_[count_] = c;
        pixels_[count_] = 0;
        return count_++;
    }

    // Fills the table and gives every colour its nearest entry.
    void choose() {
        for (int k = 0; k < count_; ++k) order_[k] = static_cast<std::uint16_t>(k);
        // Most pixels first; equal counts by colour, so a frame always gives the same file.
        std::sort(order_, order_ + count_, [this](std::uint16_t a, std::uint16_t b) {
            return pixels_[a] != pixels_[b] ? pixels_[a] > pixels_[b] : colors_[a] < colors_[b];
        });
        for (int k = 0; k < count_; ++k) nearest_[k] = std::numeric_limits<int>::max();
        entries_ = 0;
        for (int k = 0; k < keptExact && k < count_; ++k) add(order_[k]);
        while (entries_ < 256) {
            // The farthest from the table; of those, the most frequent.
            int farthest = -1;
            int distance = 0;
            for (int k = 0; k < count_; ++k) {
                const int id = order_[k];
                if (nearest_[id] > distance) {
                    distance = nearest_[id];
                    farthest = id;
                }
            }
            if (farthest < 0) break;  // every colour is in the table
            add(farthest);
        }
    }

    void add(int id) {
        const ColorRef c = colors_[id];
        const unsigned char entry = static_cast<unsigned char>(entries_++);
        table_[entry] = c;
        for (int k = 0; k < count_; ++k) {
            const int d = distanceSquared(colors_[k], c);
            if (d < nearest_[k]) {
                nearest_[k] = d;
                entryOf_[k] = entry;
            }
        }
    }

    ColorRef keys_[slots] = {};
    std::uint16_t values_[slots] = {};
    ColorRef colors_[maxColours] = {};
    std::uint32_t pixels_[maxColours] = {};
    std::uint16_t order_[maxColours] = {};
    int nearest_[maxColours] = {};  // squared distance to the nearest entry so far
    unsigned char entryOf_[maxColours] = {};
    ColorRef table_[256] = {};
    int count_ = 0;
    int entries_ = 0;
};

namespace {

// A palette's colours as the encoder takes them; their number.
template <typename Palette>
int colorTableOf(const Palette& palette, GifColorType* colors) {
    for (int k = 0; k < palette.count(); ++k) {
        const ColorRef c = palette.color(k);
        colors[k] = GifColorType{redOf(c), greenOf(c), blueOf(c)};
    }
    return palette.count();
}

ColorMapObject* mapOf(int count, const GifColorType* colors) {
    // A colour table's size is a power of two, at least 2.
    int size = 2;
    while (size < count) size *= 2;
    ColorMapObject* map = GifMakeMapObject(size, nullptr);
    if (map == nullptr) return nullptr;
    for (int k = 0; k < size; ++k) map->Colors[k] = k < count ? colors[k] : GifColorType{0, 0, 0};
    return map;
}

}  // namespace

int GifAnimationWriter::writeToFile(GifFileType* gif, const unsigned char* data, int length) {
    auto* writer = static_cast<GifAnimationWriter*>(gif->UserData);
    errno = 0;
    const size_t written = std::fwrite(data, 1, static_cast<size_t>(length), writer->out_);
    if (written != static_cast<size_t>(length) && writer->writeError_ == 0) {
        writer->writeError_ = errno != 0 ? errno : EIO;
    }
    return static_cast<int>(written);
}

GifAnimationWriter::GifAnimationWriter() = default;

GifAnimationWriter::~GifAnimationWriter() {
    if (gif_ != nullptr) {
        int ignored = 0;
        EGifCloseFile(gif_, &ignored);
    }
}

int GifAnimationWriter::delayHundredths(int framesPerSecond) {
    if (framesPerSecond <= 0) return 4;
    return std::max(2, static_cast<int>(std::lround(100.0 / framesPerSecond)));
}

bool GifAnimationWriter::fail(std::string& error, const char* what, int code) {
    error = std::string("the GIF encoder failed ") + what;
    // The file's own reason says more than giflib's "Write failed".
    if (writeError_ != 0) {
        error += std::string(": ") + std::strerror(writeError_);
    } else if (code != 0) {
        error += std::string(": ") + GifErrorString(code);
    }
    return false;
}

bool GifAnimationWriter::fail(std::string& error, const char* what) {
    return fail(error, what, gif_ != nullptr ? gif_->Error : 0);
}

bool GifAnimationWriter::begin(std::FILE* out, int width, int height, int framesPerSecond, std::string& error) {
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) {
        error = "a GIF is 1 to 65535 pixels wide and high";
        return false;
    }
    int code = 0;
    out_ = out;
    writeError_ = 0;
    gif_ = EGifOpen(this, writeToFile, &code);
    if (gif_ == nullptr) {
        error = std::string("the GIF encoder could not start: ") + GifErrorString(code);
        return false;
    }
    width_ = width;
    height_ = height;
    delay_ = delayHundredths(framesPerSecond);
    EGifSetGifVersion(gif_, true);
    if (EGifPutScreenDesc(gif_, width, height, 8, 0, nullptr) == GIF_ERROR) {
        return fail(error, "writing the screen descriptor");
    }
    // The application block that makes players loop the animation for ever.
    static const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType loopForever[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, sizeof netscape, netscape) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, sizeof loopForever, loopForever) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif_) == GIF_ERROR) {
        return fail(error, "writing the loop block");
    }
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The working rows, without an exception when the memory is not there.
    indices_.clear();
    previous_.clear();
    std::unique_ptr<unsigned char[]> probe(new (std::nothrow) unsigned char[pixels * 8]);
    if (probe == nullptr) {
        error = "not enough memory for the GIF's working frames";
        return false;
    }
    probe.reset();
    if (reduced_ == nullptr) reduced_.reset(new (std::nothrow) ReducedPalette);
    if (reduced_ == nullptr) {
        error = "not enough memory for the GIF's colour tables";
        return false;
    }
    indices_.resize(pixels);
    return true;
}

bool GifAnimationWriter::addFrame(const PixelSurface& frame, std::string& error) {
    if (gif_ == nullptr) {
        error = "the GIF encoder is not started";
        return false;
    }
    if (frame.width != width_ || frame.height != height_) {
        error = "a frame of the wrong size";
        return false;
    }
    const Box box = changedBox(frame, previous_);
    const size_t count = static_cast<size_t>(box.width) * static_cast<size_t>(box.height);

    GifColorType colors[256];
    int colorCount = 0;
    ExactPalette palette;
    if (palette.build(frame, box, indices_.data())) {
        colorCount = colorTableOf(palette, colors);
    } else if (reduced_->build(frame, box, indices_.data())) {
        colorCount = colorTableOf(*reduced_, colors);
        largestError_ = std::max(largestError_, reduced_->largestError());
        ++quantised_;
    } else {
        // Too many colours to weigh one by one: median cut over the box's
        // colours, then how far it strayed.
        planes_.resize(count * 3);
        unsigned char* red = planes_.data();
        unsigned char* green = red + count;
        unsigned char* blue = green + count;
        size_t k = 0;
        for (int y = 0; y < box.height; ++y) {
            for (int x = 0; x < box.width; ++x, ++k) {
                const ColorRef c = frame.at(box.left + x, box.top + y);
                red[k] = redOf(c);
                green[k] = greenOf(c);
                blue[k] = blueOf(c);
            }
        }
        colorCount = 256;
        if (GifQuantizeBuffer(static_cast<unsigned>(box.width), static_cast<unsigned>(box.height), &colorCount, red,
                              green, blue, indices_.data(), colors) == GIF_ERROR) {
            error = "the GIF encoder could not reduce the frame's colours";
            return false;
        }
        for (k = 0; k < count; ++k) {
            const GifColorType& got = colors[indices_[k]];
            const int worst = std::max({std::abs(got.Red - red[k]), std::abs(got.Green - green[k]),
                                        std::abs(got.Blue - blue[k])});
            largestError_ = std::max(largestError_, worst);
        }
        ++quantised_;
    }

    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = delay_;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_ERROR) {
        return fail(error, "writing a frame's delay");
    }
    ColorMapObject* map = mapOf(colorCount, colors);
    if (map == nullptr) {
        error = "not enough memory for a colour table";
        return false;
    }
    const int described = EGifPutImageDesc(gif_, box.left, box.top, box.width, box.height, false, map);
    GifFreeMapObject(map);
    if (described == GIF_ERROR) return fail(error, "writing a frame's descriptor");
    if (EGifPutLine(gif_, indices_.data(), static_cast<int>(count)) == GIF_ERROR) {
        return fail(error, "writing a frame's pixels");
    }
    previous_.assign(frame.pixels.begin(), frame.pixels.end());
    ++frames_;
    return std::ferror(out_) == 0 || fail(error, "writing to the file");
}

bool GifAnimationWriter::finish(std::string& error) {
    if (gif_ == nullptr) {
        error = "the GIF encoder is not started";
        return false;
    }
    int code = 0;
    const int closed = EGifCloseFile(gif_, &code);
    gif_ = nullptr;
    if (closed == GIF_ERROR) return fail(error, "at the end", code);
    errno = 0;
    if (std::fflush(out_) == 0) return true;
    writeError_ = errno != 0 ? errno : EIO;
    return fail(error, "writing to the file", 0);
}

}  // namespace vx
