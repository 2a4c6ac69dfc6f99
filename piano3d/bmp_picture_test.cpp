// BMP pictures: reading, colour mapping, drawing pieces, and the start-up logo.
#include "piano3d/bmp_picture.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "tests/support/scratch_folder.h"

namespace bmp_picture_test {

using Bytes = std::vector<uint8_t>;
using PixelFn = std::function<int(int x, int y)>;  // Windows palette index, y from the top

// Writes the lowest byte first, the order readInt32 expects; the four bytes must already exist in
// b.
void put32(Bytes& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A 4-bit bitmap as a paint program writes it: 118-byte header with palette, rows bottom-up,
// each padded to 4 bytes.
Bytes bmpFile(int width, int height, const PixelFn& pixel) {
    // Two pixels share a byte, then the length rounds up to a multiple of 4: width 5 needs 3 bytes
    // and gets 4.
    const int rowBytes = ((width + 1) / 2 + 3) / 4 * 4;
    Bytes b(118, 0);
    b[0] = 'B';
    b[1] = 'M';
    // The size field has to equal the real length, because readBmp derives dataSize from it and
    // refuses a file that ends sooner.
    put32(b, 2, static_cast<uint32_t>(118 + rowBytes * height));
    put32(b, 10, 118);
    put32(b, 14, 40);
    put32(b, 18, static_cast<uint32_t>(width));
    put32(b, 22, static_cast<uint32_t>(height));
    b[26] = 1;
    b[28] = 4;
    // The pixel function counts y from the top, so starting at height - 1 puts the bottom row
    // first in the file.
    for (int y = height - 1; y >= 0; --y) {
        Bytes row(static_cast<std::size_t>(rowBytes), 0);
        for (int x = 0; x < width; ++x)
            row[x / 2] |= static_cast<uint8_t>((pixel(x, y) & 15) << (x % 2 == 0 ? 4 : 0));
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// Gives each test its own scratch folder and a running graphics page. write() stores under folder_
// while read() and showLogo() open bare names, so the tests depend on such names resolving to that
// folder.
class Bmp : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch_.emplace("bmp");
        ASSERT_TRUE(scratch_->ok());
        folder_ = scratch_->path();
        ASSERT_EQ(platform::graphInit(), platform::grOk);
    }
    void TearDown() override {
        platform::graphClose();
        scratch_.reset();
    }
    void write(const std::string& name, const Bytes& bytes) {
        std::ofstream(folder_ + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // Reads a file written with write() into the picture.
    int read(BmpPicture& picture, const std::string& name) {
        platform::DosFile file;
        // Returning -1 keeps a file that would not open apart from the 0 of a bitmap that readBmp
        // refused.
        if (!file.open(name.c_str(), platform::DosFile::Mode::Read)) return -1;
        return readBmp(picture, file);
    }
    static void paintScreen(int colour) {
        platform::setFillStyle(platform::SOLID_FILL, colour);
        platform::bar(0, 0, 639, 349);
    }

  private:
    std::optional<ScratchFolder> scratch_;
    std::string folder_;
};

TEST(BmpColours, WindowsOrderMapsOntoTheScreenPalette) {
    // 1 dark red -> red 4, 4 dark blue -> blue 1, 7 gray -> dark grey 8, 8 silver -> 7 ...
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 8, 7, 12, 10, 14, 9, 13, 11, 15};
    // Index 9 (1001) becomes 12 (1100) by the bit exchange alone, while 7 and 8 also need the
    // final swap.
    for (int v = 0; v < 16; ++v) EXPECT_EQ(mapBmpColour(v), expected[v]) << v;
}

TEST_F(Bmp, ReadsTheHeaderAndStoresTheTopRowLast) {
    // The top row is all 1; below it only column 4 is 9, so a flipped row order or a wrong row
    // length shows up at once.
    write("tall.bmp", bmpFile(5, 100, [](int x, int y) { return y == 0 ? 1 : (x == 4 ? 9 : 0); }));
    BmpPicture picture;
    ASSERT_EQ(read(picture, "tall.bmp"), 1);
    EXPECT_EQ(picture.pixelWidth, 5);
    EXPECT_EQ(picture.pixelHeight, 100);
    EXPECT_EQ(picture.dataSize, 400);  // rows of 3 bytes padded to 4
    // Row 99 of 4-byte rows starts at byte 396, and two pixels of index 1 pack into 0x11.
    EXPECT_EQ(picture.pixels[396], 0x11) << "the top row is the last one in the file";
    EXPECT_EQ(picture.pixels[0], 0x00);
    // Pixel 4 has an even x, so its 9 fills the high half of the third byte.
    EXPECT_EQ(picture.pixels[2], 0x90);
    picture.originX = 10;
    picture.originY = 20;
    drawBmpPart(picture, 0, 0, 4, 99, 1);
    EXPECT_EQ(platform::pagePixel(0, 10, 20), 4);
    EXPECT_EQ(platform::pagePixel(0, 14, 20), 4);
    // Screen (14, 21) is source pixel (4, 1), whose index 9 is drawn as 12.
    EXPECT_EQ(platform::pagePixel(0, 14, 21), 12);
    EXPECT_EQ(platform::pagePixel(0, 13, 119), 0);
    EXPECT_EQ(platform::pagePixel(0, 14, 119), 12);
}

TEST_F(Bmp, OddAndEvenRectangleEdgesDrawHalvesOfTheirBytes) {
    // Every pixel has its own colour: x + 1 on row 0, x + 9 on row 1.
    write("pairs.bmp", bmpFile(6, 2, [](int x, int y) { return x + 1 + 8 * y; }));
    BmpPicture picture;
    ASSERT_EQ(read(picture, "pairs.bmp"), 1);
    // The order changes only the sequence of drawing, so all four must leave the same final image.
    for (int order = 0; order < 4; ++order) {
        paintScreen(5);
        picture.originX = 100;
        picture.originY = 50;
        drawBmpPart(picture, 1, 0, 4, 1, order);  // starts at an odd x, ends at an even x
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 6; ++x) {
                // Columns 0 and 5 must keep the painted 5. Columns 0 and 1 share a byte, as do 4
                // and 5, so an order that draws whole bytes would spill over here.
                const int expected = (x >= 1 && x <= 4) ? mapBmpColour(x + 1 + 8 * y) : 5;
                EXPECT_EQ(platform::pagePixel(0, 100 + x, 50 + y), expected)
                    << "order " << order << " x " << x << " y " << y;
            }
        }
    }
}

TEST_F(Bmp, TransparentColourAndBoundsDrawNothing) {
    write("dots.bmp", bmpFile(4, 4, [](int x, int y) { return (x + y) % 2 == 0 ? 8 : 9; }));
    BmpPicture picture;
    ASSERT_EQ(read(picture, "dots.bmp"), 1);
    // The comparison is made on the mapped colour, so index 8 is skipped while its neighbour 9
    // appears as 12.
    picture.transparent = 7;  // silver maps to 7
    paintScreen(2);
    drawBmpPart(picture, 0, 0, 3, 3, 0);
    EXPECT_EQ(platform::pagePixel(0, 0, 0), 2);
    EXPECT_EQ(platform::pagePixel(0, 1, 0), 12);
    // Each case breaks a single bound of the 4 x 4 picture. The whole request is refused rather
    // than clipped, so even its valid pixels must stay undrawn.
    struct Case {
        int x0, y0, x1, y1;
    } refused[] = {{0, 0, 4, 3}, {0, 0, 3, 4}, {4, 0, 3, 3}, {-1, 0, 3, 3}, {0, -2, 3, 3}};
    for (const auto& c : refused) {
        paintScreen(2);
        drawBmpPart(picture, c.x0, c.y0, c.x1, c.y1, 1);
        int changed = 0;
        // Checking 8 x 8 pixels, twice the picture's size each way, also catches drawing beyond
        // its edges.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) changed += platform::pagePixel(0, x, y) != 2;
        EXPECT_EQ(changed, 0) << c.x0 << "," << c.y0 << "-" << c.x1 << "," << c.y1;
    }
    // A picture that was never read has null pixels and zero sizes; drawing it has to return
    // before the row length division.
    BmpPicture empty;
    drawBmpPart(empty, 0, 0, 0, 0, 1);
    EXPECT_EQ(platform::pagePixel(0, 0, 0), 2);
}

TEST_F(Bmp, DamagedFilesAreRefusedWithoutPixels) {
    const Bytes good = bmpFile(8, 8, [](int x, int) { return x; });
    auto with = [&](const std::function<void(Bytes&)>& change) {
        Bytes b = good;
        change(b);
        return b;
    };
    // Each entry fails at its own point: 20 bytes cannot fill the 26-byte header, 0xFFFFFFF8 reads
    // as height -8, and offset 5000 lies beyond the 150-byte file. The huge size either gets no
    // memory or ends in a short read, and both must leave no pixels.
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"sig.bmp", with([](Bytes& b) { b[1] = 'A'; })},
        {"short.bmp", with([](Bytes& b) { b.resize(b.size() - 1); })},
        {"header.bmp", Bytes(good.begin(), good.begin() + 20)},
        {"noheight.bmp", with([](Bytes& b) { put32(b, 22, 0); })},
        {"negative.bmp", with([](Bytes& b) { put32(b, 22, 0xFFFFFFF8u); })},
        {"nowidth.bmp", with([](Bytes& b) { put32(b, 18, 0); })},
        {"offset.bmp", with([](Bytes& b) { put32(b, 10, 5000); })},
        {"huge.bmp", with([](Bytes& b) { put32(b, 2, 0x7FFFFFF0u); })},
    };
    for (const auto& c : cases) {
        write(c.name, c.bytes);
        BmpPicture picture;
        EXPECT_EQ(read(picture, c.name), 0) << c.name;
        EXPECT_EQ(picture.pixels, nullptr) << c.name;
    }
}

TEST_F(Bmp, ShortRowsNeverReadPastTheData) {
    // The header claims a wide picture but the data hold only 2 bytes a row.
    Bytes b = bmpFile(4, 3, [](int, int) { return 12; });
    // Only the width field changes, so the row length is still 12 / 3 = 4 bytes. At x = 199 in the
    // bottom row the index is 99, which sourceColour rejects.
    put32(b, 18, 200);
    write("narrow.bmp", b);
    BmpPicture picture;
    ASSERT_EQ(read(picture, "narrow.bmp"), 1);
    drawBmpPart(picture, 0, 0, 199, 2, 2);  // must stay inside the 12 bytes held
    // Row 2 is the bottom one and so is stored first; its byte 0 holds the 12 that is expected
    // here as 9.
    EXPECT_EQ(platform::pagePixel(0, 0, 2), mapBmpColour(12));
}

TEST_F(Bmp, LogoIsMissingWithoutItsFileAndDrawsNothing) {
    paintScreen(3);
    EXPECT_FALSE(showLogo());
    EXPECT_EQ(platform::pagePixel(0, 151, 15), 3);
    // The signature is right but the header is cut off, so the refusal comes before showLogo
    // clears the page.
    write("logo.bmp", Bytes{'B', 'M', 0, 0});
    EXPECT_FALSE(showLogo());
    EXPECT_EQ(platform::pagePixel(0, 300, 200), 3);
}

TEST_F(Bmp, LogoPlacesEachPieceAndItsFrame) {
    // A picture whose every pixel tells where it came from.
    auto source = [](int x, int y) { return (x * 3 + y * 5) % 16; };
    // 295 x 135 is the smallest size that holds every piece, whose largest bounds are x 294 and y
    // 134. With anything smaller drawBmpPart would refuse a piece.
    write("logo.bmp", bmpFile(295, 135, source));
    paintScreen(6);
    ASSERT_TRUE(showLogo());
    // Repeats the rectangles and order of the drawPiece calls in showLogo; the two must change
    // together, since the index decides which piece covers which.
    struct Piece {
        int originX, originY, x0, y0, x1, y1;
    } pieces[] = {{186, -31, 0, 65, 54, 123},  {182, -43, 60, 116, 224, 134},
                  {193, 124, 60, 65, 169, 81}, {126, 146, 60, 84, 294, 116},
                  {180, 120, 0, 0, 279, 64},   {165, 111, 280, 0, 294, 10}};
    const int count = sizeof pieces / sizeof pieces[0];
    for (int i = 0; i < count; ++i) {
        const Piece& p = pieces[i];
        for (int y = p.y0; y <= p.y1; ++y) {
            for (int x = p.x0; x <= p.x1; ++x) {
                const int sx = p.originX + x, sy = p.originY + y;
                // The line at y 95 is drawn after the first two pieces, so it can hide only those.
                bool covered = sy == 95 && sx >= 180 && sx <= 413 && i < 2;  // the black line
                for (int later = i + 1; later < count; ++later) {
                    const Piece& q = pieces[later];
                    // Any later rectangle counts as covering, even where its pixel is transparent.
                    // This drops the title pixels at x 445..459, y 120..121, under the last piece.
                    covered = covered || (sx >= q.originX + q.x0 && sx <= q.originX + q.x1 &&
                                          sy >= q.originY + q.y0 && sy <= q.originY + q.y1);
                }
                if (covered) continue;
                const int colour = mapBmpColour(source(x, y));
                // Transparent pixels show what lies under the piece: the panel's grey, or for
                // the title the sunken frame's lines.
                int under = 7;
                // Black is tested first because showLogo draws the black lines last, so they win
                // the shared corners (459, 120) and (180, 184).
                if (i == 4 && (sx == 180 || sy == 120))
                    under = 0;
                else if (i == 4 && (sx == 459 || sy == 184))
                    under = 15;
                // A transparent pixel here shows the title beneath, whose colour this loop does
                // not work out.
                if (colour == 7 && i == 5 && sy >= 120) continue;  // over the title
                const int expected = colour == 7 ? under : colour;
                ASSERT_EQ(platform::pagePixel(0, sx, sy), expected)
                    << "piece " << i << " at " << sx << "," << sy;
            }
        }
    }
    EXPECT_EQ(platform::pagePixel(0, 0, 0), 0) << "the screen is cleared first";
    EXPECT_EQ(platform::pagePixel(0, 151, 200), 15);
    EXPECT_EQ(platform::pagePixel(0, 488, 15), 15);
    EXPECT_EQ(platform::pagePixel(0, 156, 150), 0);
    EXPECT_EQ(platform::pagePixel(0, 482, 150), 0);
    // The light line at x 483 lies directly beside the dark one at 482, so a frame shifted by one
    // pixel fails.
    EXPECT_EQ(platform::pagePixel(0, 483, 150), 15);
    EXPECT_EQ(platform::pagePixel(0, 300, 280), 15);
    EXPECT_EQ(platform::pagePixel(0, 300, 100), 7);
    // Column 489 is one past the panel's right edge at 488 and must still have the cleared colour.
    EXPECT_EQ(platform::pagePixel(0, 489, 100), 0);
}

}  // namespace bmp_picture_test
