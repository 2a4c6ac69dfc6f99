/*
 * Draws the previews of a key and of a time signature, both on the same white field with a staff
 * and clef. The field is painted first and wipes what was there, then the names and signs or the
 * digits go on top. Positions are relative to the picture's corner, with the top staff line as the
 * reference for everything on the staff.
 */
#include "edit/signature_pictures.h"

#include <cstdio>
#include <cstring>

#include "edit/score_elements.h"
#include "platform/surface.h"
#include "ui/colours.h"
#include "ui/graphics.h"
#include "views/notation.h"
#include "views/notation_sprites.h"

namespace {

constexpr int kTrebleClefOnStaff = 65;
// The score's treble staff has its top line at 48: the signs' and digits' places are given
// for that line.
constexpr int kScoreTopLine = 48;

// White field, five lines from topLine down and the clef; the right edge is x2.
void drawStaffField(int x, int y, int x2, int y2, int topLine) {
    platform::setFillStyle(platform::SOLID_FILL, colour::kWhite);
    platform::bar(x, y, x2, y2);
    platform::setColour(colour::kBlack);
    platform::rectangle(x, y, x2, y2);
    platform::setColour(notationColours.staffLines);
    // Lines stand 8 pixels apart, so the staff spans 32 pixels, from topLine to topLine + 32.
    for (int i = 0; i < 5; ++i) platform::line(x + 4, topLine + 8 * i, x2 - 4, topLine + 8 * i);
    notation::drawControlSymbol(kTrebleClefOnStaff, x + 6, topLine - 12, notationColours.ink);
}

}  // namespace

void drawKeyPicture(int x, int y, int key) {
    const int topLine = y + 48;
    drawStaffField(x, y, x + 119, y + 95, topLine);
    const KeyNames& names = keyNames(key);
    // Centres the name in the 120-pixel field at 8 pixels a character: a name of five characters
    // starts at x + 40.
    drawText(x + 60 - 4 * static_cast<int>(std::strlen(names.firstLine)), y + 6, names.firstLine,
             colour::kBlack, colour::kWhite, false);
    drawText(x + 60 - 4 * static_cast<int>(std::strlen(names.secondLine)), y + 18, names.secondLine,
             colour::kBlack, colour::kWhite, false);
    const int n = keySignCount(key);
    const bool flats = key > 7;
    const int record = flats ? notation::kFlatRecord : notation::kSharpRecord;
    // Signs are numbered from 1 and stand 8 pixels apart, the first at x + 30 and a seventh at x +
    // 78.
    for (int i = 1; i <= n; ++i) {
        const SignPlace place = keySignPlace(flats, i);
        notation::drawSymbol(record, place.onLine, x + 30 + 8 * (i - 1),
                             place.y + topLine - kScoreTopLine, notationColours.ink);
    }
}

void drawTimePicture(int x, int y, int numerator, int denominator) {
    const int topLine = y + 16;
    drawStaffField(x, y, x + 79, y + 63, topLine);
    const int left = x + 36;
    // One digit stands midway between the places of two: 4 is drawn at x + 44, 12 as a 1 at x + 36
    // and a 2 at x + 52. A value outside 0 to 99 has no such digits and is written as plain text
    // at textTop.
    auto number = [&](int value, int top, int textTop) {
        if (value >= 0 && value < 10) {
            notation::drawSymbol(notation::kDigitZeroRecord + value, false, left + 8, top,
                                 notationColours.staffLines);
        } else if (value >= 10 && value < 100) {
            notation::drawSymbol(notation::kDigitZeroRecord + value / 10, false, left, top,
                                 notationColours.staffLines);
            notation::drawSymbol(notation::kDigitZeroRecord + value % 10, false, left + 16, top,
                                 notationColours.staffLines);
        } else {
            char text[8];
            std::snprintf(text, sizeof text, "%d", value);
            drawText(left, textTop, text, notationColours.staffLines, colour::kWhite, false);
        }
    };
    // Each number fills half of the staff, 16 pixels, so the second one starts on the middle line.
    number(numerator, topLine, topLine + 8);
    number(denominator, topLine + 16, topLine + 16);
}
