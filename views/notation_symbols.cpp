// The single symbols of the score: notes with ledger lines and octave dashes, accidentals,
// rests, key and time signatures, naturals, bar lines, and the layout markers.
#include <cstdio>

#include "platform/surface.h"
#include "views/notation.h"
#include "views/notation_sprites.h"
#include "views/screen_layout.h"

// Draws the single symbols of the score from sprites and lines, on a grid of 8 pixels per column
// and row. Codes for durations, accidentals and keys are turned into sprite records or sign
// counts, and a code outside its range draws nothing. Key signatures and naturals share
// keySignCount and drawSigns, and the measure layout uses the same count for their widths, so both
// stay in step. putLayoutMarker works differently: it writes screen positions straight into the
// bit planes of the active page.
NotationColours notationColours;
// Running state of drawMeasure: the key and time last drawn, and whether the next measure is the
// first.
LayoutContext notationContext;

namespace {

// Sprite records by duration for the five forms; 0 draws nothing.
int noteRecord(int duration, int form) {
    static const int table[6][5] = {
        {1, 1, 1, 1, 1},     // whole, dotted whole
        {12, 2, 3, 0, 0},    // half, dotted half
        {13, 4, 5, 0, 0},    // quarter, dotted quarter
        {13, 4, 5, 6, 7},    // eighth, dotted eighth
        {13, 4, 5, 8, 9},    // sixteenth, dotted sixteenth
        {13, 4, 5, 10, 11},  // thirty-second
    };
    // This check keeps both table indexes in range. In the table, halves and quarters have 0 in
    // the last two forms, so asking for those would lose the head as well; layoutClef requests
    // flags only up to kDottedEighth.
    if (form < 0 || form > 4 || duration < kThirtySecondNote || duration > kDottedWhole) return 0;
    int line = duration >= kWholeNote       ? 0
               : duration >= kHalfNote      ? 1
               : duration >= kQuarterNote   ? 2
               : duration >= kEighthNote    ? 3
               : duration >= kSixteenthNote ? 4
                                            : 5;
    return table[line][form];
}

void staffLine(int x1, int y1, int x2, int y2) {
    platform::setColour(notationColours.staffLines);
    platform::line(x1, y1, x2, y2);
}

}  // namespace

void inkLine(int x1, int y1, int x2, int y2) {
    platform::setColour(notationColours.ink);
    platform::line(x1, y1, x2, y2);
}

void drawNote(const Note& note, int clef, int c, int form) {
    const int top = clef == kTreble ? layout::kTrebleTopRow : layout::kBassTopRow;
    const int row = note.staffLine;
    if (row < top) {
        // A head in a space hangs below the line of its own row, so above the staff that line is
        // left out: at top - 2 a space note gets one line, at top - 1, and a line note gets two.
        for (int i = row; i < top; ++i)
            if (i != row || note.onLine()) staffLine(8 * c - 2, 8 * i, 8 * c + 12, 8 * i);
    } else if (row > top + 4) {
        // Below the staff the row's own line is needed in both cases, since a space note hangs
        // under it.
        for (int i = top + 5; i <= row; ++i) staffLine(8 * c - 2, 8 * i, 8 * c + 12, 8 * i);
    }
    // Each dash pushes the head two columns right, so a note with ledgerExtra 4 is drawn 8 columns
    // after c. layoutClef adds the same amount to its width.
    for (int k = 0; k < note.ledgerExtra; ++k) {
        const int y = note.octave <= 0 ? 200 : 8;
        staffLine(8 * c + 14, y, 8 * c + 28, y);
        c += 2;
    }
    const int record = noteRecord(note.duration, form);
    if (record != 0)
        notation::drawSymbol(record, note.onLine(), 8 * c, 8 * row, notationColours.ink);
}

void drawAccidental(const Note& note, int c) {
    // The records run sharp, flat, natural from 22 to 24 in the order of the codes. Without the
    // check, a code one past kNatural would draw record 25, the digit zero.
    if (note.accidental < kSharp || note.accidental > kNatural) return;
    notation::drawSymbol(notation::kSharpRecord + note.accidental - kSharp, note.onLine(), 8 * c,
                         8 * note.staffLine, notationColours.ink);
}

// Takes x in pixels, not columns, because a rest moved above notes is shifted left by half a
// column.
void drawRest(const Note& rest, int xPixels, int row) {
    const int d = rest.duration;
    if (d < kThirtySecondNote || d > kDottedWhole) return;
    // The tests run from short to long, so each limit also takes in the plain value below its
    // dotted one.
    const int record = d == kThirtySecondNote  ? 21
                       : d <= kDottedSixteenth ? 20
                       : d <= kDottedEighth    ? 19
                       : d <= kDottedQuarter   ? 18
                       : d <= kDottedHalf      ? 17
                                               : 16;
    notation::drawSymbol(record, false, xPixels, 8 * row, notationColours.ink);
    if (isDotted(d))
        notation::drawSymbol(notation::kDotRecord, false, xPixels, 8 * row + 8,
                             notationColours.ink);
}

// Keys 1 to 7 are sharps and 9 to 15 are flats, so key 11 has 11 - 8 = 3 flats. Other values, 0
// and 8 among them, have no signs.
int keySignCount(int key) {
    if (key >= 1 && key <= 7) return key;
    if (key >= 9 && key <= 15) return key - 8;
    return 0;
}

// Gives the treble position of the i-th sign, counted from 1, in the order signs are added to a
// key.
SignPlace keySignPlace(bool flats, int i) {
    static const SignPlace sharps[7] = {{48, true},  {56, false}, {40, false}, {56, true},
                                        {64, false}, {48, false}, {64, true}};
    static const SignPlace flatPlaces[7] = {{64, true}, {48, false}, {64, false}, {56, true},
                                            {72, true}, {56, false}, {72, false}};
    if (i < 1 || i > 7) return {0, false};
    return flats ? flatPlaces[i - 1] : sharps[i - 1];
}

namespace {
void drawSigns(int record, bool flats, int from, int to, int c) {
    for (int i = from; i <= to; ++i) {
        const SignPlace place = keySignPlace(flats, i);
        // A sign keeps its column even when earlier ones are skipped: naturals 2 to 3 start at c +
        // 1 and leave c blank.
        const int x = 8 * c + 8 * (i - 1);
        notation::drawSymbol(record, place.onLine, x, place.y, notationColours.ink);
        // The bass staff is 96 pixels lower, and the same sign sits one line further down in it,
        // which makes 104.
        notation::drawSymbol(record, place.onLine, x, place.y + 104, notationColours.ink);
    }
}
}  // namespace

void drawKeySignature(int key, int c) {
    const int n = keySignCount(key);
    if (n == 0) return;
    const bool flats = key > 7;
    drawSigns(flats ? notation::kFlatRecord : notation::kSharpRecord, flats, 1, n, c);
}

bool naturalsNeeded(bool firstMeasure, int previousKey, int newKey) {
    if (firstMeasure || previousKey == kKeyCSharpSide || previousKey == kKeyCFlatSide) return false;
    // The first test covers fewer signs of one kind, as in 3 to 1 or 11 to 9, and flats to sharps,
    // as in 10 to 2. Sharps to flats raises the number, as in 2 to 10, and needs the second test.
    return newKey < previousKey || (newKey > 7 && previousKey < 8);
}

void drawNaturals(int previousKey, int newKey, int c) {
    const int previous = keySignCount(previousKey);
    if (previous == 0) return;
    const bool flats = previousKey > 7;
    const bool sameKind = keySignCount(newKey) > 0 && (newKey > 7) == flats;
    // Within one kind only the signs beyond the new count are cancelled: 3 sharps to 1 gives
    // naturals 2 and 3. A change of kind, or to a key without signs, cancels them all.
    const int from = sameKind ? keySignCount(newKey) + 1 : 1;
    drawSigns(notation::kNaturalRecord, flats, from, previous, c);
}

void drawTimeSignature(int numerator, int denominator, int c) {
    auto number = [&](int value, int y, int textY) {
        if (value >= 0 && value < 10) {
            notation::drawSymbol(notation::kDigitZeroRecord + value, false, 8 * c, y,
                                 notationColours.staffLines);
        } else if (value >= 10 && value < 100) {
            notation::drawSymbol(notation::kDigitZeroRecord + value / 10, false, 8 * c, y,
                                 notationColours.staffLines);
            notation::drawSymbol(notation::kDigitZeroRecord + value % 10, false, 8 * c + 16, y,
                                 notationColours.staffLines);
        } else {
            char text[8];
            // Numbers below 0 or above 99 have no digit layout and become text; snprintf cuts it
            // to the 7 characters that fit.
            std::snprintf(text, sizeof text, "%d", value);
            const int n = platform::textWidth(text);
            platform::setFillStyle(platform::SOLID_FILL, notationColours.paper);
            platform::bar(8 * c, textY, 8 * c + n - 1, textY + 7);
            platform::setColour(notationColours.staffLines);
            platform::outTextXY(8 * c, textY, text);
        }
    };
    // Each number appears once per staff, 96 pixels apart. As text the two lines are 8 pixels high
    // and start at 56 and 64, so they meet without overlapping.
    number(numerator, 48, 56);
    number(numerator, 144, 152);
    number(denominator, 64, 64);
    number(denominator, 160, 160);
}

// The lines run from 48 to 176, through both staves. The rightmost pixel is a + 10, the edge of a
// thick line at a + 9, which stays within the two columns layoutMeasure adds for the bar.
void drawBarLine(int barType, int c) {
    const int a = 8 * c;
    auto thin = [](int x) { inkLine(x, 48, x, 176); };
    auto thick = [](int x) {
        for (int dx = -1; dx <= 1; ++dx) inkLine(x + dx, 48, x + dx, 176);
    };
    auto dots = [](int x) {
        for (int y : {57, 65, 153, 161})
            notation::drawSymbol(notation::kDotRecord, false, x, y, notationColours.ink);
    };
    switch (barType) {
        case kBarSingle:
            thin(a + 5);
            break;
        case kBarDouble:
            thin(a + 5);
            thin(a + 9);
            break;
        case kBarFinal:
            thin(a + 5);
            thick(a + 9);
            break;
        case kBarRepeatFrom:
            thick(a + 4);
            thin(a + 8);
            dots(a - 2);
            break;
        case kBarRepeatTo:
            thin(a + 5);
            thick(a + 9);
            dots(a - 12);
            break;
        default:
            break;
    }
}

void putLayoutMarker(int column, int colour) {
    const int x = layout::screenXOfColumn(column);
    // The planes are written directly, so the viewport does not clip here and the range has to be
    // checked.
    if (x < layout::kScoreLeft || x > layout::kScoreDrawRight) return;
    const int page = platform::getActivePage();
    // A byte holds 8 pixels with the leftmost in the top bit: x = 19 is byte 2, bit 0x80 >> 3 =
    // 0x10.
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
    for (int plane = 0; plane < 4; ++plane) {
        uint8_t& byte = platform::planeRow(page, plane, kMarkerRow)[x >> 3];
        // Bits missing from the colour are cleared, otherwise an older marker at this pixel would
        // mix into the new one. Colour 5 sets planes 0 and 2 and clears 1 and 3.
        if (colour & (1 << plane))
            byte |= bit;
        else
            byte &= static_cast<uint8_t>(~bit);
    }
    // The bytes were changed behind the drawing calls, so the page must be reported as changed
    // here.
    platform::markPageDirty(page);
}
