// Pixel buffers through the allocation gate: refused or impossible sizes
// leave the buffer as it was, and a buffer that shrinks gives memory back.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/allocation_gate.h"
#include "platform/pixel_storage.h"

namespace vx::testing {
namespace {

// Checks that filling a pixel vector and allocating a zeroed block either succeed fully or refuse
// without side effects. Both calls pass an allocation site, which the gate may turn down by
// returning false. The gate outlives a single test, so TearDown clears it; otherwise a refusal
// would leak into the next test.
class PixelStorage : public ::testing::Test {
protected:
    void TearDown() override { setAllocationGate(nullptr); }
    static bool refuseSurfaces(AllocationSite site) { return site != AllocationSite::WindowSurface; }
};

TEST_F(PixelStorage, FillsEveryPixelWithTheColour) {
    std::vector<ColorRef> pixels;
    ASSERT_TRUE(fillPixels(pixels, 12, 0x00ABCDEFu, AllocationSite::WindowSurface));
    EXPECT_EQ(pixels, std::vector<ColorRef>(12, 0x00ABCDEFu));
}

struct Refusal {
    const char* name;
    std::size_t count;
    bool gateRefuses;
};

class PixelStorageRefusal : public PixelStorage, public ::testing::WithParamInterface<Refusal> {};

// A buffer that cannot change keeps every pixel it had, at any size asked.
TEST_P(PixelStorageRefusal, LeavesTheBufferExactlyAsItWas) {
    std::vector<ColorRef> pixels(100, 7u);
    // Comparing this address later catches a buffer that was reallocated and then filled with the
    // same sevens.
    const ColorRef* storage = pixels.data();
    if (GetParam().gateRefuses) setAllocationGate(refuseSurfaces);
    EXPECT_FALSE(fillPixels(pixels, GetParam().count, 1u, AllocationSite::WindowSurface));
    EXPECT_EQ(pixels, std::vector<ColorRef>(100, 7u));
    EXPECT_EQ(pixels.data(), storage);
}

// Shrinking 100 to 10 falls below half, so it needs new storage and must ask the gate. The count
// 2^32 + 1 would become 1 if cut to 32 bits and wrongly succeed.
INSTANTIATE_TEST_SUITE_P(
    Cases, PixelStorageRefusal,
    ::testing::Values(Refusal{"GateRefusesAGrowth", 1000, true}, Refusal{"GateRefusesAShrink", 10, true},
                      Refusal{"MoreThanAnySurfaceHas", (std::size_t{1} << 32) + 1, false},
                      Refusal{"PastTheLargestVector", std::numeric_limits<std::size_t>::max(), false}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(PixelStorage, ShrinkingBelowHalfGivesTheRestBack) {
    std::vector<ColorRef> pixels;
    ASSERT_TRUE(fillPixels(pixels, 10000, 1u, AllocationSite::WindowSurface));
    ASSERT_TRUE(fillPixels(pixels, 6000, 2u, AllocationSite::WindowSurface));
    EXPECT_EQ(pixels.capacity(), 10000u) << "a shrink to more than half keeps the storage";
    // Half of 10000 is 5000, so 4999 is the first size that moves to exact storage, while 6000
    // stayed in the old one.
    ASSERT_TRUE(fillPixels(pixels, 4999, 3u, AllocationSite::WindowSurface));
    EXPECT_EQ(pixels.capacity(), 4999u);
    EXPECT_EQ(pixels, std::vector<ColorRef>(4999, 3u));
    ASSERT_TRUE(fillPixels(pixels, 0, 4u, AllocationSite::WindowSurface));
    EXPECT_EQ(pixels.capacity(), 0u);
}

TEST_F(PixelStorage, NewPixelsAreZeroOrRefused) {
    const PixelBlock pixels = newPixels(64, AllocationSite::CanvasBitmap);
    ASSERT_NE(pixels, nullptr);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(pixels[i], 0u);
    EXPECT_EQ(newPixels(0, AllocationSite::CanvasBitmap), nullptr);
    // At four bytes a pixel this is just under 2^63 bytes, so the byte count does not wrap with a
    // 64-bit size.
    EXPECT_EQ(newPixels(std::numeric_limits<std::size_t>::max() / 8, AllocationSite::CanvasBitmap), nullptr);
    // Set last, because the same request for 64 pixels had to succeed above.
    setAllocationGate([](AllocationSite site) { return site != AllocationSite::CanvasBitmap; });
    EXPECT_EQ(newPixels(64, AllocationSite::CanvasBitmap), nullptr);
}

}  // namespace
}  // namespace vx::testing
