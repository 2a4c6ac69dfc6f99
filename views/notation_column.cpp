// One column: accidentals right-aligned across the clefs, each clef's heads on either side of
// the stem, dots, and the text above. The width is found by the same walk without drawing, so
// a measure is always exactly as wide as it is drawn.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/surface.h"
#include "views/notation.h"
#include "views/notation_sprites.h"

// Lays out one column of the score on a grid of 8-pixel columns and rows, and draws it on request.
// placeColumn gathers each clef's entries, reserves room for the accidentals, runs layoutClef for
// both clefs from the same start and returns the larger end, widened for a chord label. Drawing,
// measuring and placing a whole column differ only in the draw flag and in whether xPos is stored,
// so any change to c or x must happen whether or not draw is set. Seconds and octave gaps are
// counted in staff steps, not semitones.
int diatonicNumber(const Note& note) {
    if (note.step < 0 || note.step > 6) return 0;
    return 7 * (naturalPitchOf(note.step, note.octave) / 12) + note.step;
}

// A difference of 0 steps counts too: F and F sharp share a staff position, so their heads need
// separating just as neighbours do.
bool isSecond(const Note& a, const Note& b) {
    if (a.isRest() || b.isRest()) return false;
    return std::abs(diatonicNumber(a) - diatonicNumber(b)) <= 1;
}

namespace {

constexpr int kMaxEntries = 64;

int currentTextMode() {
    return theSong != nullptr ? theSong->textMode : kTextNone;
}

// layoutClef draws the dots in the first column of this space, so they add nothing to the width.
int durationSpace(int shortest) {
    if (shortest <= kDottedEighth) return 3;
    if (shortest <= kDottedQuarter) return 4;
    if (shortest <= kDottedHalf) return 8;
    return 16;
}

int stepsApart(const Note& a, const Note& b) {
    return std::abs(diatonicNumber(a) - diatonicNumber(b));
}

// The clef's entries in their order, at most kMaxEntries.
int entriesOf(const Column& column, int clef, const Note** entries) {
    int n = 0;
    column.notes[clef].forEach([&](const Note* note) {
        if (n < kMaxEntries) entries[n++] = note;
    });
    return n;
}

// Accidentals the clef needs room for.
int accidentalCount(const Note* const* entries, int n) {
    int count = 0;
    bool second = false;
    for (int i = 0; i < n; ++i) {
        if (entries[i]->showAccidental()) ++count;
        // Only neighbouring entries are compared, which relies on the list being in pitch order.
        if (i > 0 && isSecond(*entries[i - 1], *entries[i])) second = true;
    }
    // In a stem-down run a second puts a head at c - 1. The extra column stays blank for it: 2
    // accidentals and a second give 3, and the signs take the first two.
    return count > 0 && second ? count + 1 : count;
}

// One clef's notes from column c; returns the end column.
int layoutClef(const Note* const* e, int n, int clef, int c, int space, bool draw) {
    if (n > 0) {
        const Note& n0 = *e[0];
        if (n0.isRest()) {
            if (draw) {
                int row = clef == kTreble ? 6 : 18;
                bool moved = false;
                if (n > 1) {
                    const Note& high = *e[1];
                    // The rest goes four rows above the next entry, or five if that is on a line.
                    // For row 9 on a line u is 4, above the treble default of 6, so a quarter rest
                    // goes to row 4 and a half rest to 6 - 3 = 3.
                    const int u = std::max(0, high.staffLine - (high.onLine() ? 1 : 0) - 4);
                    if (u < row) {
                        if (n0.duration <= kDottedQuarter) {
                            row = u;
                        } else {
                            row -= 3;
                            if (u < row) row = u;
                        }
                        moved = true;
                    }
                }
                drawRest(n0, 8 * c - (moved ? 4 : 0), row);
            }
        } else {
            if (draw) drawNote(n0, clef, c, kStemUp);
            // drawNote moves the head two columns right for each octave dash, so c must follow by
            // the same amount.
            c += 2 * n0.ledgerExtra;
        }
    }
    // Stem side of the current run: 0 up, 1 down. It flips when the duration differs from that of
    // the note before.
    int h = 0;
    // Makes a cluster alternate: with stems up, four adjacent steps of equal duration go to c, c +
    // 1, c and c + 1.
    bool secondHandled = false;
    // Set while a head stands at c + 1 without c having moved; the end of the walk then adds that
    // column.
    bool pendingExtra = false;
    for (int i = 1; i < n; ++i) {
        const Note& p = *e[i];
        const Note& r = *e[i - 1];
        const Note* e1 = i + 1 < n ? e[i + 1] : nullptr;
        const Note* e2 = i + 2 < n ? e[i + 2] : nullptr;
        int form = h == 1 ? kStemDown : kStemUp;
        int w = c;
        const bool shortNote = !p.isRest() && p.duration <= kDottedEighth;
        // The note after next ends a pair of seconds when it breaks the run.
        auto breaksRun = [&](const Note* next) {
            // An octave is 7 steps and stays in the run; 8 steps break it.
            return next == nullptr || next->duration != p.duration || stepsApart(p, *next) > 7;
        };
        if (!r.isRest()) {
            if (p.duration == r.duration) {
                if (!secondHandled && isSecond(p, r)) {
                    w = h == 0 ? c + 1 : c - 1;
                    // A head across the stem relies on its neighbour's stem. It gets one of its
                    // own only as the last entry of a stem-up run.
                    if (e1 != nullptr || h == 1)
                        form = kHeadOnly;
                    else
                        form =
                            p.isRest() || p.duration > kDottedEighth ? kStemDown : kStemDownFlags;
                    if (h == 0) pendingExtra = true;
                    secondHandled = true;
                } else {
                    secondHandled = false;
                    if (shortNote) {
                        if (h == 1) {
                            // The last note on the normal side of a stem-down run carries the
                            // flags. A second after it becomes a bare head at c - 1, so this note
                            // takes them if the run ends there.
                            if (breaksRun(e1))
                                form = kStemDownFlags;
                            else if (isSecond(p, *e1))
                                form = breaksRun(e2) ? kStemDownFlags : kStemDown;
                        } else if (stepsApart(p, r) > 7) {
                            // More than an octave from the note before, the head has a separate
                            // stem and needs its own flags.
                            form = kStemUpFlags;
                        }
                    }
                }
            } else {
                // A new duration normally shares the column, with its stem the other way. c moves
                // on if the down side is already used or the two heads would collide as a second;
                // that step also covers a head pending at c + 1.
                if (h == 1 || (!secondHandled && isSecond(p, r))) {
                    ++c;
                    ++w;
                    pendingExtra = false;
                }
                secondHandled = false;
                if (!shortNote) {
                    form = h == 1 ? kStemUp : kStemDown;
                } else if (h == 0 && e1 != nullptr && e1->duration == p.duration &&
                           stepsApart(p, *e1) <= 7) {
                    // A later note of the run carries the flags, unless the next one is a bare
                    // second that ends it.
                    form = isSecond(p, *e1) && breaksRun(e2) ? kStemDownFlags : kStemDown;
                } else {
                    form = h == 1 ? kStemUpFlags : kStemDownFlags;
                }
                h = 1 - h;
            }
        }
        if (draw) drawNote(p, clef, w, form);
        c += 2 * p.ledgerExtra;
    }
    if (pendingExtra) ++c;
    if (draw) {
        // Dots wait until c is final, so they line up to the right of all the heads. Rests get
        // theirs in drawRest.
        for (int i = 0; i < n; ++i) {
            const Note& note = *e[i];
            if (!note.isRest() && isDotted(note.duration))
                notation::drawSymbol(notation::kDotRecord, note.onLine(), 8 * c, 8 * note.staffLine,
                                     notationColours.ink);
        }
    }
    return c + space;
}

int textLength(const FarTextString& text) {
    return static_cast<int>(text.length());
}

// Writes a text above the staves at column x, cut on the left when x is negative.
void writeScoreText(const FarTextString& text, int x) {
    const char* s = text.text();
    int length = static_cast<int>(std::strlen(s));
    if (length == 0) return;
    if (x < 0) {
        // One letter fills one column, so -x letters are dropped: at x = -3 a text of 10 loses
        // three and the other 7 start at column 0.
        if (length <= -x) return;
        s += -x;
        length += x;
        x = 0;
    }
    platform::setFillStyle(platform::SOLID_FILL, notationColours.paper);
    platform::bar(8 * x, 2, 8 * x + 8 * length - 1, 9);
    platform::setColour(notationColours.text);
    platform::outTextXY(8 * x, 2, s);
}

// The walk shared by drawing and measuring.
int placeColumn(const Column& column, int x, bool draw, int16_t* xPos) {
    // An empty column still gets an xPos and a width of 2, so its marker has a place of its own.
    if (column.isEmpty()) {
        if (xPos != nullptr) *xPos = static_cast<int16_t>(x);
        return x + 2;
    }
    const Note* treble[kMaxEntries] = {};
    const Note* bass[kMaxEntries] = {};
    const int nt = entriesOf(column, kTreble, treble);
    const int nb = entriesOf(column, kBass, bass);
    const int a = accidentalCount(treble, nt);
    const int b = accidentalCount(bass, nb);
    if (draw) {
        auto place = [](const Note* const* e, int n, int start) {
            int k = 0;
            for (int i = 0; i < n; ++i)
                if (e[i]->showAccidental()) drawAccidental(*e[i], start + k++);
        };
        // The clef with fewer accidentals starts later so that both end at the heads: with a = 1
        // and b = 3 the treble starts at x + 2, the bass at x.
        place(treble, nt, x + std::max(0, b - a));
        place(bass, nb, x + std::max(0, a - b));
    }
    x += std::max(a, b);
    if (xPos != nullptr) *xPos = static_cast<int16_t>(x);
    const int space = durationSpace(column.shortestDuration());
    const int e = std::max(layoutClef(treble, nt, kTreble, x, space, draw),
                           layoutClef(bass, nb, kBass, x, space, draw));
    // The label starts above the heads, and the added column keeps it apart from the next label.
    if (currentTextMode() == kTextChordLabels) {
        if (draw) writeScoreText(column.label, x);
        return std::max(e, x + textLength(column.label) + 1);
    }
    return e;
}

}  // namespace

void writeScoreTextAt(const FarTextString& text, int x) {
    writeScoreText(text, x);
}

// Starting at column 0 makes the returned end column the width itself.
int columnWidth(const Column& column) {
    return placeColumn(column, 0, false, nullptr);
}

void drawColumn(Column& column, int& x) {
    x = placeColumn(column, x, true, &column.xPos);
}

// Here c is the column of the heads and the accidentals end just before it: two of them without a
// second go to c - 2 and c - 1. The other clef does not affect the alignment.
void drawClefColumn(const Column& column, int clef, int c) {
    const Note* entries[kMaxEntries];
    const int n = entriesOf(column, clef, entries);
    int k = c - accidentalCount(entries, n);
    for (int i = 0; i < n; ++i)
        if (entries[i]->showAccidental()) drawAccidental(*entries[i], k++);
    layoutClef(entries, n, clef, c, 0, true);
}

void placeColumnOnly(Column& column, int& x) {
    x = placeColumn(column, x, false, &column.xPos);
}
