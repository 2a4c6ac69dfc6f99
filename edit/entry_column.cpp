/*
 * Edits one clef of the song's entry column at a cursor place and carries the result back into the
 * current measure. A place gives a white key, and the live accidental state turns that key into
 * the pitch to enter. prepareEntry has to run first, as it fills the column, the saved and the
 * live accidentals and the cursors. The tools then change notes and live accidentals together, and
 * at the end writeBackEntry stores the column or restoreTakenNotes puts back what the opening took
 * out. The state is global and shared, so the tools take no song or clef of their own.
 */
#include "edit/entry_column.h"

#include <algorithm>

#include "core/far_list.h"
#include "song/song.h"
#include "song/spelling.h"

namespace {

// The half line of middle C's place: line 11 in the treble, line 17 in the bass.
int middleCHalfLine(int clef) {
    return clef == kTreble ? 22 : 34;
}

constexpr int kTopHalfLine = 1;      // the space below line 0
constexpr int kBottomHalfLine = 51;  // the space below line 25

Column& entry() {
    return theSong->entryColumn;
}

// An entry column without a measure falls back on the song's current key.
int entryKey() {
    const Measure* measure = entry().measure;
    if (measure != nullptr) return measure->key;
    return theSong->currentKey;
}

StaffPosition& cursor() {
    return entryCursor[entryClef];
}

int naturalOf(const Note& note) {
    return naturalPitchOf(note.step, note.octave);
}

// The accidental in force for the note's letter goes back to what it was before the column.
void restoreAccidental(int clef, const Note& note) {
    const int natural = naturalOf(note);
    if (note.isRest() || natural < 0 || natural > 127) return;
    // The table is indexed by the white key, so removing an F sharp of pitch 66 restores entry 65.
    entryAccidentals.table[clef][natural] = savedAccidentals.table[clef][natural];
}

// Selects and removes the note; its accidental no longer counts.
void removeNote(int clef, Note* note) {
    Column& column = entry();
    FarListNode* node = column.notes[clef].first;
    // The count ends the walk, not a null link. The node found has to become the cursor because
    // removeSelectedNote takes out whatever is selected.
    for (int32_t i = 0; i < column.notes[clef].count; ++i, node = node->next) {
        if (node->item != note) continue;
        restoreAccidental(clef, *note);
        column.notes[clef].cursor = node;
        column.removeSelectedNote(clef);
        return;
    }
}

// Adds the note and runs the accidental rule for it; false when the clef holds its pitch.
bool addWithRule(int clef, const Note& note) {
    Column& column = entry();
    if (!column.addPreparedNote(clef, note)) return false;
    // The note just added is the selected one. Applying its accidental to the live state lets
    // later notes of the column be judged against it.
    Note* added = column.selectedNote(clef);
    if (added != nullptr && !added->isRest()) entryAccidentals.apply(*added, clef, entryKey());
    return true;
}

Note* restOf(int clef) {
    Note* rest = nullptr;
    entry().notes[clef].forEach([&](Note* note) {
        if (note->isRest()) rest = note;
    });
    return rest;
}

Note* firstNoteOf(int clef) {
    Note* first = nullptr;
    entry().notes[clef].forEach([&](Note* note) {
        if (first == nullptr && !note->isRest()) first = note;
    });
    return first;
}

// The rest stands above the clef's highest note when that is higher than its own row.
void placeRestAboveNotes(int clef) {
    Note* rest = restOf(clef);
    Note* top = firstNoteOf(clef);
    if (rest == nullptr || top == nullptr) return;
    const int u = std::max(0, top->staffLine - (top->onLine() ? 1 : 0) - 4);
    int row = rest->staffLine;
    if (rest->duration >= kHalfNote) {
        row -= 3;
        if (u < row) row = u;
    } else if (u < row) {
        row = u;
    }
    // The rest is only ever moved up, and max keeps a negative row out of the unsigned field.
    if (row < rest->staffLine) rest->staffLine = static_cast<uint8_t>(std::max(row, 0));
}

// Replaces the note by the nearest pitch up (+1) or down (-1) that the clef has neither at that
// pitch nor at that place, spelled in the key with every sharp (7) or every flat (15).
bool shift(Note* note, int direction) {
    const int clef = entryClef;
    Column& column = entry();
    const Note old = *note;
    // Raising E4 (64) while F4 (65) is in the clef: 65 is taken, 66 would be F sharp on F4's
    // place, so 67 (G4) is used. The note's own old place is no obstacle, which lets E4 become E
    // sharp when 65 is free. If the range ends first, the note stays as it was.
    for (int pitch = old.pitch + direction; pitch >= kLowestKey && pitch <= kHighestKey;
         pitch += direction) {
        if (column.hasPitch(clef, pitch)) continue;
        Note moved = spellNote(clef, pitch, old.duration, direction > 0 ? 7 : 15, kNoChord);
        if (column.hasNoteAtPlace(clef, moved) && !(positionOf(moved) == positionOf(old))) continue;
        moved.flags = static_cast<uint8_t>(old.flags & (Note::kFingerBits | Note::kTie));
        removeNote(clef, note);
        // The old note is already gone, so the column has changed even when the new one is
        // refused.
        if (!addWithRule(clef, moved)) return true;
        cursor() = positionOf(moved);
        return true;
    }
    return false;
}

// The note to raise or lower: the one at the cursor, or the first beyond the window's range.
Note* shiftTarget() {
    // noteAtCursor passes over notes with ledgerExtra set, so without the search below they could
    // not be raised or lowered.
    if (Note* note = noteAtCursor()) return note;
    Note* beyond = nullptr;
    entry().notes[entryClef].forEach([&](Note* note) {
        if (beyond == nullptr && !note->isRest() && note->ledgerExtra != 0) beyond = note;
    });
    return beyond;
}

bool changeDuration(Note* note, int delta) {
    if (note == nullptr) return false;
    // Durations are ordered codes one step apart: a quarter plus one is a dotted quarter. A step
    // outside the range leaves the note alone.
    const int d = note->duration + delta;
    if (d < kThirtySecondNote || d > kLongestDuration) return false;
    note->duration = static_cast<int16_t>(d);
    return true;
}

bool changeAll(int delta) {
    Note* first = firstNoteOf(entryClef);
    if (first == nullptr) return false;
    // The first note sets the length for the others, so a chord of uneven lengths comes out even.
    // The range is checked once before the loop, so no chord is left half changed.
    const int d = first->duration + delta;
    if (d < kThirtySecondNote || d > kLongestDuration) return false;
    entry().notes[entryClef].forEach([&](Note* note) {
        if (!note->isRest()) note->duration = static_cast<int16_t>(d);
    });
    return true;
}

// A new note at the cursor's place: the letter from the place, the pitch from the accidental
// state, written with the accidental that makes the difference.
Note noteAtPlace() {
    const int natural = naturalPitchAt(entryClef, cursor());
    // In G major the place of F4 has the white key 65 but the cursor pitch 66, so the note gets
    // pitch 66, step F and a sharp.
    const int pitch = cursorPitch();
    Note note;
    note.pitch = static_cast<uint8_t>(pitch);
    note.duration = entryDuration;
    note.step = static_cast<int16_t>(stepOfPitchClass(natural % 12));
    note.octave = static_cast<int8_t>(octaveOfNatural(natural));
    note.accidental = pitch > natural ? kSharp : pitch < natural ? kFlat : kNoAccidental;
    note.flags = 0;
    placeNote(note, entryClef);
    return note;
}

// The entry clef's note of the cursor pitch written at the cursor's place.
Note* cursorNote() {
    const int natural = naturalPitchAt(entryClef, cursor());
    const int pitch = cursorPitch();
    Note* found = nullptr;
    entry().notes[entryClef].forEach([&](Note* note) {
        // Both must match: E sharp and F share pitch 65 but not the place, while F and F sharp
        // share the place but not the pitch.
        if (!note->isRest() && note->pitch == pitch && naturalOf(*note) == natural) found = note;
    });
    return found;
}

void applyRules(Column& column, AccidentalState& state, int key) {
    for (int clef = 0; clef < kClefCount; ++clef)
        column.notes[clef].forEach([&](Note* note) {
            if (!note->isRest()) state.apply(*note, clef, key);
        });
}

}  // namespace

bool entryTookNotes = false;
// Holds the whole column as it was, not just the notes taken out; restoreTakenNotes skips the
// pitches that are still there.
Column takenFromColumn;

int halfLineOf(StaffPosition position) {
    return 2 * position.line + (position.onLine ? 0 : 1);
}

StaffPosition positionOfHalfLine(int halfLine) {
    return {static_cast<int16_t>(halfLine / 2), halfLine % 2 == 0};
}

StaffPosition positionOf(const Note& note) {
    return {note.staffLine, note.onLine()};
}

int naturalPitchAt(int clef, StaffPosition position) {
    const int steps = middleCHalfLine(clef) - halfLineOf(position);
    // Rounds down instead of toward zero, so that step stays in 0..6 below middle C: -10 steps
    // give octave -2 and step 4, hence 60 - 24 + 7 = 43.
    const int octave = steps >= 0 ? steps / 7 : -((-steps + 6) / 7);
    const int step = steps - 7 * octave;
    const int pitch = kMiddleC + 12 * octave + semitoneOfStep(step);
    return pitch >= 0 && pitch <= 127 ? pitch : 0;
}

int cursorPitch() {
    const int natural = naturalPitchAt(entryClef, cursor());
    // At the ends of the range the accidental is dropped so that the pitch stays in 0..127.
    switch (entryAccidentals.inForce(entryClef, natural)) {
        case kSharp:
            return natural < 127 ? natural + 1 : natural;
        case kFlat:
            return natural > 0 ? natural - 1 : natural;
        default:
            return natural;
    }
}

Note* noteAtCursor() {
    Note* found = nullptr;
    entry().notes[entryClef].forEach([&](Note* note) {
        if (!note->isRest() && note->ledgerExtra == 0 && positionOf(*note) == cursor())
            found = note;
    });
    return found;
}

bool toggleNote() {
    const int pitch = cursorPitch();
    if (pitch < kLowestKey || pitch > kHighestKey) return false;
    // Only a note of the cursor's pitch is toggled off. One that shares the place with another
    // accidental stays, and the cursor pitch is added.
    if (Note* found = cursorNote()) {
        removeNote(entryClef, found);
        return true;
    }
    return addWithRule(entryClef, noteAtPlace());
}

bool setFinger(int finger) {
    if (Note* note = noteAtCursor()) {
        note->setFinger(finger);
        return true;
    }
    const int pitch = cursorPitch();
    if (pitch < kLowestKey || pitch > kHighestKey) return false;
    // With no note at the cursor, a new one is entered there that already carries the finger.
    Note note = noteAtPlace();
    note.setFinger(finger);
    return addWithRule(entryClef, note);
}

bool raiseNote() {
    Note* note = shiftTarget();
    return note != nullptr && shift(note, +1);
}

bool lowerNote() {
    Note* note = shiftTarget();
    return note != nullptr && shift(note, -1);
}

bool toggleTie() {
    Note* note = noteAtCursor();
    if (note == nullptr) return false;
    note->setTie(!note->tie());
    return true;
}

bool toggleTieAll() {
    Note* first = firstNoteOf(entryClef);
    if (first == nullptr) return false;
    // The first note decides for the whole clef, so a mixed chord ends up uniform instead of
    // having each tie flipped.
    const bool on = !first->tie();
    entry().notes[entryClef].forEach([&](Note* note) {
        if (!note->isRest()) note->setTie(on);
    });
    return true;
}

bool toggleTriplet() {
    entry().setTriplet(entryClef, !entry().triplet(entryClef));
    return true;
}

bool shorterNote() {
    return changeDuration(noteAtCursor(), -1);
}
bool longerNote() {
    return changeDuration(noteAtCursor(), +1);
}
bool shorterAll() {
    return changeAll(-1);
}
bool longerAll() {
    return changeAll(+1);
}

bool enterRest(int duration) {
    Column& column = entry();
    Note* rest = restOf(entryClef);
    if (rest != nullptr && rest->duration == duration) {
        removeNote(entryClef, rest);
        return true;
    }
    // A refused rest counts as a change only if the clef had a rest before the call.
    if (!column.addRest(entryClef, duration)) return rest != nullptr;
    placeRestAboveNotes(entryClef);
    return true;
}

bool dotRest() {
    Note* rest = restOf(entryClef);
    if (rest == nullptr || isDotted(rest->duration) || rest->duration == kThirtySecondNote)
        return false;
    // One more than an undotted code is its dotted form, which is why dotted rests are turned away
    // above.
    rest->duration = static_cast<int16_t>(rest->duration + 1);
    return true;
}

bool removeRest() {
    Note* rest = restOf(entryClef);
    if (rest == nullptr) return false;
    removeNote(entryClef, rest);
    return true;
}

bool clearEntryClef() {
    entry().emptyClef(entryClef);
    // This resets both clefs at once, which also drops what the other clef's notes had set, so
    // those are applied again below.
    entryAccidentals = savedAccidentals;
    const int other = 1 - entryClef;
    entry().notes[other].forEach([&](Note* note) {
        if (!note->isRest()) entryAccidentals.apply(*note, other, entryKey());
    });
    return true;
}

bool midiNote(int pitch) {
    if (pitch < kLowestKey || pitch > kHighestKey) return false;
    const int clef = entryClef;
    Note spelled = spellNote(clef, pitch, entryDuration, theSong->currentKey, kNoChord);
    Column& column = entry();
    Note* samePitch = nullptr;
    Note* samePlace = nullptr;
    column.notes[clef].forEach([&](Note* note) {
        if (note->isRest()) return;
        if (note->pitch == pitch) samePitch = note;
        if (note->ledgerExtra == 0 && spelled.ledgerExtra == 0 &&
            positionOf(*note) == positionOf(spelled))
            samePlace = note;
    });
    // A pitch already standing at its spelled place is toggled off. The same pitch written at
    // another place is replaced by the new spelling, and otherwise a different pitch on that place
    // gives way to the new note.
    if (samePitch != nullptr && samePitch == samePlace) {
        removeNote(clef, samePitch);
        return true;
    }
    if (samePitch != nullptr)
        removeNote(clef, samePitch);
    else if (samePlace != nullptr)
        removeNote(clef, samePlace);
    addWithRule(clef, spelled);
    return true;
}

bool removeAtCursor() {
    if (Note* note = noteAtCursor()) {
        removeNote(entryClef, note);
        return true;
    }
    Note* rest = restOf(entryClef);
    if (rest == nullptr) return false;
    const bool only = entry().notes[entryClef].count == 1;
    // Comparing line numbers alone lets the cursor be on the rest's line or in the space below it.
    if (!only && rest->staffLine != cursor().line) return false;
    removeNote(entryClef, rest);
    return true;
}

bool moveCursorTo(StaffPosition position) {
    // A move past either end is clamped back to the place already held, so the caller gets false.
    const int h = std::clamp(halfLineOf(position), kTopHalfLine, kBottomHalfLine);
    const StaffPosition p = positionOfHalfLine(h);
    if (p == cursor()) return false;
    cursor() = p;
    return true;
}

bool cursorUp() {
    return moveCursorTo(positionOfHalfLine(halfLineOf(cursor()) - 1));
}

bool cursorDown() {
    return moveCursorTo(positionOfHalfLine(halfLineOf(cursor()) + 1));
}

bool cursorToNoteAbove() {
    const int here = halfLineOf(cursor());
    // The nearest note above has the largest half line still smaller than the cursor's; -1 means
    // none was found.
    int best = -1;
    entry().notes[entryClef].forEach([&](const Note* note) {
        if (note->isRest() || note->ledgerExtra != 0) return;
        const int h = halfLineOf(positionOf(*note));
        if (h < here && h > best) best = h;
    });
    return best >= 0 && moveCursorTo(positionOfHalfLine(best));
}

bool cursorToNoteBelow() {
    const int here = halfLineOf(cursor());
    // 1000 lies beyond the last half line, 51, so it can stand for no note found.
    int best = 1000;
    entry().notes[entryClef].forEach([&](const Note* note) {
        if (note->isRest() || note->ledgerExtra != 0) return;
        const int h = halfLineOf(positionOf(*note));
        if (h > here && h < best) best = h;
    });
    return best < 1000 && moveCursorTo(positionOfHalfLine(best));
}

bool cursorToLetter(char letter) {
    static const char kLetters[] = "CDEFGAB";
    int step = -1;
    for (int i = 0; i < 7; ++i)
        if (kLetters[i] == letter) step = i;
    if (step < 0) return false;
    // First press: the octave G3..F4 (treble) or G1..F2 (bass); G lowest.
    static const int kTrebleFirst[7] = {22, 21, 20, 19, 25, 24, 23};
    // The bass places are the treble ones 26 half lines further down: C is 22 in the treble and 48
    // in the bass.
    const int first = kTrebleFirst[step] + (entryClef == kBass ? 26 : 0);
    int h = first;
    if (letter == lastLetterKey) {
        // Seven half lines up are one octave. Past the top, the letter starts again from its
        // lowest place, found by going down in sevens from its first one.
        h = halfLineOf(cursor()) - 7;
        if (h < 0) {
            h = first;
            while (h + 7 <= kBottomHalfLine) h += 7;
        }
    }
    // Remembered even if the cursor then does not move, so the next press of the same letter
    // climbs.
    lastLetterKey = letter;
    const StaffPosition p = positionOfHalfLine(std::clamp(h, kTopHalfLine, kBottomHalfLine));
    if (p == cursor()) return false;
    cursor() = p;
    return true;
}

StaffPosition positionAtY(int y) {
    const int row = (y - 8) / 8;
    const int r = (y - 8) % 8;
    if (row >= 26) return {25, false};
    if (r <= 1)
        return row == 0 ? StaffPosition{0, false} : StaffPosition{static_cast<int16_t>(row), true};
    if (r <= 5) return {static_cast<int16_t>(row), false};
    if (row == 25) return {25, false};
    return {static_cast<int16_t>(row + 1), true};
}

void prepareEntry(Song& song) {
    Measure* measure = song.currentMeasure();
    entryWindowOpen = 1;
    entryChanged = 0;
    entryTookNotes = false;
    takenFromColumn.empty();
    lastLetterKey = 0;
    Column& e = song.entryColumn;
    e.empty();
    e.flags = 0;
    e.measure = measure;
    if (measure == nullptr) return;
    // An empty measure gets an empty column, so that there is one for the cursor to stand on.
    if (measure->columns.count == 0) {
        Column empty;
        measure->insertColumnFirst(empty);
    }
    Column* column = measure->columns.cursorItem();
    savedAccidentals = prepareMeasure(*measure, column);
    if (column == nullptr) return;
    if (entryMode == kEntryEdit) {
        // Two notes of one clef at one place cannot be edited: they are taken out to be merged
        // back once the user has moved them apart.
        bool clash = false;
        for (int clef = 0; clef < kClefCount; ++clef) {
            const Note* before = nullptr;
            column->notes[clef].forEach([&](const Note* note) {
                // Only neighbours in the list are compared, so this relies on notes of one place
                // lying side by side.
                if (before != nullptr && !note->isRest() && !before->isRest() &&
                    positionOf(*note) == positionOf(*before))
                    clash = true;
                before = note;
            });
        }
        if (clash) {
            entryMode = kEntryMerge;
            // Copied before the loop strips the column, while the notes to be restored are still
            // in it.
            takenFromColumn = *column;
            entryTookNotes = true;
            for (int clef = 0; clef < kClefCount; ++clef) {
                FarListOf<Note>& list = column->notes[clef];
                // Removing note i brings the next one to index i, so i advances only when the note
                // stays. Of notes sharing a place the first stays in the column and the later ones
                // go to the entry column.
                for (int32_t i = 1; i < list.count;) {
                    list.toFirst();
                    for (int32_t k = 0; k < i; ++k) list.toNext();
                    const Note* note = list.cursorItem();
                    const Note* prev = static_cast<const Note*>(list.cursor->prev->item);
                    if (!note->isRest() && !prev->isRest() &&
                        positionOf(*note) == positionOf(*prev)) {
                        e.addPreparedNote(clef, *note);
                        column->removeSelectedNote(clef);
                    } else {
                        ++i;
                    }
                }
            }
        } else {
            e = *column;
            e.measure = measure;
        }
    }
    // The live state starts from the accidentals before the column and then takes in the entry
    // column's own notes. The saved state stays as it was, for removeNote and clearEntryClef to go
    // back to.
    entryAccidentals = savedAccidentals;
    applyRules(e, entryAccidentals, measure->key);

    const bool firstColumn = measure->columns.cursor == measure->columns.first;
    for (int clef = 0; clef < kClefCount; ++clef) {
        if (column->hasNotes(clef)) {
            if (const Note* selected = column->selectedNote(clef))
                entryCursor[clef] = positionOf(*selected);
        } else if (firstColumn) {
            entryCursor[clef] = {static_cast<int16_t>(clef == kTreble ? 11 : 23), true};
        }
    }
}

void restoreTakenNotes(Song& song) {
    Measure* measure = song.currentMeasure();
    if (!entryTookNotes || measure == nullptr || measure->columns.cursor == nullptr) return;
    // Cleared here and in writeBackEntry, so the notes go back at most once. The measure's cursor
    // must still be on the column they came from.
    entryTookNotes = false;
    Column* current = measure->columns.cursorItem();
    for (int clef = 0; clef < kClefCount; ++clef) {
        takenFromColumn.notes[clef].forEach([&](const Note* note) {
            if (!current->hasPitch(clef, note->pitch)) current->addPreparedNote(clef, *note);
        });
    }
    takenFromColumn.empty();
    measure->dirty = 1;
}

// Edit replaces the current column, merge adds to it, and the other modes insert a new column
// before it. True means that a write was tried; whether memory sufficed has to be read from
// farAllocFailed.
bool writeBackEntry(Song& song) {
    Column& e = song.entryColumn;
    Measure* measure = song.currentMeasure();
    if (measure == nullptr) return false;
    if (entryMode == kEntryEdit && entryChanged == 0) return false;
    // An edit that emptied the column still goes on, since it has to delete the old one.
    if (entryMode != kEntryEdit && e.isEmpty()) return false;
    Column* current = measure->columns.cursorItem();
    if (entryMode == kEntryMerge) {
        if (current == nullptr) return false;
        for (int clef = 0; clef < kClefCount; ++clef) {
            e.notes[clef].forEach([&](const Note* note) {
                if (!current->hasPitch(clef, note->pitch)) current->addPreparedNote(clef, *note);
            });
            // A merge can turn the triplet on but not off.
            if (e.triplet(clef)) current->setTriplet(clef, true);
        }
        measure->dirty = 1;
    } else {
        bool appendAtEnd = false;
        if (entryMode == kEntryEdit && current != nullptr) {
            // Asked before the deletion, which takes the cursor's column away. The replacement of
            // a last column has to go behind the new last one; inserted before it, it would stand
            // one place too early.
            appendAtEnd = measure->columns.cursorIsLast();
            measure->deleteCurrentColumn();
        }
        if (!e.isEmpty()) {
            if (appendAtEnd && measure->columns.count > 0) {
                measure->columns.toLast();
                measure->insertColumn(e);
            } else {
                measure->insertColumnBefore(e);
            }
        }
        measure->dirty = 1;
    }
    entryTookNotes = false;
    takenFromColumn.empty();
    song.setModified(1);
    return true;
}
