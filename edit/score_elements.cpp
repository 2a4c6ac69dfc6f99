/*
 * Carries out the score element commands on the song data. Key and time signatures share
 * applyToScope, which picks the measures, changes them, lays the song out and restores the cursor;
 * the other functions work on the current measure, a given column or the text mode. The results
 * tell the caller whether anything changed, or how an open measure was ended, so that it knows
 * what to mark and redraw. The chord tables are indexed by button position, not by pitch.
 */
#include "edit/score_elements.h"

#include <cstdio>
#include <cstring>

#include "song/chords.h"

namespace {

// Keys 0 to 7 count sharps and keys 8 to 15 count flats from 8, so 3 is A major with three sharps
// and 10 is Bb major with two flats. C major appears in both halves.
const KeyNames kKeyNames[kKeyCount] = {
    {"C", "A", "C Major (#)", "(A Minor)"}, {"G", "E", "G Major", "(E Minor)"},
    {"D", "B", "D Major", "(B Minor)"},     {"A", "F#", "A Major", "(F# Minor)"},
    {"E", "C#", "E Major", "(C# Minor)"},   {"B", "G#", "B Major", "(G# Minor)"},
    {"F#", "D#", "F# Major", "(D# Minor)"}, {"C#", "A#", "C# Major", "(A# Minor)"},
    {"C", "A", "C Major (b)", "(A Minor)"}, {"F", "D", "F Major", "(D Minor)"},
    {"Bb", "G", "Bb Major", "(G Minor)"},   {"Eb", "C", "Eb Major", "(C Minor)"},
    {"Ab", "F", "Ab Major", "(F Minor)"},   {"Db", "Bb", "Db Major", "(Bb Minor)"},
    {"Gb", "Eb", "Gb Major", "(Eb Minor)"}, {"Cb", "Ab", "Cb Major", "(Ab Minor)"},
};

// Gives the measures of the scope what apply gives them; same(m) tells a measure of the
// section. The song is laid out again with the cursor where it was.
template <typename Same, typename Apply>
int32_t applyToScope(Song& song, int scope, Same same, Apply apply) {
    // The measure and column are remembered here because the cursor is put back on them after the
    // new layout.
    Measure* current = song.currentMeasure();
    if (current == nullptr) return 0;
    Column* column = current->columns.cursorItem();
    int32_t changed = 0;
    if (scope == kScopeSong) {
        song.measures.forEach([&](Measure* m) {
            apply(*m);
            ++changed;
        });
    } else {
        // The section test reads the current measure before it changes.
        FarListNode* node = song.measures.cursor;
        // The list is circular, so coming round to the first node marks the end of the song. The
        // test stands at the bottom of the loop so that a cursor on the first measure still
        // counts.
        const FarListNode* end = song.measures.first;
        do {
            Measure* m = static_cast<Measure*>(node->item);
            // The current measure counts in either scope, and the first one that fails the test
            // ends the run. With the cursor on measure 2 of 0 to 5 and another key in measure 4,
            // measures 2 and 3 count, and 5 is not reached.
            if (m != current && (scope == kScopeMeasure || !same(*m))) break;
            ++changed;
            node = node->next;
        } while (node != end);
        node = song.measures.cursor;
        for (int32_t i = 0; i < changed; ++i, node = node->next)
            apply(*static_cast<Measure*>(node->item));
    }
    // The layout comes before the cursor is restored, so the restored position is the one that
    // lasts.
    song.relayoutAll();
    song.restorePosition(current, column);
    song.setModified(1);
    return changed;
}

}  // namespace

const KeyNames& keyNames(int key) {
    // A key outside 0 to 15 gets the names of key 0.
    return kKeyNames[key >= 0 && key < kKeyCount ? key : 0];
}

int32_t setKeySignature(Song& song, int key, int scope) {
    const Measure* current = song.currentMeasure();
    // The old key is copied as a value, since the current measure is itself overwritten.
    const int16_t oldKey = current != nullptr ? current->key : 0;
    const int32_t changed = applyToScope(
        song, scope, [&](const Measure& m) { return m.key == oldKey; },
        [&](Measure& m) {
            m.key = static_cast<int16_t>(key);
            m.dirty = 1;
        });
    // The song's current key is set even when there was no measure to change and the count is 0.
    song.currentKey = static_cast<int16_t>(key);
    return changed;
}

int32_t setTimeSignature(Song& song, int numerator, int denominator, int scope) {
    const Measure* current = song.currentMeasure();
    const int16_t oldNumerator = current != nullptr ? current->timeNumerator : 4;
    const int16_t oldDenominator = current != nullptr ? current->timeDenominator : 4;
    const int32_t changed = applyToScope(
        song, scope,
        [&](const Measure& m) {
            return m.timeNumerator == oldNumerator && m.timeDenominator == oldDenominator;
        },
        [&](Measure& m) {
            m.timeNumerator = static_cast<int16_t>(numerator);
            m.timeDenominator = static_cast<int16_t>(denominator);
            m.dirty = 1;
        });
    song.currentTimeNumerator = static_cast<int16_t>(numerator);
    song.currentTimeDenominator = static_cast<int16_t>(denominator);
    return changed;
}

MeasureEnd endOpenMeasure(Song& song) {
    Measure* measure = song.currentMeasure();
    // Without a current measure the answer is Closed too, so a caller that goes on to use the
    // measure must check for null itself.
    if (measure == nullptr || measure->barType != kBarOpen) return MeasureEnd::Closed;
    if (song.measureCount() >= kMaxMeasures) {
        measure->barType = kBarFinal;
        measure->dirty = 1;
        song.setModified(1);
        return MeasureEnd::SongEnded;
    }
    // The new measure is made before the old one is touched, so a failure leaves the bar line
    // open; only the cursor has to be put back.
    if (song.appendMeasureAfter() == 0) {
        song.measures.findItem(measure);
        return MeasureEnd::NoMemory;
    }
    // The cursor is on the new measure by now, while this pointer still means the one being
    // closed.
    measure->barType = kBarSingle;
    measure->dirty = 1;
    song.setModified(1);
    return MeasureEnd::Appended;
}

// The roots stand in pairs six semitones apart, such as C 0 and F# 6, so the position of a button
// is not its pitch class.
const ChordRoot kChordRootTable[kChordRoots] = {
    {"C     ", 0, "C"}, {"F#(Gb)", 6, "F#"},  {"Db(C#)", 1, "Db"}, {"G     ", 7, "G"},
    {"D     ", 2, "D"}, {"Ab(G#)", 8, "Ab"},  {"Eb(D#)", 3, "Eb"}, {"A     ", 9, "A"},
    {"E     ", 4, "E"}, {"Bb(A#)", 10, "Bb"}, {"F     ", 5, "F"},  {"B(Cb) ", 11, "B"},
};

const ChordType kChordTypeTable[kChordTypes] = {
    {"Major", false, kTriad, "", " Major"},
    {"Minor", true, kTriad, "m", " Minor"},
    {"7", false, kSeventh, "7", " Dominant 7th"},
    {"m7", true, kSeventh, "m7", " Minor 7th"},
    {"M7", false, kMajorSeventh, "M7", " Major 7th"},
    {"6", false, kSixth, "6", " Major sixth"},
    {"m6", true, kSixth, "m6", " Minor sixth"},
    {"aug 5", false, kAugmented, "+", " Augmented"},
    {"dim", false, kDiminished, "dim", " Diminished"},
};

int chordCodeOf(int root, int type) {
    // Codes 0 to 11 are for types without the minor flag and 12 to 23 for those with it: A with
    // "m7" is 9 + 12 = 21. "dim" has no flag, so F# dim is 6 and only its kind sets it apart from
    // F# major.
    return kChordRootTable[root].pitchClass + (kChordTypeTable[type].minor ? 12 : 0);
}

void defaultChordLabel(Column& column, char* text, int size) {
    // Naming the chord overwrites the column's own label, so the label and flags are saved and put
    // back at the end. The name has to be copied into text before that.
    const FarTextString saved = column.label;
    const uint8_t flags = column.flags;
    column.clearUserLabel();
    nameChord(column);
    std::snprintf(text, static_cast<std::size_t>(size), "%s", column.label.text());
    column.label = saved;
    column.flags = flags;
}

bool applyUserLabel(Column& column, const char* text, const char* defaultLabel) {
    if (std::strcmp(text, column.label.text()) == 0) return false;
    // setLabel makes the text the user's own label; if it turns out to be the default, that is
    // undone just below and the chord is named afresh.
    column.setLabel(text);
    if (std::strcmp(text, defaultLabel) == 0) {
        // The label follows the chord again.
        column.clearUserLabel();
        nameChord(column);
    }
    return true;
}

bool applyMeasureLyric(Measure& measure, const char* text) {
    if (std::strcmp(text, measure.lyric.text()) == 0) return false;
    measure.setLyric(text);
    return true;
}

bool applyTextMode(Song& song, int mode) {
    if (mode == song.textMode) return false;
    song.textMode = static_cast<int16_t>(mode);
    Measure* measure = song.currentMeasure();
    Column* column = measure != nullptr ? measure->columns.cursorItem() : nullptr;
    // The text mode affects the whole song, so all measures are marked before the new layout.
    song.measures.forEach([](Measure* m) { m->dirty = 1; });
    song.relayoutAll();
    song.restorePosition(measure, column);
    return true;
}
