/*
 * Checks the text, page-copy and parsing functions, mostly by reading single pixels back from the
 * pages, and takes ScreenArea through capture, move and loading from a file. Tests that draw use
 * the Graphics fixture, which starts the mode with cleared pages before each test and ends it
 * afterwards; the others run without it.
 */
#include "ui/graphics.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "platform/dos.h"
#include "platform/far_heap.h"
#include "platform/surface.h"
#include "ui/screen_area.h"

namespace graphics_test {

class Graphics : public ::testing::Test {
  protected:
    void SetUp() override { startGraphics(); }
    void TearDown() override { endGraphics(); }
};

TEST(TextCells, CellCornersFollowTheScreenGeometry) {
    EXPECT_EQ(cellX(0), 0);
    // Row 24 lies at 24 * 350 / 25 = 336. No mode has to be started, as screen begins with a size
    // of 640 by 350.
    EXPECT_EQ(cellY(24), 336);
    EXPECT_EQ(cellX(79), 632);
    EXPECT_EQ(cellY(0), 0);
    EXPECT_EQ(cellY(1), 14);
}

TEST(ParseHex, DigitsAndRefusals) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"220", 544}, {"2G", 0}, {"", 0}, {"330", 0x330}, {"ffFF", 0xFFFF}, {"12345", 0x2345},
    };
    for (const Case& c : cases) EXPECT_EQ(parseHex(c.text), c.value) << c.text;
    EXPECT_EQ(parseHex(nullptr), 0);
}

TEST(FindEnvOption, FindsLetterInEitherCaseAndCutsAtBlank) {
    setenv("KORVA_TEST_BLASTER", "A220 I5 D1", 1);
    char buffer[64];
    const char* irq = findEnvOption(buffer, sizeof buffer, "KORVA_TEST_BLASTER", 'i');
    ASSERT_NE(irq, nullptr);
    EXPECT_STREQ(irq, "5");
    // This call copies the variable into buffer afresh, so the terminator written after I5 is
    // gone, and irq must not be used from here on.
    EXPECT_STREQ(findEnvOption(buffer, sizeof buffer, "KORVA_TEST_BLASTER", 'A'), "220");
    EXPECT_EQ(findEnvOption(buffer, sizeof buffer, "KORVA_TEST_BLASTER", 'T'), nullptr);
    EXPECT_EQ(findEnvOption(buffer, sizeof buffer, "KORVA_TEST_UNSET_VARIABLE", 'A'), nullptr);
}

int countColour(int page, int y, int x1, int x2, int colour) {
    int n = 0;
    for (int x = x1; x <= x2; ++x) n += platform::pagePixel(page, x, y) == colour;
    return n;
}

TEST_F(Graphics, DrawTextToLineEndPaintsToTheRightEdge) {
    drawText(320, 100, "AB", 15, 4, true);
    // The glyphs take pixels from the bar, so both colours are counted together: 40 cells of 8
    // pixels make 320.
    EXPECT_EQ(countColour(0, 100, 0, 639, 4) + countColour(0, 100, 0, 639, 15), 320);
    EXPECT_EQ(platform::pagePixel(0, 319, 100), 0);
    EXPECT_EQ(platform::pagePixel(0, 639, 107), 4);
    drawText(0, 200, "AB", 15, 4, false);
    EXPECT_EQ(platform::pagePixel(0, 15, 207), 4);
    EXPECT_EQ(platform::pagePixel(0, 16, 207), 0);
}

TEST_F(Graphics, EmptyTextPaintsNothing) {
    drawText(40, 40, "", 15, 4, false);
    for (int x = 32; x < 56; ++x)
        for (int y = 36; y < 52; ++y) ASSERT_EQ(platform::pagePixel(0, x, y), 0);
}

TEST_F(Graphics, CopyPageRectCopiesWholeByteColumnsOnly) {
    platform::setActivePage(1);
    platform::setFillStyle(platform::SOLID_FILL, 14);
    // The bar spans the full width, so the left and right edges found on page 0 come from
    // copyPageRect.
    platform::bar(0, 8, 639, 216);
    copyPageRect(104, 8, 576, 216, PageCopy::ToPage0, true);
    // Byte columns 13 to 71: pixels 104 to 575, 59 bytes a row.
    EXPECT_EQ(countColour(0, 8, 0, 639, 14), 59 * 8);
    EXPECT_EQ(platform::pagePixel(0, 103, 8), 0);
    EXPECT_EQ(platform::pagePixel(0, 104, 8), 14);
    EXPECT_EQ(platform::pagePixel(0, 575, 216), 14);
    EXPECT_EQ(platform::pagePixel(0, 576, 216), 0);
    EXPECT_EQ(platform::pagePixel(0, 104, 217), 0);
}

TEST_F(Graphics, PlaneZeroCopyFoldsColoursToBlackAndWhite) {
    platform::setActivePage(1);
    // Each colour starts its own byte column, and its lowest bit alone decides the result: 5
    // becomes 15, 6 becomes 0.
    for (int colour = 0; colour < 16; ++colour) platform::putPixel(colour * 8, 0, colour);
    copyPageRect(0, 0, 640, 0, PageCopy::ToPage0, false);
    for (int colour = 0; colour < 16; ++colour)
        EXPECT_EQ(platform::pagePixel(0, colour * 8, 0), colour % 2 ? 15 : 0) << colour;
}

TEST_F(Graphics, ScreenAreaCapturesAgainAndMovesWithItsImage) {
    platform::setFillStyle(platform::SOLID_FILL, 2);
    platform::bar(10, 10, 25, 20);
    ScreenArea area;
    area.setRect(10, 10, 25, 20);
    ASSERT_TRUE(area.hasImage());
    std::size_t before = platform::farCoreLeft();
    area.setRect(10, 10, 25, 20);  // the first image is freed before the second is taken
    EXPECT_EQ(platform::farCoreLeft(), before);
    area.moveTo(100, 50);
    // The size is kept: 25 - 10 = 15 is added to 100, and 20 - 10 = 10 to 50.
    EXPECT_EQ(area.x2, 115);
    EXPECT_EQ(area.y2, 60);
    area.show();
    EXPECT_EQ(platform::pagePixel(0, 100, 50), 2);
    EXPECT_EQ(platform::pagePixel(0, 115, 60), 2);
    EXPECT_EQ(platform::pagePixel(0, 116, 60), 0);
}

}  // namespace graphics_test

namespace graphics_test {

void writeBytes(const char* name, const std::vector<uint8_t>& bytes) {
    platform::DosFile file;
    ASSERT_TRUE(file.open(name, platform::DosFile::Mode::Write));
    file.write(bytes.data(), bytes.size());
    file.close();
}

TEST_F(Graphics, ReadScreenAreaTakesGoodPicturesAndRefusesDamagedOnes) {
    platform::setFillStyle(platform::SOLID_FILL, 5);
    platform::bar(0, 0, 9, 1);
    uint8_t image[64];
    unsigned size = platform::imageSize(0, 0, 9, 1);
    ASSERT_LE(size, sizeof image);
    platform::getImage(0, 0, 9, 1, image);
    // Five 16-bit words, low byte first: x1 20, y1 30, x2 29, y2 31 and the image size, with the
    // image after them. The size fits one byte because it is at most 64.
    std::vector<uint8_t> good = {20, 0, 30, 0, 29, 0, 31, 0, static_cast<uint8_t>(size), 0};
    good.insert(good.end(), image, image + size);
    // A picture whose header claims the whole screen in a block of a few bytes.
    std::vector<uint8_t> damaged = good;
    // Bytes 10 and 11 begin the image, right after the ten header bytes; 0x027F is 639, far beyond
    // the 10 pixels stored.
    damaged[10] = 0x7F;
    damaged[11] = 0x02;
    std::vector<uint8_t> both = good;
    both.insert(both.end(), damaged.begin(), damaged.end());
    writeBytes("AREATEST.IMG", both);

    platform::DosFile file;
    ASSERT_TRUE(file.open("AREATEST.IMG", platform::DosFile::Mode::Read));
    ScreenArea first, second;
    EXPECT_TRUE(readScreenArea(first, file));
    EXPECT_EQ(first.x1, 20);
    EXPECT_EQ(first.y2, 31);
    ASSERT_TRUE(first.hasImage());
    first.show();
    EXPECT_EQ(platform::pagePixel(0, 20, 30), 5);
    EXPECT_EQ(platform::pagePixel(0, 29, 31), 5);
    // Reads on from where the first call stopped, so that call must have consumed exactly the good
    // picture.
    EXPECT_FALSE(readScreenArea(second, file));
    EXPECT_FALSE(second.hasImage());
    second.show();  // nothing to show, nothing overrun
    file.close();
    platform::dosDelete("AREATEST.IMG");
}

}  // namespace graphics_test
