// The two fixed sprite sets that start-up loads: the score's symbols from "notation.spr" and
// the editor's marks and pictures from "songctrl.spr". Records are numbered from 1 in load
// order, as the drawing code refers to them.
#pragma once

#include "ui/sprite.h"

constexpr int kNotationRecords = 34;
constexpr int kSongControlRecords = 65;

// Records of "notation.spr" (scoped: the song's duration codes use some of the same words).
struct NotationRecord {
    enum : int {
        kWholeNote = 1,
        kHalfNoteUp = 2,
        kHalfNoteDown = 3,
        kQuarterNoteUp = 4,
        kQuarterNoteDown = 5,
        kEighthNoteUp = 6,
        kEighthNoteDown = 7,
        kSixteenthNoteUp = 8,
        kSixteenthNoteDown = 9,
        kThirtySecondNoteUp = 10,
        kThirtySecondNoteDown = 11,
        kHalfNoteHead = 12,
        kFilledNoteHead = 13,
        kAugmentationDot = 14,
        kTripletNumeral = 15,
        kWholeRest = 16,
        kHalfRest = 17,
        kQuarterRest = 18,
        kEighthRest = 19,
        kSixteenthRest = 20,
        kThirtySecondRest = 21,
        kSharpSign = 22,
        kFlatSign = 23,
        kNaturalSign = 24,
        kTimeDigit0 = 25,  // digits 0..9 are records 25..34
    };
};

// Records of "songctrl.spr".
struct SongControlRecord {
    enum : int {
        kEntryMarkOnLine = 1,  // note-entry cursor mark for a place on a line
        kEntrySharp = 2,       // sign beside the entry cursor, drawn at the cursor's row
        kEntryFlat = 3,
        kEntryMarkInSpace = 4,  // note-entry cursor mark for a place in a space
        kEntryTieMark = 5,
        kEntryTripletMark = 6,
        kEntryLetterC = 7,      // letters by note step: 7 + step (C D E F G A B), 14 no step
        kNoteMarkFinger0 = 15,  // finger marks 0..5 are records 15..20
        kKeyPointer = 21,       // tip at the picture's top-left corner
        kTutorMarker = 22,
        kNumeral1 = 23,       // numeral k (1..32) is record 22 + k
        kNoteValueHalf = 55,  // half, quarter, eighth, sixteenth, thirty-second: 55..59
        kBarLineIcon1 = 60,   // bar types 1..5 of the Measure End dialog: 60..64
        kTrebleClefPicture = 65,
    };
};

// A notation picture; the on-line copy when asked for and the record has one.
const Sprite& notationSprite(int record, bool onLine);
// Whether a notation record has an on-line copy.
bool notationHasLineVariant(int record);
const Sprite& songControlSprite(int record);

// Loads "notation.spr" into the notation set and sets the offsets. A missing file or a wrong
// identification line ends the program.
void loadNotationSprites();
// Loads the notation set, then "songctrl.spr" into the song-control set.
void loadSongControlSprites();
// Frees the bitmaps of both sets.
void freeSpriteSets();
