// A picture's rows told as they are written, for the progress of a large one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "io/png_writer.h"
#include "tests/io/io_fixture.h"

namespace vx::test {
namespace {

// The bytes writePng gives, or "" when it failed.
std::string pngBytes(const PixelSurface& picture, PngCompression compression, const PngRowsWritten& rows = {}) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = ::open_memstream(&buffer, &size);
    if (out == nullptr) return {};
    const bool ok = writePng(out, picture, compression, rows);
    // Closing comes before reading: only a flush or close makes `buffer` and `size` valid for a
    // memory stream.
    std::fclose(out);
    // The length is passed because PNG data contains zero bytes. The buffer is the caller's to
    // free, also after a failed write.
    std::string bytes = ok ? std::string(buffer, size) : std::string();
    std::free(buffer);
    return bytes;
}

TEST(PngRowsTest, EachRowIsToldInOrderAndThePictureIsTheSame) {
    const PixelSurface picture = testFrame(96, 70, 3, 300);
    for (const PngCompression compression : {PngCompression::Standard, PngCompression::Fast}) {
        std::vector<int> told;
        // The callback gets the number of rows finished, 1 to 70, not a row index; true lets the
        // write go on.
        const std::string bytes = pngBytes(picture, compression, [&told](int rows) {
            told.push_back(rows);
            return true;
        });
        ASSERT_FALSE(bytes.empty());
        // The second call passes an empty function, which writePng must accept as nobody
        // listening.
        EXPECT_EQ(bytes, pngBytes(picture, compression)) << "the same bytes as without being told";
        ASSERT_EQ(told.size(), 70u);
        for (int k = 0; k < 70; ++k) EXPECT_EQ(told[static_cast<size_t>(k)], k + 1);
    }
}

TEST(PngRowsTest, AnsweringFalseStopsTheWriteAndFailsIt) {
    int last = 0;
    EXPECT_EQ(pngBytes(testFrame(64, 64, 0, 10), PngCompression::Fast,
                       [&last](int rows) {
                           last = rows;
                           // Rows 1 to 9 answer true and row 10 answers false, so writePng fails
                           // and pngBytes gives "".
                           return rows < 10;
                       }),
              "");
    EXPECT_EQ(last, 10) << "no row after the one that said stop";
}

}  // namespace
}  // namespace vx::test
