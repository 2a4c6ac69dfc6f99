// What the score element commands do to the song: key and time signatures over a scope, the
// end of a measure, chords chosen by root and type, column labels, measure lyrics and the text
// mode. Nothing here draws; the commands around the dialogs redraw what changed.
#pragma once

#include <cstdint>

#include "song/song.h"

// Which measures a key or time signature goes to.
constexpr int kScopeSection = 0;  // the current measure and the following ones like it
constexpr int kScopeSong = 1;
constexpr int kScopeMeasure = 2;

struct KeyNames {
    const char* major;       // "Bb"
    const char* minor;       // "G"
    const char* firstLine;   // "Bb Major"
    const char* secondLine;  // "(G Minor)"
};
// Names of key signature 0..15.
const KeyNames& keyNames(int key);

// Gives the key to the measures of the scope around the current one, marks them dirty, lays the
// song out again and puts the cursor back where it was; currentKey := key, the song is
// modified. The number of measures changed.
int32_t setKeySignature(Song& song, int key, int scope);
// The same for a time signature; the section is the measures with both numbers of the
// current one.
int32_t setTimeSignature(Song& song, int numerator, int denominator, int scope);

enum class MeasureEnd {
    Appended,   // the open measure got a single bar line and a new measure follows it
    SongEnded,  // the open measure is the 999th: it got the final bar line
    NoMemory,   // the new measure could not be made; nothing changed
    Closed,     // the measure is closed already: its bar type is chosen by the dialog
};
// The shortcut for an open current measure.
MeasureEnd endOpenMeasure(Song& song);

// The chord roots in the order of the dialog's buttons, and the types in theirs.
constexpr int kChordRoots = 12;
constexpr int kChordTypes = 9;
struct ChordRoot {
    const char* button;
    int16_t pitchClass;
    const char* name;
};
struct ChordType {
    const char* button;
    bool minor;
    int16_t kind;
    const char* shortName;
    const char* longName;
};
extern const ChordRoot kChordRootTable[kChordRoots];
extern const ChordType kChordTypeTable[kChordTypes];
// Chord code of a root button and a type button.
int chordCodeOf(int root, int type);

// The label the chord name of the column would be (the user's label set aside for a moment),
// "" when the column makes no chord. The column is left as it was.
void defaultChordLabel(Column& column, char* text, int size);
// A label typed for the column: a text equal to the default label returns the column to
// automatic naming; any other becomes the user's label. False when it equals the current one
// (nothing changes).
bool applyUserLabel(Column& column, const char* text, const char* defaultLabel);

// The measure's lyric := text; false when it was that already.
bool applyMeasureLyric(Measure& measure, const char* text);

// textMode := mode with the song laid out again and the cursor kept; false when unchanged.
bool applyTextMode(Song& song, int mode);
