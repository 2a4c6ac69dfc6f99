// Sprite files: the record layout, loading by number, the failure messages and drawing.
#include "ui/sprite.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/hooks.h"
#include "platform/surface.h"
#include "tests/support/scratch_folder.h"

namespace sprite_test {

using Bytes = std::vector<uint8_t>;

// Carries the abort text out of the hook, so that a test can compare it after catching.
struct AbortCalled {
    std::string text;
};

// Filled by the showMessage hook and shared by all tests here, hence cleared in SetUp and before
// each failure case.
std::vector<std::string> messages;

// Throwing leaves loadSprite at the point of the fatal report while the test process carries on.
void throwAbort(const char* text) {
    throw AbortCalled{text};
}
void recordMessage(const char* text) {
    messages.emplace_back(text);
}

// The id parameter lets a test write a wrong identification line. Its terminating zero is not
// written, as length() stops before it.
Bytes spriteFile(const std::vector<Bytes>& records, const char* id = "<<SPRITE>>\n") {
    Bytes file(id, id + std::char_traits<char>::length(id));
    for (const auto& r : records) file.insert(file.end(), r.begin(), r.end());
    return file;
}

// A record of the given size whose bitmap bytes are first, first + 1, ...
Bytes record(int width, int height, uint8_t first = 1) {
    // record(2, 1, 10) gives the size bytes 2 and 1, then 16 bitmap bytes 10 to 25. The cast wraps
    // large values, so a first byte of 0xFF is followed by 0, 1 and so on.
    Bytes r{static_cast<uint8_t>(width), static_cast<uint8_t>(height)};
    for (int i = 0; i < width * height * 8; ++i) r.push_back(static_cast<uint8_t>(first + i));
    return r;
}

const Bytes kEndMarker{0, 1};

// The current folder is a fresh temporary folder; the hooks record what they are given and
// the abort hook throws, so that fatal paths can be followed.
class SpriteFiles : public ::testing::Test {
  protected:
    // The hooks are saved before being replaced, so that TearDown can put them back for other
    // tests.
    void SetUp() override {
        scratch_.emplace("sprite");
        ASSERT_TRUE(scratch_->ok());
        folder_ = scratch_->path();
        savedHooks_ = programHooks;
        programHooks.abortProgram = throwAbort;
        programHooks.showMessage = recordMessage;
        messages.clear();
        ASSERT_EQ(platform::graphInit(), platform::grOk);
    }
    void TearDown() override {
        platform::graphClose();
        programHooks = savedHooks_;
        scratch_.reset();
    }
    void write(const std::string& name, const Bytes& bytes) {
        // Binary mode keeps the line feed and the bitmap bytes exactly as given, which the
        // byte-by-byte identification check relies on.
        std::ofstream(folder_ + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

  private:
    // Optional so that the folder object lives from SetUp to TearDown rather than as long as the
    // fixture.
    std::optional<ScratchFolder> scratch_;
    std::string folder_;
    ProgramHooks savedHooks_{};
};

TEST_F(SpriteFiles, ATwoByOneRecordIsEighteenBytesAndSixteenByEightPixels) {
    write("two.spr", spriteFile({record(2, 1, 10), record(1, 2, 100), kEndMarker}));
    Sprite sprite;
    ASSERT_TRUE(loadSprite(sprite, "two.spr", 0, false));
    EXPECT_EQ(sprite.widthBytes, 2);
    EXPECT_EQ(sprite.heightBands, 1);
    EXPECT_EQ(sprite.pixelWidth(), 16);
    EXPECT_EQ(sprite.pixelHeight(), 8);
    // The last of the 16 bitmap bytes: 10 + 15 = 25.
    EXPECT_EQ(sprite.bits[15], 25);
    // Record 1 is found only when record 0 is skipped as exactly 18 bytes.
    ASSERT_TRUE(loadSprite(sprite, "two.spr", 1, false));
    EXPECT_EQ(sprite.widthBytes, 1);
    EXPECT_EQ(sprite.heightBands, 2);
    EXPECT_EQ(sprite.bits[0], 100);
    EXPECT_EQ(sprite.bits[15], 115);
    EXPECT_TRUE(messages.empty());
}

TEST_F(SpriteFiles, NumbersAtOrPastTheEndGiveAnEmptySpriteThatDrawsNothing) {
    // The record behind the end marker begins with a full row of ink. Number 2 would reach it if
    // the marker, which has no bitmap bytes, were skipped like an ordinary record.
    write("short.spr", spriteFile({record(1, 1), kEndMarker, record(1, 1, 0xFF)}));
    // Without a marker, number 1 runs into the end of the file instead, which must give the same
    // result.
    write("nomark.spr", spriteFile({record(1, 1)}));
    struct Case {
        const char* file;
        int number;
    } cases[] = {{"short.spr", 1}, {"short.spr", 2}, {"short.spr", 7}, {"nomark.spr", 1}};
    for (const auto& c : cases) {
        Sprite sprite;
        sprite.dy = 5;
        // Loads a real picture first, so that the failing load has something to clear.
        ASSERT_TRUE(loadSprite(sprite, "short.spr", 0, false));
        EXPECT_FALSE(loadSprite(sprite, c.file, c.number, false)) << c.file << " " << c.number;
        EXPECT_TRUE(sprite.isEmpty());
        EXPECT_EQ(sprite.dy, 5) << "loading keeps the offsets";
        drawSprite(sprite, 10, 10, 15, kSpriteSet);
        EXPECT_EQ(platform::pagePixel(0, 10, 10), 0);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(SpriteFiles, FailuresGiveTheirMessagesToShowMessageOrAbort) {
    // Here the eleventh byte is a carriage return where the line feed should be, so the comparison
    // fails although enough bytes were read.
    write("crlf.spr", spriteFile({record(1, 1)}, "<<SPRITE>>\r\n"));
    write("other.spr", spriteFile({record(1, 1)}, "<<SPRITZ>>\n"));
    write("cut.spr", [] {
        Bytes b = spriteFile({record(2, 2)});
        // Two bytes by two bands need 32 bitmap bytes; dropping the last leaves 31 and makes the
        // read fall short.
        b.resize(b.size() - 1);
        return b;
    }());
    // Three bytes are fewer than the 11 of the identification line, so the short read itself is
    // refused.
    write("tiny.spr", Bytes{'<', '<', 'S'});
    struct Case {
        const char* file;
        const char* message;
    } cases[] = {
        {"missing.spr", "Sprite file <missing.spr> not found."},
        {"crlf.spr", "Invalid sprite file ID."},
        {"other.spr", "Invalid sprite file ID."},
        {"tiny.spr", "Invalid sprite file ID."},
        {"cut.spr", "Sprite file <cut.spr> is damaged."},
    };
    for (const auto& c : cases) {
        messages.clear();
        Sprite sprite;
        EXPECT_FALSE(loadSprite(sprite, c.file, 0, false));
        ASSERT_EQ(messages.size(), 1u) << c.file;
        EXPECT_EQ(messages[0], c.message);
        EXPECT_TRUE(sprite.isEmpty());
        try {
            // The same failure with fatal set must bring the same text through the abort hook. The
            // line after this one is reached only when the hook was not called.
            loadSprite(sprite, c.file, 0, true);
            ADD_FAILURE() << c.file << " did not abort";
        } catch (const AbortCalled& abort) {
            EXPECT_EQ(abort.text, c.message);
        }
    }
}

TEST_F(SpriteFiles, ReadNextReplacesThePictureAndAnEndMarkerLeavesItAlone) {
    write("seq.spr", spriteFile({record(1, 1, 7), record(3, 1, 50), kEndMarker}));
    platform::DosFile file;
    ASSERT_TRUE(file.open("seq.spr", platform::DosFile::Mode::Read));
    ASSERT_TRUE(readSpriteFileId(file));
    Sprite sprite;
    sprite.dx = 2;
    sprite.dy = -3;
    EXPECT_EQ(readNextSprite(sprite, file), SpriteRead::Loaded);
    EXPECT_EQ(sprite.bits[0], 7);
    // The second record is wider than the first, so a stale size would show up as well as stale
    // bits.
    EXPECT_EQ(readNextSprite(sprite, file), SpriteRead::Loaded);
    EXPECT_EQ(sprite.widthBytes, 3);
    EXPECT_EQ(sprite.bits[0], 50);
    // The marker's two bytes are consumed, which is why the next read below meets the end of the
    // file.
    EXPECT_EQ(readNextSprite(sprite, file), SpriteRead::EndMarker);
    EXPECT_EQ(sprite.widthBytes, 3);
    // Last byte of the 3 by 1 picture: 50 + 23 = 73, so the marker left the whole bitmap in place.
    EXPECT_EQ(sprite.bits[23], 73);
    EXPECT_EQ(sprite.dx, 2);
    EXPECT_EQ(sprite.dy, -3);
    EXPECT_EQ(readNextSprite(sprite, file), SpriteRead::EndOfFile);
    EXPECT_EQ(sprite.widthBytes, 3);
}

TEST_F(SpriteFiles, CopiesOwnTheirBitmapAndOffsets) {
    write("one.spr", spriteFile({record(1, 1, 0x80)}));
    Sprite original;
    ASSERT_TRUE(loadSprite(original, "one.spr", 0, false));
    original.dy = -24;
    Sprite copy = original;
    ASSERT_NE(copy.bits, original.bits);
    // Changing the original must not show in the copy, as it would if both used one block.
    original.bits[0] = 0;
    EXPECT_EQ(copy.bits[0], 0x80);
    EXPECT_EQ(copy.dy, -24);
    Sprite assigned;
    assigned = copy;
    // With the copy freed, the assigned sprite can still be read only if it has its own block; its
    // last byte is 0x80 + 7 = 0x87.
    copy.clear();
    EXPECT_EQ(assigned.bits[7], 0x87);
}

// A sprite whose rows are given as text, for drawing tests.
Sprite pictureOf(const std::vector<std::string>& rows, int widthBytes) {
    Sprite sprite;
    sprite.widthBytes = static_cast<int16_t>(widthBytes);
    // Rounds up to whole bands: 5 or 8 rows give 1 band, 9 rows give 2. Rows not given stay blank.
    sprite.heightBands = static_cast<int16_t>((rows.size() + 7) / 8);
    Bytes bitmap(static_cast<std::size_t>(widthBytes) * sprite.heightBands * 8, 0);
    // A '#' in column 9 sets mask 0x80 >> 1 = 0x40 in byte 1 of its row.
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] == '#') bitmap[y * widthBytes + x / 8] |= 0x80 >> (x % 8);
    // Copy through a real sprite so that the bitmap is owned like a loaded one.
    Sprite view;
    view.widthBytes = sprite.widthBytes;
    view.heightBands = sprite.heightBands;
    // Only borrowed from the vector; the assignment below makes the far-memory copy that the
    // result owns.
    view.bits = bitmap.data();
    sprite = view;
    // Must be null before view is destroyed, or its destructor would hand the vector's memory to
    // farFree.
    view.bits = nullptr;
    return sprite;
}

TEST_F(SpriteFiles, DrawSetsInkPixelsAtTheOffsetPositionAndLeavesPaperAlone) {
    platform::setFillStyle(platform::SOLID_FILL, 6);
    // A background of 6 differs from both the ink and a blank page, so paper pixels that were
    // overwritten would be noticed.
    platform::bar(0, 0, 639, 349);
    Sprite sprite = pictureOf({"#........#", ".#", "", "", "", "", "", "#"}, 2);
    sprite.dx = 3;
    sprite.dy = -24;
    drawSprite(sprite, 100, 100, 12, kSpriteSet);
    // Top-left pixel at (103, 76): bit 7 of the first byte is the leftmost pixel.
    EXPECT_EQ(platform::pagePixel(0, 103, 76), 12);
    // Column 9 lies in the second byte of the row: 100 + 3 + 9 = 112.
    EXPECT_EQ(platform::pagePixel(0, 112, 76), 12);
    EXPECT_EQ(platform::pagePixel(0, 104, 77), 12);
    // The last row of the band: 100 - 24 + 7 = 83.
    EXPECT_EQ(platform::pagePixel(0, 103, 83), 12);
    int inked = 0;
    for (int y = 70; y < 90; ++y)
        for (int x = 95; x < 125; ++x) inked += platform::pagePixel(0, x, y) == 12;
    // The counted area encloses the whole picture, columns 103 to 118 and rows 76 to 83, so stray
    // ink would raise the count above the four '#' marks.
    EXPECT_EQ(inked, 4);
    EXPECT_EQ(platform::pagePixel(0, 104, 76), 6);
}

TEST_F(SpriteFiles, ExclusiveOrDrawnTwiceRestoresTheScreenAndClipsAtTheViewport) {
    // Neighbouring pixels get different colours, so a result drawn from the wrong place is
    // unlikely to match.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) platform::putPixel(x, y, (x * 7 + y * 3) % 16);
    std::vector<int> before;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) before.push_back(platform::pagePixel(0, x, y));
    Sprite sprite = pictureOf({"########", "#.#.#.#.", "..####..", "#......#", "##.##.##"}, 1);
    // The picture covers columns 16 to 23, so 21 to 23 fall outside this viewport.
    platform::setViewport(0, 0, 20, 20, true);
    drawSprite(sprite, 16, 2, 9, kSpriteXor);  // partly beyond the viewport's right edge
    // The pixel was 118 % 16 = 6, and 6 ^ 9 = 15.
    EXPECT_EQ(platform::pagePixel(0, 16, 2), (16 * 7 + 2 * 3) % 16 ^ 9);
    // The saved pixels are stored row by row, 40 to a row, so this is column 21 of row 2.
    EXPECT_EQ(platform::pagePixel(0, 21, 2), before[2 * 40 + 21]) << "clipped";
    drawSprite(sprite, 16, 2, 9, kSpriteXor);
    std::vector<int> after;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) after.push_back(platform::pagePixel(0, x, y));
    EXPECT_EQ(after, before);
}

}  // namespace sprite_test
