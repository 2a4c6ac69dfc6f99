// Proof sheets of the delivered pictures: every record of the three sprite files enlarged and
// numbered, the notation drawn at 1:1 on a staff with the offsets the program uses, and the
// start-up screen with the logo. Usage: sprite_proof_sheets SHARE-FOLDER PROOF-FOLDER
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "piano3d/bmp_picture.h"
#include "platform/display.h"
#include "platform/surface.h"
#include "ui/sprite.h"
#include "ui/sprite_sets.h"

namespace {

// Set once by main before the first sheet is drawn; snapshot() puts it, with a slash, before each
// picture's name.
std::string proofFolder;

// A picture that cannot be written is reported on stderr and the run goes on with the next sheet.
void snapshot(const char* name) {
    const std::string path = proofFolder + "/" + name;
    if (!platform::writeSnapshot(path.c_str()))
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
}

// Resets the viewport before filling, so the bar's coordinates count from the screen's own corner.
// Both corners are included: 639 and 349 are the last column and row of a 640 x 350 screen.
void clearTo(int colour) {
    platform::setViewport(0, 0, 639, 349, true);
    platform::setFillStyle(platform::SOLID_FILL, colour);
    platform::bar(0, 0, 639, 349);
}

void label(int x, int y, const std::string& text, int colour) {
    platform::setColour(colour);
    platform::outTextXY(x, y, text.c_str());
}

// The sprite's box in light grey, its ink in black, `scale` screen pixels a sprite pixel.
void drawEnlarged(const Sprite& sprite, int x, int y, int scale) {
    platform::setFillStyle(platform::SOLID_FILL, 7);
    // The bar includes its far corner, hence the -1: a sprite 8 pixels wide at scale 3 from x = 4
    // fills columns 4 to 27.
    platform::bar(x, y, x + sprite.pixelWidth() * scale - 1, y + sprite.pixelHeight() * scale - 1);
    platform::setFillStyle(platform::SOLID_FILL, 0);
    // Rows start at multiples of widthBytes and hold eight pixels a byte, leftmost in the highest
    // bit. Column 10 is tested in byte 1 of its row with mask 0x80 >> 2, or 0x20.
    for (int r = 0; r < sprite.pixelHeight(); ++r)
        for (int c = 0; c < sprite.pixelWidth(); ++c)
            if (sprite.bits[r * sprite.widthBytes + c / 8] & (0x80 >> (c % 8)))
                platform::bar(x + c * scale, y + r * scale, x + c * scale + scale - 1,
                              y + r * scale + scale - 1);
}

// One set of sprites to lay out. The pointers are borrowed, so the sprites must outlive
// drawSheets(). The file name needs a four-character ending such as ".png", because page numbers
// are inserted before the last four characters.
struct Sheet {
    const char* title;
    const char* file;
    int scale;
    int firstNumber;
    std::vector<const Sprite*> sprites;
};

// Lays the sprites out in rows, as many sheets as they need.
void drawSheets(const Sheet& sheet) {
    // Counts across all pages, so each new sheet carries on with the sprite that did not fit on
    // the one before.
    std::size_t next = 0;
    int page = 1;
    while (next < sheet.sprites.size()) {
        clearTo(15);
        label(4, 2, std::string(sheet.title) + (page > 1 ? " (continued)" : ""), 1);
        int x = 4, y = 16, rowHeight = 0;
        while (next < sheet.sprites.size()) {
            const Sprite& s = *sheet.sprites[next];
            // A narrow sprite still gets a cell 24 pixels wide, which leaves room for the number
            // above it.
            const int w = std::max(s.pixelWidth() * sheet.scale, 24);
            // The number takes the 9 pixels above the sprite, and one more is left below it.
            const int h = s.pixelHeight() * sheet.scale + 10;
            // A new row starts below the tallest cell of the row just ended: from y = 16 with a
            // tallest cell of 58, the next row is at 78.
            if (x + w > 636) {
                x = 4;
                y += rowHeight + 4;
                rowHeight = 0;
            }
            // Leaves without advancing next, so this sprite opens the following sheet. The layout
            // relies on a cell being at most 332 high, the room between y = 16 and 348.
            if (y + h > 348) break;
            label(x, y, std::to_string(sheet.firstNumber + static_cast<int>(next)), 4);
            // An empty sprite keeps its number and its place, so the numbering stays in step with
            // the records.
            if (!s.isEmpty()) drawEnlarged(s, x, y + 9, sheet.scale);
            x += w + 6;
            rowHeight = std::max(rowHeight, h);
            ++next;
        }
        std::string name = sheet.file;
        // The first page keeps the plain name; page 2 of songctrl.png becomes songctrl-2.png.
        if (page > 1) name.insert(name.size() - 4, "-" + std::to_string(page));
        snapshot(name.c_str());
        ++page;
    }
}

// Notes on a grand staff at 1:1, drawn as the score draws them.
void drawStaffSheet() {
    clearTo(15);
    label(4, 2, "notation.spr at 1:1 with the program's offsets (rows of 8 pixels)", 1);
    // Row r lies at y = top + 8 * r. The staff lines below therefore fall on rows 6 to 10 (y 68 to
    // 100) and rows 18 to 22 (y 164 to 196).
    const int top = 20;
    platform::setColour(0);
    for (int staff = 0; staff < 2; ++staff)
        for (int i = 0; i < 5; ++i)
            platform::line(0, top + 48 + 8 * i + 96 * staff, 639, top + 48 + 8 * i + 96 * staff);
    // Draws one note with its ledger lines. Rows below 14 belong to the upper staff, the others to
    // the lower one, and onLine picks the sprite for a note on a line or in a space.
    auto note = [&](int record, int column, int row, bool onLine) {
        const int staffTop = row < 14 ? 6 : 18;
        platform::setColour(0);
        // Above the staff, a note in a space gets no line on its own row: on the upper staff, row
        // 5 needs one line when onLine is true and none otherwise.
        if (row < staffTop)
            for (int i = row; i < staffTop; ++i)
                if (!(i == row && !onLine))
                    platform::line(8 * column - 2, top + 8 * i, 8 * column + 12, top + 8 * i);
        // Below the staff the note's own row gets a line in both cases, so row 11 has one whether
        // the note is on it or in the space beneath.
        if (row > staffTop + 4)
            for (int i = staffTop + 5; i <= row; ++i)
                platform::line(8 * column - 2, top + 8 * i, 8 * column + 12, top + 8 * i);
        drawSprite(notationSprite(record, onLine), 8 * column, top + 8 * row, 0, kSpriteSet);
    };
    int c = 1;
    // A scale in quarters up and down, then half and whole notes, heads without stems.
    for (int record : {NotationRecord::kQuarterNoteUp, NotationRecord::kQuarterNoteDown,
                       NotationRecord::kHalfNoteUp, NotationRecord::kWholeNote}) {
        // Nine notes two columns apart, plus one spare column, take 19 columns a record; the four
        // records use columns 1 to 76 of the 80.
        for (int step = 0; step < 9; ++step) {
            const int row = 11 - step / 2;
            note(record, c, row, step % 2 == 0);
            c += 2;
        }
        c += 1;
    }
    // Second staff: flags, accidentals, dots, rests, time signature, bar lines.
    c = 1;
    for (int record :
         {NotationRecord::kEighthNoteUp, NotationRecord::kEighthNoteDown,
          NotationRecord::kSixteenthNoteUp, NotationRecord::kSixteenthNoteDown,
          NotationRecord::kThirtySecondNoteUp, NotationRecord::kThirtySecondNoteDown}) {
        note(record, c, 19, true);
        note(record, c + 2, 20, false);
        c += 5;
    }
    for (int sign :
         {NotationRecord::kSharpSign, NotationRecord::kFlatSign, NotationRecord::kNaturalSign}) {
        // The sign stands one column left of its note and shares its row and onLine value, so the
        // two line up in height.
        drawSprite(notationSprite(sign, true), 8 * c, top + 8 * 19, 0, kSpriteSet);
        note(NotationRecord::kQuarterNoteUp, c + 1, 19, true);
        drawSprite(notationSprite(sign, false), 8 * (c + 3), top + 8 * 20, 0, kSpriteSet);
        note(NotationRecord::kQuarterNoteUp, c + 4, 20, false);
        c += 6;
    }
    note(NotationRecord::kQuarterNoteUp, c, 19, true);
    drawSprite(notationSprite(NotationRecord::kAugmentationDot, true), 8 * c, top + 8 * 19, 0,
               kSpriteSet);
    note(NotationRecord::kHalfNoteDown, c + 3, 20, false);
    drawSprite(notationSprite(NotationRecord::kAugmentationDot, false), 8 * (c + 3), top + 8 * 20,
               0, kSpriteSet);
    c += 6;
    // Third staff: time signatures, rests, repeat bars and the key signatures.
    const int third = top + 200;
    platform::setColour(0);
    for (int i = 0; i < 5; ++i) platform::line(0, third + 48 + 8 * i, 639, third + 48 + 8 * i);
    c = 1;
    const int digits[][2] = {{3, 4}, {6, 8}, {2, 2}};
    for (const auto& d : digits) {
        // Digits are found by adding to kTimeDigit0, so their records must follow one another. The
        // upper digit starts at the top line and the lower one 16 pixels down, at the middle line.
        drawSprite(notationSprite(NotationRecord::kTimeDigit0 + d[0], false), 8 * c, third + 48, 0,
                   kSpriteSet);
        drawSprite(notationSprite(NotationRecord::kTimeDigit0 + d[1], false), 8 * c, third + 64, 0,
                   kSpriteSet);
        c += 3;
    }
    // Steps through the record numbers, so the rests must stay consecutive from whole to
    // thirty-second.
    for (int rest = NotationRecord::kWholeRest; rest <= NotationRecord::kThirtySecondRest; ++rest) {
        drawSprite(notationSprite(rest, false), 8 * c, third + 48, 0, kSpriteSet);
        c += 3;
    }
    const int a = 8 * (c + 1);
    platform::setColour(0);
    // Three neighbouring lines form the thick bar and the single one the thin bar. Here the thick
    // bar comes first; at b the order is reversed.
    for (int x : {a + 4, a + 5, a + 6, a + 8}) platform::line(x, third + 48, x, third + 80);
    for (int y : {57, 65})
        drawSprite(notationSprite(NotationRecord::kAugmentationDot, false), a - 2, third + y, 0,
                   kSpriteSet);
    const int b = a + 40;
    for (int x : {b + 5, b + 9, b + 10, b + 11}) platform::line(x, third + 48, x, third + 80);
    for (int y : {57, 65})
        drawSprite(notationSprite(NotationRecord::kAugmentationDot, false), b - 12, third + y, 0,
                   kSpriteSet);
    // The second bar ends at 8 * c + 59, so twelve columns clear both.
    c += 12;
    // Seven sharps, then seven flats, at their places.
    const int sharpY[] = {48, 56, 40, 56, 64, 48, 64};
    const bool sharpLine[] = {true, false, false, true, false, false, true};
    const int flatY[] = {64, 48, 64, 56, 72, 56, 72};
    const bool flatLine[] = {true, false, false, true, true, false, false};
    // The flats start nine columns after the sharps: seven signs and two free columns.
    for (int i = 0; i < 7; ++i) {
        drawSprite(notationSprite(NotationRecord::kSharpSign, sharpLine[i]), 8 * (c + i),
                   third + sharpY[i], 0, kSpriteSet);
        drawSprite(notationSprite(NotationRecord::kFlatSign, flatLine[i]), 8 * (c + 9 + i),
                   third + flatY[i], 0, kSpriteSet);
    }
    snapshot("notation-staff.png");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sprite_proof_sheets SHARE-FOLDER PROOF-FOLDER\n");
        return 2;
    }
    proofFolder = argv[2];
    // The sprite files are opened by bare name, so this must come before any of them is loaded.
    if (chdir(argv[1]) != 0) {
        std::fprintf(stderr, "cannot enter %s\n", argv[1]);
        return 1;
    }
    if (platform::graphInit() != platform::grOk) {
        std::fprintf(stderr, "no graphics surface\n");
        return 1;
    }
    // Must precede the sheets, which keep addresses of the shared sprites; those are released only
    // after the last snapshot.
    loadSongControlSprites();

    Sheet notation{"notation.spr, records 1 to 34, 3 x enlarged", "notation.png", 3, 1, {}};
    for (int r = 1; r <= kNotationRecords; ++r)
        notation.sprites.push_back(&notationSprite(r, false));
    drawSheets(notation);

    Sheet songctrl{"songctrl.spr, records 1 to 65, 3 x enlarged", "songctrl.png", 3, 1, {}};
    for (int r = 1; r <= kSongControlRecords; ++r)
        songctrl.sprites.push_back(&songControlSprite(r));
    drawSheets(songctrl);

    // Sized in full at the start, because the sheet keeps pointers to the elements and growing the
    // vector could move them.
    std::vector<Sprite> icons(27);
    Sheet iconctrl{"iconctrl.spr, numbers 0 to 26, 2 x enlarged", "iconctrl.png", 2, 0, {}};
    for (int n = 0; n < 27; ++n) {
        loadSprite(icons[n], "iconctrl.spr", n, true);
        iconctrl.sprites.push_back(&icons[n]);
    }
    drawSheets(iconctrl);

    drawStaffSheet();

    showLogo();
    snapshot("startup-logo.png");
    freeSpriteSets();
    platform::graphClose();
    return 0;
}
