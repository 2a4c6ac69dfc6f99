/*
 * Works out a chord code and kind from a column's treble notes, turns them into label text, and
 * turns a code and kind back into notes. recogniseChord has to run before nameChord, which relies
 * on the stored chordCode and chordKind; buildChord goes the other way and leaves both fields as
 * they were. The tables are indexed by chord code or root, by kind, and by the sharp or flat side
 * of the key, so their order must follow the codes in codes.h.
 */
#include "song/chords.h"

#include <cstdint>
#include <cstring>

#include "song/measure.h"
#include "song/spelling.h"

namespace {

// Key codes of the major key on each pitch class: sharp side, flat side.
constexpr int kMajorKeyOf[12][2] = {{0, 8},  {7, 13}, {2, 2},   {11, 11}, {4, 4},   {9, 9},
                                    {6, 14}, {1, 1},  {12, 12}, {3, 3},   {10, 10}, {5, 15}};

constexpr const char* kRootNames[24][2] = {
    {"C", "C"},     {"C#", "Db"},   {"D", "D"},     {"Eb", "Eb"},   {"E", "E"},     {"F", "F"},
    {"F#", "Gb"},   {"G", "G"},     {"Ab", "Ab"},   {"A", "A"},     {"Bb", "Bb"},   {"B", "Cb"},
    {"Cm", "Cm"},   {"C#m", "C#m"}, {"Dm", "Dm"},   {"D#m", "Ebm"}, {"Em", "Em"},   {"Fm", "Fm"},
    {"F#m", "F#m"}, {"Gm", "Gm"},   {"G#m", "Abm"}, {"Am", "Am"},   {"A#m", "Bbm"}, {"Bm", "Bm"}};

constexpr const char* kSuffixes[6] = {"", "7", "6", "M7", "+", "dim"};

// Each row ends with at least one -1, which stops the loop in buildChord. The last three kinds
// have the same rows in both tables.
constexpr int kMajorPatterns[6][5] = {{0, 4, 7, -1, -1}, {0, 4, 7, 10, -1}, {0, 4, 7, 9, -1},
                                      {0, 4, 7, 11, -1}, {0, 4, 8, -1, -1}, {0, 3, 6, 9, -1}};
constexpr int kMinorPatterns[6][5] = {{0, 3, 7, -1, -1}, {0, 3, 7, 10, -1}, {0, 3, 7, 9, -1},
                                      {0, 4, 7, 11, -1}, {0, 4, 8, -1, -1}, {0, 3, 6, 9, -1}};

int sideOf(int measureKey) {
    return isSharpSide(measureKey) ? 0 : 1;
}

// The lowest bass note when it is not a rest, else null.
const Note* lowestBassNote(const Column& column) {
    const Note* lowest = column.notes[kBass].lastItem();
    return lowest != nullptr && !lowest->isRest() ? lowest : nullptr;
}

// A column outside a measure is named on the sharp side, so code 1 gives C# and not Db.
int measureKeyOf(const Column& column) {
    return column.measure != nullptr ? column.measure->key : kKeyCSharpSide;
}

}  // namespace

int chordKey(int chordCode, int measureKey) {
    if (!isChord(chordCode)) return -1;
    // A minor root moves up three semitones to its relative major: code 21 (Am) gives (21 - 12 +
    // 3) % 12 = 0, the row of C.
    int root = chordCode < 12 ? chordCode : (chordCode - 12 + 3) % 12;
    return kMajorKeyOf[root][sideOf(measureKey)];
}

const char* chordRootName(int chordCode, int measureKey) {
    return isChord(chordCode) ? kRootNames[chordCode][sideOf(measureKey)] : "";
}

const char* chordKindSuffix(int chordKind) {
    return chordKind >= 0 && chordKind < 6 ? kSuffixes[chordKind] : "";
}

const int* chordPattern(int chordCode, int chordKind) {
    if (chordKind < 0 || chordKind > 5) chordKind = 0;
    return chordCode < 12 ? kMajorPatterns[chordKind] : kMinorPatterns[chordKind];
}

// Tries the twelve roots upward from the bass and takes the first that fits, so the bass decides
// between chords of equal notes: C E G A is C6 over C but Am7 over A. The bass only sets the
// starting point and is not added to the set.
void recogniseChord(Column& column) {
    column.chordCode = kNoChord;
    column.chordKind = kTriad;
    unsigned set = 0;
    column.notes[kTreble].forEach([&](const Note* note) {
        // A rest must be left out: its pitch 128 % 12 = 8 would count as G#.
        if (!note->isRest()) set |= 1u << (note->pitch % 12);
    });
    int distinct = 0;
    for (unsigned rest = set; rest != 0; rest &= rest - 1) ++distinct;
    if (distinct == 0) return;
    if (distinct <= 2) {
        column.chordCode = kChordTooFew;
        return;
    }
    auto has = [&](int pitchClass) { return (set >> (pitchClass % 12)) & 1u; };
    const Note* bass = lowestBassNote(column);
    int start = bass != nullptr ? bass->pitch % 12 : 0;
    for (int i = 0; i < 12; ++i) {
        int r = (start + i) % 12;
        int code = -1;
        int kind = kTriad;
        // A minor seventh can stand in for a missing fifth: C E Bb is still C7.
        if (has(r) && (has(r + 7) || has(r + 10))) {
            if (has(r + 4)) {
                code = r;
                kind = has(r + 10)   ? kSeventh
                       : has(r + 9)  ? kSixth
                       : has(r + 11) ? kMajorSeventh
                                     : kTriad;
            } else if (has(r + 3)) {
                code = 12 + r;
                kind = has(r + 10) ? kSeventh : has(r + 9) ? kSixth : kTriad;
            } else {
                // A root without a third is passed over; C F G has none on any root and stays
                // kNoChord.
                continue;
            }
        } else if (has(r) && has(r + 4) && has(r + 8)) {
            code = r;
            kind = kAugmented;
        } else if (has(r) && has(r + 3) && has(r + 6) && has(r + 9)) {
            code = r;
            kind = kDiminished;
        } else {
            continue;
        }
        column.chordCode = static_cast<int16_t>(code);
        column.chordKind = static_cast<int16_t>(kind);
        return;
    }
}

void nameChord(Column& column) {
    if (column.hasUserLabel()) return;
    if (!isChord(column.chordCode)) {
        if (column.label.length() != 0) column.label = "";
        return;
    }
    char name[16];
    // Root, suffix and slash part take at most three characters each, so with the zero ten of the
    // 16 bytes are used.
    std::strcpy(name, chordRootName(column.chordCode, measureKeyOf(column)));
    std::strcat(name, chordKindSuffix(column.chordKind));
    const Note* bass = lowestBassNote(column);
    if (bass != nullptr && bass->step >= 0 && bass->step < 7) {
        int written = semitoneOfStep(bass->step) + (bass->accidental == kSharp ? 1 : 0) -
                      (bass->accidental == kFlat ? 1 : 0);
        // Adding 12 avoids a negative remainder: Cb is 0 - 1 = -1 and becomes 11.
        if ((written + 12) % 12 != column.chordCode % 12) {
            char slash[4] = {'/', "CDEFGAB"[bass->step], '\0', '\0'};
            if (bass->accidental == kSharp) slash[2] = '#';
            if (bass->accidental == kFlat) slash[2] = 'b';
            std::strcat(name, slash);
        }
    }
    if (std::strcmp(column.label.text(), name) != 0) column.label = name;
}

// Am7 (code 21, kind 1) adds 57 to the bass and 69, 72, 76, 79 to the treble. Notes already there
// stay, and a pitch that addNote refuses is passed over silently.
void buildChord(Column& column, int chordCode, int chordKind, int duration) {
    if (!isChord(chordCode)) return;
    int root = chordCode % 12;
    column.addNote(kBass, root + 48, duration, chordCode);
    for (const int* offset = chordPattern(chordCode, chordKind); *offset >= 0; ++offset)
        column.addNote(kTreble, 60 + root + *offset, duration, chordCode);
}
