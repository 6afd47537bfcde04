// The memory budget of a run's surfaces, and the sizes --max-memory reads.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>

#include "tools/memory_budget.h"
#include "tools/render_options.h"

namespace vx::test {
namespace {

// Checks the arithmetic that decides whether a run's sizes are allowed: parseByteSize turns the
// text of a limit into bytes, surfaceBytes and encoderBytes add up what a set of options needs,
// and checkMemoryBudget compares the need with maxMemory and words the refusal. The options are
// built directly with sized and animating, so no command line is read and nothing is drawn.
constexpr std::uint64_t mib = std::uint64_t{1} << 20;
constexpr std::uint64_t gib = std::uint64_t{1} << 30;

struct Size {
    const char* text;
    std::uint64_t bytes;  // 0: refused
};

class ByteSizeTest : public ::testing::TestWithParam<Size> {};

TEST_P(ByteSizeTest, ReadsBytesOrAUnitOfPowersOf1024) {
    // None of the cases gives this value, so a refused text that still wrote to bytes would show.
    std::uint64_t bytes = 12345;
    const bool read = parseByteSize(GetParam().text, bytes);
    EXPECT_EQ(read, GetParam().bytes != 0);
    EXPECT_EQ(bytes, read ? GetParam().bytes : 12345u) << "a refused size changes nothing";
}

// 2048T is 2^51 and would fit in 64 bits, so a limit lower than the type's refuses it; the row of
// nines would not fit at all.
INSTANTIATE_TEST_SUITE_P(Sizes, ByteSizeTest,
                         ::testing::Values(Size{"1073741824", gib}, Size{"512M", 512 * mib}, Size{"2G", 2 * gib},
                                           Size{"2g", 2 * gib}, Size{"1GiB", gib}, Size{"64K", 65536},
                                           Size{"1T", 1024 * gib}, Size{"100B", 100}, Size{"", 0}, Size{"G", 0},
                                           Size{"0", 0}, Size{"-1G", 0}, Size{"1.5G", 0}, Size{"3Q", 0},
                                           Size{"2048T", 0}, Size{"99999999999999999999999", 0}),
                         [](const auto& caseInfo) {
                             std::string name;
                             for (const char c : std::string(caseInfo.param.text)) {
                                 // GoogleTest takes letters, digits and underscores in a name, so
                                 // -1G becomes Text__1G_11. isalnum needs the cast, because its
                                 // behaviour is undefined for a negative char.
                                 name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
                             }
                             return "Text_" + name + "_" + std::to_string(caseInfo.index);
                         });

RenderOptions sized(int16 clientWidth, int16 clientHeight) {
    RenderOptions options;
    options.clientWidth = clientWidth;
    options.clientHeight = clientHeight;
    return options;
}

TEST(MemoryBudgetTest, CountsTheClientAreaTheCanvasAndWhatIsDrawnOffTheWindow) {
    // Four bytes a pixel for the client area and the canvas: 4 * (307200 + 2073600) = 9523200.
    // Drawing off the window adds two more client areas, which makes the factor 3 below.
    EXPECT_EQ(surfaceBytes(sized(640, 480)), 4u * (640 * 480 + 1920 * 1080));
    RenderOptions animated = sized(640, 480);
    animated.gifFile = "tumble.gif";
    EXPECT_EQ(surfaceBytes(animated), 4u * (3 * 640 * 480 + 1920 * 1080));
    RenderOptions large = sized(4000, 3000);
    EXPECT_EQ(surfaceBytes(large), 4u * (4000 * 3000 + 1920 * 1080)) << "no picture: nothing off the window";
    large.pngFile = "large.png";
    EXPECT_EQ(surfaceBytes(large), 4u * (3 * 4000 * 3000 + 1920 * 1080));
    EXPECT_EQ(defaultMemoryBudget, gib);
}

TEST(MemoryBudgetTest, RefusesWhatWouldTakeMoreThanTheBudgetAndSaysWhatItWouldNeed) {
    std::string error;
    EXPECT_TRUE(checkMemoryBudget(sized(16000, 16000), error)) << error;
    // 16384 * 16384 * 4 is exactly 1 GiB, so the canvas's 8294400 bytes push it over; 16000 *
    // 16000 comes to 1032294400 with the canvas and fits.
    EXPECT_FALSE(checkMemoryBudget(sized(16384, 16384), error)) << "the canvas comes on top";
    // The largest int16 sides need more than 2^32 bytes, so a 32-bit sum would wrap round to about
    // 8 million and pass.
    RenderOptions huge = sized(32767, 32767);
    ASSERT_FALSE(checkMemoryBudget(huge, error));
    EXPECT_EQ(error,
              "a 32767x32767 client area and a 1920x1080 screen need 4.0 GiB (4302999556 bytes) for their pixels, "
              "more than the 1 GiB allowed: ask for less, or allow more with --max-memory");
    huge.maxMemory = 5 * gib;
    EXPECT_TRUE(checkMemoryBudget(huge, error));

    // A budget just short of the need reads as the same size: it is given
    // exactly too.
    RenderOptions tight = sized(640, 480);
    tight.maxMemory = surfaceBytes(tight) - 1;
    ASSERT_FALSE(checkMemoryBudget(tight, error));
    EXPECT_NE(error.find("need 9.1 MiB (9523200 bytes)"), std::string::npos) << error;
    EXPECT_NE(error.find("more than the 9.1 MiB (9523199 bytes) allowed"), std::string::npos) << error;
}

RenderOptions animating(int16 width, int16 height, bool gif, bool mp4, bool webm) {
    RenderOptions options = sized(width, height);
    if (gif) options.gifFile = "turn.gif";
    if (mp4) options.mp4File = "turn.mp4";
    if (webm) options.webmFile = "turn.webm";
    return options;
}

// At 8192x8192 a GIF took 1.1 GiB, an MP4 of eight frames 3.4 GiB and a WebM
// 5.3 GiB, though their surfaces come to 0.8 GiB.
TEST(MemoryBudgetTest, AnAnimationCountsWhatItsEncoderKeepsAndOnlyTheLargestEncoder) {
    EXPECT_EQ(encoderBytes(sized(1920, 1080)), 0u) << "no animation, no encoder";
    const std::uint64_t frame = 1920 * 1080;
    EXPECT_EQ(encoderBytes(animating(1920, 1080, true, false, false)), 5 * frame);
    EXPECT_EQ(encoderBytes(animating(1920, 1080, false, true, false)), 45 * frame);
    EXPECT_EQ(encoderBytes(animating(1920, 1080, false, false, true)), 80 * frame);
    // The largest of 5, 45 and 80 bytes a pixel counts, not their sum of 130.
    EXPECT_EQ(encoderBytes(animating(1920, 1080, true, true, true)), 80 * frame) << "written one after another";

    std::string error;
    RenderOptions picture = sized(8192, 8192);
    picture.pngFile = "big.png";
    EXPECT_TRUE(checkMemoryBudget(picture, error)) << error;
    // The surfaces alone take 813600768 bytes and fit, as the PNG above shows. The GIF's 5 *
    // 67108864 more bring 1149145088, over the 1073741824 allowed.
    for (const bool gif : {true, false}) {
        const RenderOptions huge = animating(8192, 8192, gif, !gif, false);
        ASSERT_FALSE(checkMemoryBudget(huge, error));
        EXPECT_NE(error.find("for their pixels and the animation's encoder, more than the 1 GiB allowed"),
                  std::string::npos)
            << error;
    }
    // The surfaces take 107827200 bytes and the WebM encoder 80 * 8294400 = 663552000; counting
    // all three encoders would go over the budget.
    EXPECT_TRUE(checkMemoryBudget(animating(3840, 2160, true, true, true), error)) << "4K fits the default";
}

}  // namespace
}  // namespace vx::test
