// The graphics surface: pages, viewport and clipping, styles, shapes, text, images, palette.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/surface.h"

namespace platform {
namespace surface_test {

// A screen region of a page as text, one string a row: '.' for colour 0, else the hex digit.
std::vector<std::string> region(int page, int x1, int y1, int x2, int y2) {
    std::vector<std::string> rows;
    for (int y = y1; y <= y2; ++y) {
        std::string row;
        for (int x = x1; x <= x2; ++x) row += "0123456789ABCDEF"[pagePixel(page, x, y)];
        for (char& c : row) c = c == '0' ? '.' : c;
        rows.push_back(row);
    }
    return rows;
}

int countColour(int page, int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += pagePixel(page, x, y) == colour;
    return n;
}

class SurfaceTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(graphInit(), grOk) << graphErrorText(grNotDetected); }
    void TearDown() override { graphClose(); }
};

TEST_F(SurfaceTest, StartsClearWithPageZeroAndTheWholeScreen) {
    setActivePage(1);
    putPixel(5, 5, 9);
    ASSERT_EQ(graphInit(), grOk);
    EXPECT_EQ(getActivePage(), 0);
    EXPECT_EQ(getVisualPage(), 0);
    EXPECT_EQ(pagePixel(1, 5, 5), 0);
    const Viewport v = getViewport();
    EXPECT_EQ(v.x1, 0);
    EXPECT_EQ(v.y1, 0);
    EXPECT_EQ(v.x2, 639);
    EXPECT_EQ(v.y2, 349);
    EXPECT_TRUE(v.clip);
    EXPECT_EQ(graphResult(), grOk);
}

TEST_F(SurfaceTest, DefaultPaletteAndColourValues) {
    const int defaults[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(getPalette(i), defaults[i]) << i;
    struct Case {
        int entry;
        uint32_t rgb;
    };
    // Blue, brown (the 1/3 green of value 20), light grey, dark grey, light blue, yellow, white.
    const Case cases[] = {{0, 0x000000}, {1, 0x0000AA}, {6, 0xAA5500},  {7, 0xAAAAAA},
                          {8, 0x555555}, {9, 0x5555FF}, {14, 0xFFFF55}, {15, 0xFFFFFF}};
    for (const Case& c : cases) EXPECT_EQ(paletteRgb(c.entry), c.rgb) << c.entry;
    EXPECT_EQ(egaToRgb(39), 0xFFAAAAu);  // pink: full red, 2/3 green and blue

    setPalette(5, 39);
    EXPECT_EQ(getPalette(5), 39);
    EXPECT_EQ(paletteRgb(5), 0xFFAAAAu);
    setPalette(16, 1);
    EXPECT_EQ(graphResult(), grError);
    setPalette(3, 64);
    EXPECT_EQ(graphResult(), grError);
    EXPECT_EQ(getPalette(3), 3);
}

TEST_F(SurfaceTest, CoordinatesAreViewportRelativeAndClipped) {
    setViewport(100, 50, 199, 99, true);
    putPixel(0, 0, 4);
    putPixel(-1, 0, 4);   // left of the viewport
    putPixel(100, 0, 4);  // right of it
    putPixel(0, 50, 4);   // below it
    EXPECT_EQ(pagePixel(0, 100, 50), 4);
    EXPECT_EQ(getPixel(0, 0), 4);
    EXPECT_EQ(countColour(0, 0, 0, 639, 349, 4), 1);

    setColour(2);
    line(-50, 10, 300, 10);
    EXPECT_EQ(countColour(0, 0, 60, 639, 60, 2), 100);
    EXPECT_EQ(pagePixel(0, 100, 60), 2);
    EXPECT_EQ(pagePixel(0, 199, 60), 2);

    setViewport(100, 50, 199, 99, false);  // without clipping only the screen limits drawing
    putPixel(-1, 0, 5);
    putPixel(-200, 0, 5);
    putPixel(600, 400, 5);
    EXPECT_EQ(pagePixel(0, 99, 50), 5);
    EXPECT_EQ(countColour(0, 0, 0, 639, 349, 5), 1);
}

TEST_F(SurfaceTest, BadViewportIsRefusedAndKept) {
    setViewport(10, 10, 20, 20, true);
    const int bad[][4] = {{-1, 0, 10, 10}, {0, 0, 640, 10}, {0, 0, 10, 350}, {20, 0, 10, 10}};
    for (const auto& b : bad) {
        setViewport(b[0], b[1], b[2], b[3], true);
        EXPECT_EQ(graphResult(), grError);
        EXPECT_EQ(graphResult(), grOk);  // reading the code resets it
        EXPECT_EQ(getViewport().x1, 10);
    }
}

TEST_F(SurfaceTest, DrawingGoesToTheActivePageOnly) {
    setActivePage(1);
    bar(0, 0, 9, 9);
    EXPECT_EQ(countColour(1, 0, 0, 9, 9, 15), 100);
    EXPECT_EQ(countColour(0, 0, 0, 639, 349, 0), 640 * 350);
    setVisualPage(1);
    EXPECT_EQ(getVisualPage(), 1);
    EXPECT_EQ(getActivePage(), 1);
    setActivePage(2);
    EXPECT_EQ(graphResult(), grError);
    EXPECT_EQ(getActivePage(), 1);
}

TEST_F(SurfaceTest, ClearPageAndClearViewport) {
    setFillStyle(SOLID_FILL, 3);
    bar(0, 0, 639, 349);
    setViewport(10, 10, 19, 19, true);
    clearViewport();
    EXPECT_EQ(countColour(0, 0, 0, 639, 349, 0), 100);
    EXPECT_EQ(pagePixel(0, 10, 10), 0);
    EXPECT_EQ(pagePixel(0, 20, 20), 3);

    setActivePage(1);
    bar(0, 0, 9, 9);  // page 1 before its clear
    clearPage();
    EXPECT_EQ(countColour(1, 0, 0, 639, 349, 0), 640 * 350);
    EXPECT_EQ(pagePixel(0, 20, 20), 3);
    EXPECT_EQ(getViewport().x2, 639);  // clearPage gives back the whole screen
}

TEST_F(SurfaceTest, PlaneRowIsTheDisplayMemoryOfOnePlane) {
    planeRow(1, 0, 7)[2] = 0x80;  // pixel (16, 7): plane 0
    planeRow(1, 3, 7)[2] = 0x80;  // and plane 3
    planeRow(1, 2, 7)[79] = 0x01;
    EXPECT_EQ(pagePixel(1, 16, 7), 9);
    EXPECT_EQ(pagePixel(1, 639, 7), 4);
    EXPECT_EQ(pagePixel(0, 16, 7), 0);

    setActivePage(1);
    putPixel(9, 8, 10);  // 1010: planes 1 and 3
    EXPECT_EQ(planeRow(1, 1, 8)[1], 0x40);
    EXPECT_EQ(planeRow(1, 3, 8)[1], 0x40);
    EXPECT_EQ(planeRow(1, 0, 8)[1], 0x00);

    EXPECT_NE(planeRow(0, 4, 0), nullptr);  // wrong plane: harmless scratch and an error
    EXPECT_EQ(graphResult(), grError);
    EXPECT_NE(planeRow(2, 0, 0), nullptr);
    EXPECT_NE(planeRow(0, 0, 350), nullptr);
    EXPECT_EQ(graphResult(), grError);
}

TEST_F(SurfaceTest, FillStyles) {
    // The user pattern lies on the screen's grid, whatever the viewport and the bar's corner.
    const uint8_t pattern[8] = {0xF0, 0x0F, 0xAA, 0x55, 0x81, 0x42, 0x00, 0xFF};
    setViewport(3, 5, 639, 349, true);
    setFillPattern(pattern, 12);
    bar(0, 0, 40, 20);  // screen (3, 5) to (43, 25)
    int wrong = 0;
    for (int y = 5; y <= 25; ++y)
        for (int x = 3; x <= 43; ++x)
            wrong += pagePixel(0, x, y) != ((pattern[y & 7] >> (7 - (x & 7))) & 1 ? 12 : 0);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(pagePixel(0, 2, 12), 0);  // nothing outside the bar
    EXPECT_EQ(pagePixel(0, 44, 12), 0);

    setFillStyle(SOLID_FILL, 6);
    bar(10, 10, 5, 8);  // corners in any order
    EXPECT_EQ(countColour(0, 8, 13, 13, 15, 6), 18);
    setFillStyle(EMPTY_FILL, 6);  // the background colour, 0
    bar(0, 0, 40, 20);
    EXPECT_EQ(countColour(0, 3, 5, 43, 25, 0), 41 * 21);
    setFillStyle(7, 1);  // no such pattern
    EXPECT_EQ(graphResult(), grError);
}

TEST_F(SurfaceTest, LineStylesAndThickness) {
    setColour(1);
    setLineStyle(DOTTED_LINE, 0, NORM_WIDTH);
    line(0, 0, 15, 0);
    EXPECT_EQ(region(0, 0, 0, 15, 0)[0], "11..11..11..11..");
    setLineStyle(USERBIT_LINE, 0x8001, NORM_WIDTH);
    line(0, 2, 31, 2);
    EXPECT_EQ(region(0, 0, 2, 31, 2)[0], "1..............11..............1");
    setLineStyle(SOLID_LINE, 0, THICK_WIDTH);
    line(4, 10, 8, 10);    // flat: widened up and down
    line(20, 10, 21, 14);  // steep: widened left and right
    const std::vector<std::string> thick = {
        // x 3..22, y 8..14
        "....................", ".11111..............", ".11111..........111.",
        ".11111..........111.", ".................111", ".................111",
        ".................111",
    };
    EXPECT_EQ(region(0, 3, 8, 22, 14), thick);
    setLineStyle(9, 0, NORM_WIDTH);
    EXPECT_EQ(graphResult(), grError);
    setLineStyle(SOLID_LINE, 0, 2);
    EXPECT_EQ(graphResult(), grError);
}

TEST_F(SurfaceTest, LinesRectanglesAndPolygonOutlines) {
    setColour(14);
    line(5, 2, 0, 0);  // drawn from either end alike
    rectangle(8, 0, 12, 3);
    const int zigzag[] = {14, 0, 16, 3, 18, 0};
    drawPoly(3, zigzag);  // not closed
    const std::vector<std::string> expected = {
        "EE......EEEEE.E...E",
        "..EE....E...E..E.E.",
        "....EE..E...E..E.E.",
        "........EEEEE...E..",
    };
    EXPECT_EQ(region(0, 0, 0, 18, 3), expected);
    EXPECT_EQ(countColour(0, 0, 4, 639, 349, 14), 0);
    drawPoly(-1, zigzag);
    EXPECT_EQ(graphResult(), grError);
    drawPoly(2, nullptr);
    EXPECT_EQ(graphResult(), grError);
}

TEST_F(SurfaceTest, Bar3dDrawsItsDepthAndOptionalTop) {
    setColour(15);
    setFillStyle(SOLID_FILL, 2);
    bar3d(10, 10, 20, 20, 4, true);
    EXPECT_EQ(pagePixel(0, 15, 15), 2);   // front filled
    EXPECT_EQ(pagePixel(0, 10, 15), 15);  // outlined
    EXPECT_EQ(pagePixel(0, 14, 6), 15);   // top face's back edge
    EXPECT_EQ(pagePixel(0, 24, 12), 15);  // right face's back edge
    EXPECT_EQ(pagePixel(0, 12, 8), 15);   // left end of the top face

    bar3d(40, 10, 50, 20, 4, false);
    EXPECT_EQ(pagePixel(0, 44, 6), 0);  // no top face
    EXPECT_EQ(pagePixel(0, 42, 8), 0);
    EXPECT_EQ(pagePixel(0, 54, 12), 15);  // the side stays
}

TEST_F(SurfaceTest, FillPolyFillsConcaveShapesEvenOdd) {
    setColour(15);
    setFillStyle(SOLID_FILL, 4);
    // A "U": the notch between the arms is outside.
    const int u[] = {0, 0, 4, 0, 4, 6, 8, 6, 8, 0, 12, 0, 12, 10, 0, 10};
    fillPoly(8, u);
    const std::vector<std::string> expected = {
        "FFFFF...FFFFF", "F444F...F444F", "F444F...F444F", "F444F...F444F",
        "F444F...F444F", "F444F...F444F", "F444FFFFF444F", "F44444444444F",
        "F44444444444F", "F44444444444F", "FFFFFFFFFFFFF",
    };
    EXPECT_EQ(region(0, 0, 0, 12, 10), expected);

    // A five-pointed star drawn in one stroke: its centre is crossed twice, so it stays empty.
    const int star[] = {150, 100, 180, 190, 100, 135, 200, 135, 120, 190};
    fillPoly(5, star);
    EXPECT_EQ(pagePixel(0, 150, 150), 0);
    EXPECT_EQ(pagePixel(0, 150, 115), 4);  // top point
    EXPECT_EQ(pagePixel(0, 115, 137), 4);  // left point

    // The row through a diamond's side corners: each corner is crossed once, not twice.
    const int diamond[] = {300, 0, 310, 10, 300, 20, 290, 10};
    fillPoly(4, diamond);
    EXPECT_EQ(countColour(0, 291, 10, 309, 10, 4), 19);
    fillPoly(3, nullptr);
    EXPECT_EQ(graphResult(), grError);
}

TEST_F(SurfaceTest, FillPolyIsClippedToTheViewport) {
    setViewport(100, 100, 149, 149, true);
    setColour(1);
    setFillStyle(SOLID_FILL, 1);
    const int big[] = {-500, -500, 900, -500, 900, 900, -500, 900};
    fillPoly(4, big);
    EXPECT_EQ(countColour(0, 0, 0, 639, 349, 1), 50 * 50);
}

TEST_F(SurfaceTest, EllipseArcsFollowTheirAngles) {
    setColour(3);
    ellipse(100, 100, 0, 360, 20, 10);
    EXPECT_EQ(pagePixel(0, 120, 100), 3);
    EXPECT_EQ(pagePixel(0, 80, 100), 3);
    EXPECT_EQ(pagePixel(0, 100, 90), 3);
    EXPECT_EQ(pagePixel(0, 100, 110), 3);
    EXPECT_EQ(pagePixel(0, 100, 100), 0);
    const int full = countColour(0, 70, 80, 130, 120, 3);
    for (int y = 80; y <= 120; ++y)  // symmetric both ways
        for (int x = 70; x <= 130; ++x)
            ASSERT_EQ(pagePixel(0, x, y), pagePixel(0, 200 - x, 200 - y));

    struct Case {
        int start, end;
        bool right, top, left, bottom;  // which of the four axis points are on the arc
    };
    const Case cases[] = {
        {0, 90, true, true, false, false},    // upper right quarter
        {90, 180, false, true, true, false},  // counter-clockwise from 12 to 9 o'clock
        {270, 90, true, true, false, true},   // wraps past 0: the right half
        {180, 360, true, false, true, true},  // the lower half
        {-90, 0, true, false, false, true},   // negative angles count from 3 o'clock too
    };
    for (const Case& c : cases) {
        graphInit();
        setColour(3);
        ellipse(300, 200, c.start, c.end, 30, 15);
        EXPECT_EQ(pagePixel(0, 330, 200) == 3, c.right) << c.start << ".." << c.end;
        EXPECT_EQ(pagePixel(0, 300, 185) == 3, c.top) << c.start << ".." << c.end;
        EXPECT_EQ(pagePixel(0, 270, 200) == 3, c.left) << c.start << ".." << c.end;
        EXPECT_EQ(pagePixel(0, 300, 215) == 3, c.bottom) << c.start << ".." << c.end;
    }

    graphInit();
    setColour(3);
    setLineStyle(SOLID_LINE, 0, THICK_WIDTH);
    ellipse(100, 100, 0, 360, 20, 10);
    EXPECT_GT(countColour(0, 70, 80, 130, 120, 3), 2 * full);
    EXPECT_EQ(pagePixel(0, 121, 100), 3);

    graphInit();
    setColour(3);
    ellipse(50, 50, 0, 360, 0, 5);  // flat ellipses are lines
    ellipse(50, 80, 0, 360, 5, 0);
    EXPECT_EQ(countColour(0, 50, 45, 50, 55, 3), 11);
    EXPECT_EQ(countColour(0, 45, 80, 55, 80, 3), 11);
    ellipse(300, 300, 0, 360, 30000, 30000);  // far off the screen: nothing, quickly
    EXPECT_EQ(countColour(0, 0, 0, 639, 349, 3), 22);
}

TEST_F(SurfaceTest, TextUsesTheFontAndTheDrawingColour) {
    setColour(11);
    outTextXY(10, 20, "A\x0E");
    for (int row = 0; row < 8; ++row)
        for (int x = 0; x < 16; ++x) {
            const uint8_t bits = kFont8x8[x < 8 ? 'A' : 0x0E][row];
            ASSERT_EQ(pagePixel(0, 10 + x, 20 + row), (bits >> (7 - (x & 7))) & 1 ? 11 : 0);
        }
    EXPECT_EQ(textWidth("abc"), 24);
    EXPECT_EQ(textWidth(""), 0);
    EXPECT_EQ(textHeight("abc"), 8);
}

TEST_F(SurfaceTest, TextJustification) {
    struct Case {
        int horizontal, vertical;
        int left, top;  // where two full blocks (16 x 8) land when written at (100, 100)
    };
    const Case cases[] = {
        {LEFT_TEXT, TOP_TEXT, 100, 100},    {CENTER_TEXT, TOP_TEXT, 92, 100},
        {RIGHT_TEXT, TOP_TEXT, 85, 100},    {LEFT_TEXT, BOTTOM_TEXT, 100, 93},
        {CENTER_TEXT, CENTER_TEXT, 92, 96}, {RIGHT_TEXT, BOTTOM_TEXT, 85, 93},
    };
    for (const Case& c : cases) {
        graphInit();
        setColour(1);
        setTextJustify(c.horizontal, c.vertical);
        outTextXY(100, 100, "\xDB\xDB");
        EXPECT_EQ(countColour(0, c.left, c.top, c.left + 15, c.top + 7, 1), 128)
            << c.horizontal << "/" << c.vertical;
        EXPECT_EQ(countColour(0, 0, 0, 639, 349, 1), 128) << c.horizontal << "/" << c.vertical;
    }
    setTextJustify(3, TOP_TEXT);
    EXPECT_EQ(graphResult(), grError);
}

TEST_F(SurfaceTest, TextIsClippedPerPixel) {
    setColour(1);
    setViewport(0, 0, 103, 103, true);
    outTextXY(100, 100, "\xDB\xDB");
    EXPECT_EQ(countColour(0, 0, 0, 639, 349, 1), 4 * 4);
    outTextXY(-5, -5, "\xDB");
    EXPECT_EQ(countColour(0, 0, 0, 2, 2, 1), 9);
    setViewport(0, 0, 639, 349, true);
    outTextXY(636, 346, "\xDB");  // at the screen's corner
    EXPECT_EQ(countColour(0, 636, 346, 639, 349, 1), 16);
    outTextXY(-100000, 0, "far off");
    outTextXY(0, 0, nullptr);
}

TEST_F(SurfaceTest, ImageLayoutIsStable) {
    // Ten pixels wide, two high: colours 0..9 in the first row, 15 then 0s in the second.
    for (int x = 0; x < 10; ++x) putPixel(20 + x, 30, x);
    putPixel(20, 31, 15);
    ASSERT_EQ(imageSize(20, 30, 29, 31), 20u);
    uint8_t image[20] = {};
    getImage(20, 30, 29, 31, image);
    const uint8_t expected[20] = {
        9,    0,    1,    0,     // width - 1, height - 1
        0x55, 0x40, 0x33, 0x00,  // row 0: plane 0 (odd colours), plane 1 (2, 3, 6, 7)
        0x0F, 0x00, 0x00, 0xC0,  // plane 2 (4..7), plane 3 (8, 9)
        0x80, 0x00, 0x80, 0x00,  // row 1: colour 15 in every plane
        0x80, 0x00, 0x80, 0x00,
    };
    for (int i = 0; i < 20; ++i) EXPECT_EQ(image[i], expected[i]) << "byte " << i;
}

TEST_F(SurfaceTest, ImageFitsChecksTheHeaderAgainstTheBytes) {
    uint8_t image[20] = {};
    getImage(0, 0, 9, 1, image);  // needs 20 bytes
    EXPECT_TRUE(imageFits(image, 20));
    EXPECT_TRUE(imageFits(image, 21));
    EXPECT_FALSE(imageFits(image, 19));
    EXPECT_FALSE(imageFits(image, 3));
    EXPECT_FALSE(imageFits(nullptr, 20));
    const uint8_t huge[20] = {0xFF, 0xFF, 0xFF, 0xFF};  // a damaged header: 65536 x 65536
    EXPECT_FALSE(imageFits(huge, sizeof huge));
}

TEST_F(SurfaceTest, ImageSizeLimit) {
    EXPECT_EQ(imageSize(0, 0, 639, 203), 4u + 204u * 320u);
    EXPECT_EQ(graphResult(), grOk);
    EXPECT_EQ(imageSize(0, 0, 639, 204), 0xFFFFu);
    EXPECT_EQ(graphResult(), grError);
    EXPECT_EQ(imageSize(9, 9, 0, 0), imageSize(0, 0, 9, 9));
    EXPECT_EQ(imageSize(0, 0, 0, 0), 8u);
}

TEST_F(SurfaceTest, PutImageCopiesAndXorRestores) {
    std::mt19937 random(7);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 37; ++x) putPixel(x, y, static_cast<int>(random() % 16));
    std::vector<uint8_t> image(imageSize(0, 0, 36, 29));
    getImage(0, 0, 36, 29, image.data());

    putImage(203, 101, image.data(), COPY_PUT);  // to an odd, unaligned place
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 37; ++x) ASSERT_EQ(pagePixel(0, 203 + x, 101 + y), pagePixel(0, x, y));
    EXPECT_EQ(pagePixel(0, 202, 110), 0);
    EXPECT_EQ(pagePixel(0, 240, 110), 0);

    const auto before = region(0, 190, 90, 260, 140);
    setFillStyle(SOLID_FILL, 9);
    bar(195, 95, 250, 135);
    const auto painted = region(0, 190, 90, 260, 140);
    putImage(205, 99, image.data(), XOR_PUT);
    EXPECT_NE(region(0, 190, 90, 260, 140), painted);
    putImage(205, 99, image.data(), XOR_PUT);
    EXPECT_EQ(region(0, 190, 90, 260, 140), painted);
    EXPECT_NE(painted, before);

    putImage(0, 0, image.data(), 5);
    EXPECT_EQ(graphResult(), grError);
}

TEST_F(SurfaceTest, PutImageIsClippedToTheViewport) {
    setFillStyle(SOLID_FILL, 5);
    bar(0, 0, 15, 15);
    std::vector<uint8_t> image(imageSize(0, 0, 15, 15));
    getImage(0, 0, 15, 15, image.data());
    setViewport(300, 200, 309, 209, true);
    putImage(-3, 4, image.data(), COPY_PUT);
    EXPECT_EQ(countColour(0, 280, 180, 330, 230, 5), 10 * 6);
    EXPECT_EQ(pagePixel(0, 300, 204), 5);
    EXPECT_EQ(pagePixel(0, 299, 204), 0);
    putImage(636, 346, image.data(), COPY_PUT);  // hanging off the screen
    putImage(-100000, -100000, image.data(), COPY_PUT);
}

TEST_F(SurfaceTest, GetImageOffTheScreenReadsZero) {
    setFillStyle(SOLID_FILL, 15);
    bar(0, 0, 3, 0);
    uint8_t image[4 + 4 * 2] = {};
    getImage(-4, 0, 7, 0, image);  // 12 wide: four off the screen, four lit, four dark
    EXPECT_EQ(image[4], 0x0F);
    EXPECT_EQ(image[5], 0x00);  // unused low bits of the last byte stay 0
    getImage(0, 0, 1, 1, nullptr);
    EXPECT_EQ(graphResult(), grError);
}

TEST(SurfaceErrors, EveryCodeHasAText) {
    for (int code : {0, -1, -2, -10, -11, -5, -99})
        EXPECT_GT(std::string(graphErrorText(code)).size(), 5u) << code;
    EXPECT_NE(std::string(graphErrorText(grOk)), graphErrorText(grError));
}

}  // namespace surface_test
}  // namespace platform
