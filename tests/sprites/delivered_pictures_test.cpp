// The delivered sprite files and logo: the fixed sets load with their offsets, the pictures
// fit the places the program draws them in, note heads sit on lines and in spaces, signs read
// at 1:1, and the start-up screen shows the logo.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/hooks.h"
#include "piano3d/bmp_picture.h"
#include "platform/surface.h"
#include "tests/support/scratch_folder.h"
#include "ui/sprite.h"
#include "ui/sprite_sets.h"

namespace delivered_pictures_test {

namespace fs = std::filesystem;

struct AbortCalled {
    std::string text;
};
void throwAbort(const char* text) {
    throw AbortCalled{text};
}

// Ink extent of a sprite, in its own pixels.
struct Extent {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};
bool ink(const Sprite& s, int x, int y) {
    return (s.bits[y * s.widthBytes + x / 8] & (0x80 >> (x % 8))) != 0;
}
Extent extentOf(const Sprite& s) {
    Extent e;
    for (int y = 0; y < s.pixelHeight(); ++y)
        for (int x = 0; x < s.pixelWidth(); ++x)
            if (ink(s, x, y)) {
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
                e.top = std::min(e.top, y);
                e.bottom = std::max(e.bottom, y);
            }
    return e;
}
// Rows of a note head: the seven rows holding the most ink (stems and flags are thinner).
std::pair<int, int> headRows(const Sprite& s) {
    std::vector<int> counts(static_cast<std::size_t>(s.pixelHeight()), 0);
    for (int y = 0; y < s.pixelHeight(); ++y)
        for (int x = 0; x < s.pixelWidth(); ++x) counts[y] += ink(s, x, y) ? 1 : 0;
    int best = -1, bestInk = 0;
    for (int y = 0; y + 7 <= s.pixelHeight(); ++y) {
        int sum = 0;
        for (int k = 0; k < 7; ++k) sum += counts[y + k];
        if (sum > bestInk) bestInk = sum, best = y;
    }
    return {best, best + 6};
}

// The delivered files are copied into a fresh current folder.
class DeliveredPictures : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* share = KORVA_DELIVERED_FILES;
        scratch_.emplace("pictures");
        ASSERT_TRUE(scratch_->ok());
        folder_ = scratch_->path();
        for (const char* name : {"notation.spr", "songctrl.spr", "iconctrl.spr", "logo.bmp"})
            fs::copy_file(fs::path(share) / name, fs::path(folder_) / name);
        savedHooks_ = programHooks;
        programHooks.abortProgram = throwAbort;
        ASSERT_EQ(platform::graphInit(), platform::grOk);
    }
    void TearDown() override {
        freeSpriteSets();
        platform::graphClose();
        programHooks = savedHooks_;
        scratch_.reset();
    }
    std::string abortText(void (*load)()) {
        try {
            load();
        } catch (const AbortCalled& abort) {
            return abort.text;
        }
        return "(no abort)";
    }
    std::string folder_;

  private:
    std::optional<ScratchFolder> scratch_;
    ProgramHooks savedHooks_{};
};

TEST_F(DeliveredPictures, FixedSetsLoadEveryRecordWithItsOffsets) {
    loadSongControlSprites();
    struct Case {
        int record;
        int spaceDy;
        int lineDy;  // 99: no on-line copy
    } notation[] = {{1, 0, -3},    {2, -24, -28}, {3, 0, -3},    {4, -24, -28}, {5, 0, -3},
                    {6, -24, -28}, {7, 0, -3},    {8, -24, -28}, {9, 0, -3},    {10, -24, -28},
                    {11, 0, -3},   {12, 0, -3},   {13, 0, -3},   {14, -1, -6},  {15, 0, 99},
                    {16, 8, 99},   {17, 9, 99},   {18, 0, 99},   {21, 0, 99},   {22, -8, -11},
                    {23, -8, -11}, {24, -8, -11}, {25, 0, 99},   {34, 0, 99}};
    for (const auto& c : notation) {
        const Sprite& space = notationSprite(c.record, false);
        const Sprite& line = notationSprite(c.record, true);
        EXPECT_FALSE(space.isEmpty()) << c.record;
        EXPECT_EQ(space.dx, 0);
        EXPECT_EQ(space.dy, c.spaceDy) << c.record;
        EXPECT_EQ(notationHasLineVariant(c.record), c.lineDy != 99) << c.record;
        if (c.lineDy == 99) {
            EXPECT_EQ(&line, &space) << c.record;
        } else {
            EXPECT_NE(line.bits, space.bits) << "the copy owns its bitmap";
            EXPECT_EQ(line.dy, c.lineDy) << c.record;
        }
    }
    for (int record = 1; record <= kSongControlRecords; ++record) {
        const Sprite& s = songControlSprite(record);
        EXPECT_FALSE(s.isEmpty()) << record;
        const int dy = record == 2 ? -8 : (record == 3 || record == 65) ? -12 : 0;
        EXPECT_EQ(s.dy, dy) << record;
    }
    EXPECT_TRUE(songControlSprite(66).isEmpty());
}

TEST_F(DeliveredPictures, FixedSetFailuresEndTheProgramWithTheirMessages) {
    fs::remove(fs::path(folder_) / "songctrl.spr");
    EXPECT_EQ(abortText(loadSongControlSprites), "Song sprite file not found. Program aborted.");
    std::ofstream(fs::path(folder_) / "songctrl.spr", std::ios::binary) << "<<SPRITE>>\r\n";
    EXPECT_EQ(abortText(loadSongControlSprites), "Invalid sprite file ID.");
    fs::remove(fs::path(folder_) / "notation.spr");
    EXPECT_EQ(abortText(loadNotationSprites), "Notation sprite file not found. Program aborted.");
    EXPECT_EQ(abortText(loadSongControlSprites),
              "Notation sprite file not found. Program aborted.");
}

TEST_F(DeliveredPictures, NoteHeadsSitOnLinesAndInSpaces) {
    loadNotationSprites();
    // Drawn at row r (y = 8r): a head in the space below line r is centred on 8r + 4, a head
    // on the line on 8r; the stem-up pictures share one exact geometry, the others may be a
    // pixel off on one of the two.
    for (int record = NotationRecord::kWholeNote; record <= NotationRecord::kFilledNoteHead;
         ++record) {
        for (bool onLine : {false, true}) {
            const Sprite& s = notationSprite(record, onLine);
            const auto [first, last] = headRows(s);
            ASSERT_GE(first, 0) << record;
            // The head fills its rows: no blank row at either end of the window.
            EXPECT_TRUE(ink(s, 4, first) || ink(s, 5, first) || ink(s, 6, first)) << record;
            EXPECT_TRUE(ink(s, 4, last) || ink(s, 5, last) || ink(s, 3, last)) << record;
            const double centre = (first + last) / 2.0 + s.dy;
            const double wanted = onLine ? 0.0 : 4.0;
            EXPECT_LE(std::abs(centre - wanted), 1.0) << record << (onLine ? " line" : " space");
        }
    }
    // Stems up run in column 9 from row 0, the stem top the beams start from, to the head.
    for (int record : {NotationRecord::kHalfNoteUp, NotationRecord::kQuarterNoteUp,
                       NotationRecord::kEighthNoteUp, NotationRecord::kSixteenthNoteUp,
                       NotationRecord::kThirtySecondNoteUp}) {
        const Sprite& s = notationSprite(record, false);
        for (int y = 0; y <= 26; ++y) EXPECT_TRUE(ink(s, 9, y)) << record << " row " << y;
        EXPECT_EQ(headRows(s).second, 31) << record;
    }
}

TEST_F(DeliveredPictures, SignsDotsAndDigitsFitTheirPlaces) {
    loadNotationSprites();
    // Accidentals stand in one 8-pixel column and are centred on their note's place.
    for (int record : {NotationRecord::kSharpSign, NotationRecord::kNaturalSign}) {
        const Extent e = extentOf(notationSprite(record, false));
        EXPECT_LE(e.right, 7) << record;
        EXPECT_LE(std::abs((e.top + e.bottom) / 2.0 - 8 - 4), 1.0) << record;
    }
    // The dot clears the head and, drawn 2 pixels left of a repeat bar's left edge, the thin
    // line at +8; drawn 12 pixels left, it ends before the thin line at +5.
    const Extent dot = extentOf(notationSprite(NotationRecord::kAugmentationDot, false));
    EXPECT_GE(dot.left, 11);
    EXPECT_LE(dot.right, 15);
    // A dot at y 57 lies in the space between the lines at 56 and 64.
    EXPECT_GT(57 - 1 + dot.top, 56);
    EXPECT_LT(57 - 1 + dot.bottom, 64);
    // Time signature digits fill two spaces each, between the staff lines at 0 and 16.
    for (int d = 0; d < 10; ++d) {
        const Extent e = extentOf(notationSprite(NotationRecord::kTimeDigit0 + d, false));
        EXPECT_GE(e.top, 0) << d;
        EXPECT_LE(e.bottom, 15) << d;
        EXPECT_GE(e.bottom - e.top, 12) << d;
        EXPECT_LE(e.right, 15) << d << ": two-digit numbers stand 16 pixels apart";
    }
}

TEST_F(DeliveredPictures, NeighbouringSharpsStandApartAndTheFourIsOpen) {
    loadNotationSprites();
    // Two sharps one column apart, as in a key signature (F on a line, C a space lower):
    // some pixel column between them stays blank over their whole height.
    platform::setActivePage(0);
    platform::clearPage();
    drawSprite(notationSprite(NotationRecord::kSharpSign, true), 100, 56, 15, 0);
    drawSprite(notationSprite(NotationRecord::kSharpSign, false), 108, 64, 15, 0);
    auto blankColumn = [](int x) {
        for (int y = 30; y <= 90; ++y)
            if (platform::pagePixel(0, x, y) != 0) return false;
        return true;
    };
    int first = -1, last = -1;
    for (int x = 92; x <= 124; ++x) {
        if (blankColumn(x)) continue;
        if (first < 0) first = x;
        last = x;
    }
    bool gap = false;
    for (int x = first + 1; x < last; ++x) gap = gap || blankColumn(x);
    EXPECT_TRUE(gap) << "the sharps touch";
    // A sharp has two thin verticals: two single pixel columns with long runs of ink.
    const Sprite& sharp = notationSprite(NotationRecord::kSharpSign, false);
    std::vector<int> verticals;
    for (int x = 0; x < sharp.pixelWidth(); ++x) {
        int run = 0, longest = 0;
        for (int y = 0; y < sharp.pixelHeight(); ++y) {
            run = ink(sharp, x, y) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest >= 8) verticals.push_back(x);
    }
    ASSERT_EQ(verticals.size(), 2u);
    EXPECT_GT(verticals[1] - verticals[0], 1);

    // The time signature's 4 has an open triangle: paper that the outside cannot reach.
    const Sprite& four = notationSprite(NotationRecord::kTimeDigit0 + 4, false);
    const int w = four.pixelWidth(), h = four.pixelHeight();
    std::vector<char> outside(static_cast<std::size_t>(w * h), 0);
    std::vector<std::pair<int, int>> todo;
    for (int x = 0; x < w; ++x) todo.insert(todo.end(), {{x, 0}, {x, h - 1}});
    for (int y = 0; y < h; ++y) todo.insert(todo.end(), {{0, y}, {w - 1, y}});
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        if (x < 0 || y < 0 || x >= w || y >= h || outside[y * w + x] || ink(four, x, y)) continue;
        outside[y * w + x] = 1;
        todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    int enclosed = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) enclosed += !outside[y * w + x] && !ink(four, x, y);
    EXPECT_GE(enclosed, 8);
}

TEST_F(DeliveredPictures, IconsFitTheirButtons) {
    struct Case {
        int first, last, width, height;
    } buttons[] = {
        {0, 16, 28, 24},   // note and rest tool bars
        {17, 18, 28, 57},  // clef buttons
        {19, 20, 51, 21},  // view buttons
        {21, 21, 57, 22},  // tutor chord button
        {22, 24, 26, 26},  // cut, copy, paste
        {25, 26, 28, 24},  // dot and plain
    };
    for (const auto& b : buttons) {
        for (int n = b.first; n <= b.last; ++n) {
            Sprite icon;
            ASSERT_TRUE(loadSprite(icon, "iconctrl.spr", n, true)) << n;
            const Extent e = extentOf(icon);
            // Clear of the button's two-pixel bevel on every side.
            EXPECT_GE(e.left, 2) << n;
            EXPECT_GE(e.top, 2) << n;
            EXPECT_LE(e.right, b.width - 3) << n;
            EXPECT_LE(e.bottom, b.height - 3) << n;
        }
    }
    Sprite past;
    EXPECT_FALSE(loadSprite(past, "iconctrl.spr", 27, true));
    EXPECT_TRUE(past.isEmpty());
}

TEST_F(DeliveredPictures, StartUpShowsEveryPieceOfTheLogo) {
    platform::DosFile file;
    ASSERT_TRUE(file.open("logo.bmp", platform::DosFile::Mode::Read));
    BmpPicture picture;
    ASSERT_EQ(readBmp(picture, file), 1);
    EXPECT_GE(picture.pixelWidth, 295);
    EXPECT_GE(picture.pixelHeight, 135);
    ASSERT_TRUE(showLogo());
    // Every piece shows something besides the panel's grey.
    const int pieces[][4] = {{186, 34, 240, 92},   {242, 73, 406, 91},   {253, 189, 362, 205},
                             {186, 230, 420, 262}, {181, 121, 458, 183}, {445, 111, 459, 119}};
    for (const auto& p : pieces) {
        int drawn = 0;
        for (int y = p[1]; y <= p[3]; ++y)
            for (int x = p[0]; x <= p[2]; ++x) drawn += platform::pagePixel(0, x, y) != 7;
        EXPECT_GT(drawn, 20) << p[0] << "," << p[1];
    }
}

}  // namespace delivered_pictures_test
