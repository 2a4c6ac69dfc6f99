// Beams over short notes, grouped by the beat unit of the time signature, and triplet marks.
// Stems of beamed notes point up; a lone short note keeps its flag.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/surface.h"
#include "views/notation.h"
#include "views/notation_sprites.h"
#include "views/screen_layout.h"

namespace {

// Capacity of the arrays for one group; drawBeams already cuts a group at 4 or 16 notes.
constexpr int kMaxGroup = 64;

// A line through an anchor point, with x in 8-pixel columns and y in pixels, so the slope is
// pixels per column. yAtPixel first undoes stemX: with anchor (10, 40) and slope 2, column 12
// gives 44, and so does its stem pixel 105.
struct BeamLine {
    int anchorColumn = 0;
    int anchorY = 0;
    double slope = 0.0;

    int yAtColumn(int k) const { return static_cast<int>(anchorY + (k - anchorColumn) * slope); }
    int yAtPixel(int px) const {
        return static_cast<int>(anchorY + ((px - 9) / 8.0 - anchorColumn) * slope);
    }
};

int stemTop(const Note& note) {
    return 8 * note.staffLine - (note.onLine() ? 28 : 24);
}

bool beamable(const Note& note) {
    return !note.isRest() && note.duration >= kThirtySecondNote && note.duration <= kDottedEighth;
}

// Anchors the line at the highest stem top and takes the flattest slope towards another note, so
// the line passes below no stem top and stems only need lengthening. Tops 12, 20, 16 at columns
// 10, 12, 14 give slopes 4 and 1; slope 1 wins, and the middle stem grows from 20 to 14.
BeamLine beamLine(const Note* const* notes, const int* xPos, int n) {
    BeamLine line;
    int anchor = 0;
    for (int i = 1; i < n; ++i)
        if (stemTop(*notes[i]) < stemTop(*notes[anchor])) anchor = i;
    line.anchorColumn = xPos[anchor];
    line.anchorY = stemTop(*notes[anchor]);
    double slope = 9999.0;
    for (int i = 0; i < n; ++i) {
        // A note in the anchor's own column would divide by zero.
        if (i == anchor || xPos[i] == xPos[anchor]) continue;
        const double s =
            static_cast<double>(stemTop(*notes[i]) - line.anchorY) / (xPos[i] - xPos[anchor]);
        if (std::fabs(s) < std::fabs(slope)) slope = s;
    }
    line.slope = slope == 9999.0 ? 0.0 : slope;
    return line;
}

// Three pixel rows make one beam; with levels 6 pixels apart, 3 rows stay free between them.
void thickBeam(const BeamLine& line, int px1, int px2, int offset) {
    const int y1 = line.yAtPixel(px1) + offset, y2 = line.yAtPixel(px2) + offset;
    for (int dy = 0; dy < 3; ++dy) inkLine(px1, y1 + dy, px2, y2 + dy);
}

int stemX(int xPos) {
    return 8 * xPos + 9;
}

// One beam level over a chunk: runs of neighbours are joined, a lone note gets a stub.
void beamLevel(const BeamLine& line, const bool* has, const int* xPos, int n, int offset) {
    int i = 0;
    while (i < n) {
        if (!has[i]) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 < n && has[j + 1]) ++j;
        if (j > i) {
            thickBeam(line, stemX(xPos[i]), stemX(xPos[j]), offset);
        } else {
            // A stub is one column wide and points left, except on the chunk's first note or on
            // the third of a short-long-short-long four, where it points right towards its
            // partner.
            const bool right = i == 0 || (n == 4 && i == 2 && has[0] && !has[1] && !has[3]);
            const int end = right ? 8 * xPos[i] + 17 : 8 * xPos[i] + 1;
            thickBeam(line, std::min(stemX(xPos[i]), end), std::max(stemX(xPos[i]), end), offset);
        }
        i = j + 1;
    }
}

// Beams notes (chunks of at most four, each starting at the previous chunk's last note).
void beamNotes(const BeamLine& line, const Note* const* notes, const int* xPos, int n) {
    for (int i = 0; i < n; ++i) {
        const int top = stemTop(*notes[i]);
        const int y = line.yAtColumn(xPos[i]);
        // The stem is only ever lengthened upwards, from its normal top to the beam.
        if (!notes[i]->isRest() && y < top) inkLine(stemX(xPos[i]), top, stemX(xPos[i]), y);
    }
    // Stepping by 3 makes neighbouring chunks share a note, so the main beam has no gap: 7 notes
    // give 0..3 and 3..6. A chunk of one note is not started.
    for (int start = 0; start + 1 < n; start += 3) {
        const int count = std::min(4, n - start);
        const Note* const* chunk = notes + start;
        const int* x = xPos + start;
        thickBeam(line, stemX(x[0]), stemX(x[count - 1]), 0);
        bool second[4], third[4];
        for (int k = 0; k < count; ++k) {
            second[k] = chunk[k]->duration <= kDottedSixteenth;
            third[k] = chunk[k]->duration == kThirtySecondNote;
        }
        beamLevel(line, second, x, count, 6);
        beamLevel(line, third, x, count, 12);
    }
}

// The span at whose multiples beams end: 1/4 in 3/4, 1/2 in 4/4, 3/8 in 6/8 and 12/8. This is only
// the starting value, as drawBeams may halve it.
Rational beatUnit(int numerator, int denominator) {
    switch (denominator) {
        case 1:
            return Rational(1);
        case 2:
            return Rational(1, 2);
        case 4:
            return numerator % 2 == 0 && numerator > 3 ? Rational(1, 2) : Rational(1, 4);
        case 8:
            if (numerator == 4 || numerator == 6 || numerator == 8) return Rational(numerator, 16);
            if (numerator == 12) return Rational(3, 8);
            return Rational(numerator, 8);
        case 16:
            if (numerator % 2 == 0 && numerator >= 8 && numerator <= 16)
                return Rational(numerator, 32);
            return Rational(numerator, 16);
        default:
            return Rational(numerator > 0 ? numerator : 1, denominator > 0 ? denominator : 4);
    }
}

bool multipleOf(Rational t, Rational u) {
    if (u.num == 0) return false;
    // Relies on the quotient being in lowest terms: 3/4 over 1/4 is 3, a multiple, while 3/8 over
    // 1/4 is 3/2.
    return (t / u).den == 1;
}

// The entry that decides a column's beaming: a leading rest is skipped when more follow.
const Note* leadingEntry(const Column& column, int clef) {
    const FarListOf<Note>& notes = column.notes[clef];
    const Note* first = notes.firstItem();
    if (first != nullptr && first->isRest() && notes.count > 1)
        return static_cast<const Note*>(notes.first->next->item);
    return first;
}

Rational columnTime(const Column& column, int clef) {
    const Rational length = durationLength(column.shortestDuration(clef));
    // Three triplet eighths of 1/12 each fill a quarter.
    return column.triplet(clef) ? length * Rational(2, 3) : length;
}

}  // namespace

// Beams all three entries or an adjacent pair; when only the outer two are short they get flags,
// since a beam would cross the middle one. Unless all three are beamed, an arc spans the group.
void drawTriplet(const Note* const* notes, const int* xPos, int clef, Column* const* columns) {
    // The beam line and the mark follow the group's notes: a rest has no stem to line up with.
    const Note* heads[3];
    int headX[3];
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        if (notes[i]->isRest()) continue;
        heads[count] = notes[i];
        headX[count++] = xPos[i];
    }
    BeamLine line;
    if (count > 0) {
        line = beamLine(heads, headX, count);
    } else {
        // Three rests: the mark stands a space above the staff.
        line.anchorColumn = xPos[0];
        line.anchorY = clef == kTreble ? layout::kTrebleTopLineY - 8 : layout::kBassTopLineY - 8;
    }
    const bool b[3] = {beamable(*notes[0]), beamable(*notes[1]), beamable(*notes[2])};
    int from = -1, to = -1;
    if (b[0] && b[1] && b[2]) {
        from = 0;
        to = 2;
    } else if (b[1] && b[2]) {
        from = 1;
        to = 2;
    } else if (b[0] && b[1]) {
        from = 0;
        to = 1;
    }
    if (from >= 0) {
        beamNotes(line, notes + from, xPos + from, to - from + 1);
        for (int i = from; i <= to; ++i) columns[i]->setBeamed(clef, true);
    } else {
        for (int i = 0; i < 3; ++i)
            if (b[i]) drawNote(*notes[i], clef, xPos[i], kStemUpFlags);
    }
    // The numeral never leaves the score area at the top, nor does the arc.
    if (from == 0 && to == 2) {
        notation::drawSymbol(notation::kTripletRecord, false, 8 * xPos[1],
                             std::max(0, line.yAtColumn(xPos[1]) - 16), notationColours.ink);
        return;
    }
    const int x1 = stemX(xPos[0]), x3 = stemX(xPos[2]);
    const int r = static_cast<int>((x3 - x1) / 2.0 + 0.5);
    const int vertical = std::min(r, 8);
    // Keeps the numeral on the screen: with vertical 8 the centre is at least 16, so the numeral
    // starts at row 0 or lower.
    const int centreY = std::max(line.anchorY, 8 + vertical);
    platform::setColour(notationColours.ink);
    if (r > 0) platform::ellipse(x1 + r, centreY, 0, 180, r, vertical);
    notation::drawSymbol(notation::kTripletRecord, false, 8 * xPos[1], centreY - 8 - vertical,
                         notationColours.ink);
}

// Walks the clef's columns, gathering short notes into a group and summing time from the measure's
// start. A group that ends on a multiple of the unit is beamed; one cut elsewhere is walked again
// with half the unit.
void drawBeams(Measure& measure, int clef) {
    Column* columns[512];
    int n = 0;
    measure.columns.forEach([&](Column* column) {
        column->setBeamed(clef, false);
        if (column->hasNotes(clef) && n < 512) columns[n++] = column;
    });
    Rational u = beatUnit(measure.timeNumerator, measure.timeDenominator);
    const int largest = measure.timeDenominator <= 4 ? 4 : 16;
    int group[kMaxGroup];
    int size = 0, groupStart = 0;
    Rational groupTime;
    Rational t;

    auto flagEach = [&]() {
        for (int k = 0; k < size; ++k) {
            Column* column = columns[group[k]];
            drawNote(*leadingEntry(*column, clef), clef, column->xPos, kStemUpFlags);
        }
    };
    // Closes the group; true when the walk must restart with a halved unit.
    auto close = [&](bool onUnit) {
        if (size == 1) {
            flagEach();
        } else if (size > 1 && onUnit) {
            const Note* notes[kMaxGroup];
            int xPos[kMaxGroup];
            for (int k = 0; k < size; ++k) {
                notes[k] = leadingEntry(*columns[group[k]], clef);
                xPos[k] = columns[group[k]]->xPos;
                columns[group[k]]->setBeamed(clef, true);
            }
            beamNotes(beamLine(notes, xPos, size), notes, xPos, size);
        } else if (size > 1) {
            // In 4/4, two eighths before a quarter end at 1/4, not a multiple of 1/2; with the
            // unit halved to 1/4 they are beamed on the second walk. The smaller unit stays for
            // the rest of the measure, and the 1/8 limit ends the repeats.
            if (Rational(1, 8) < u) {
                u = u / Rational(2);
                size = 0;
                return true;
            }
            flagEach();
        }
        size = 0;
        return false;
    };

    int i = 0;
    for (;;) {
        while (i < n) {
            Column* column = columns[i];
            const Note* first = leadingEntry(*column, clef);
            if (column->triplet(clef) && i + 2 < n && columns[i + 1]->triplet(clef) &&
                columns[i + 2]->triplet(clef)) {
                // The open group is settled before the triplet is drawn, so going back to
                // groupStart never draws a triplet twice.
                if (close(false)) {
                    i = groupStart;
                    t = groupTime;
                    continue;
                }
                const Note* notes[3];
                int xPos[3];
                for (int k = 0; k < 3; ++k) {
                    notes[k] = leadingEntry(*columns[i + k], clef);
                    xPos[k] = columns[i + k]->xPos;
                    t += columnTime(*columns[i + k], clef);
                }
                drawTriplet(notes, xPos, clef, columns + i);
                i += 3;
                continue;
            }
            bool cut = !beamable(*first);
            if (size > 0 && !cut) {
                const Note* last = leadingEntry(*columns[group[size - 1]], clef);
                // A group is also cut at a tie into the same pitch, at its size limit, or at a
                // leap of over two octaves (7 steps each).
                cut = (last->tie() && column->hasPitch(clef, last->pitch)) || size >= largest ||
                      size >= kMaxGroup ||
                      std::abs(diatonicNumber(*first) - diatonicNumber(*last)) > 14;
            }
            if (cut && size > 0 && close(false)) {
                i = groupStart;
                t = groupTime;
                continue;
            }
            if (beamable(*first)) {
                if (size == 0) {
                    // Position and time before the group's first note, to which a repeated walk
                    // returns.
                    groupStart = i;
                    groupTime = t;
                }
                group[size++] = i;
            }
            // Time moves on before the test, so a group closes when its last note ends on the
            // unit.
            t += columnTime(*column, clef);
            ++i;
            if (size > 0 && multipleOf(t, u) && close(true)) {
                i = groupStart;
                t = groupTime;
            }
        }
        // A group left open at the measure's end: walk it again with the smaller unit.
        if (size > 0 && close(false)) {
            i = groupStart;
            t = groupTime;
            continue;
        }
        break;
    }
}
