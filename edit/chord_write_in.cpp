#include "edit/chord_write_in.h"

#include "core/far_list.h"
#include "song/chords.h"

bool chordWriteIn(Song& song, int chordCode, int chordKind, int duration) {
    Measure* measure = song.currentMeasure();
    if (measure == nullptr) return true;
    Column& entry = song.entryColumn;
    entry.empty();
    entry.measure = measure;
    buildChord(entry, chordCode, chordKind, duration);
    if (farAllocFailed || entry.isEmpty()) return !farAllocFailed;
    Column* current = measure->columns.cursorItem();
    // Before the current column, or at the front when it is the first.
    int written;
    if (measure->columns.cursor == nullptr || measure->columns.cursor == measure->columns.first) {
        written = measure->insertColumnFirst(entry);
    } else {
        measure->columns.toPrev();
        written = measure->insertColumn(entry);
    }
    entry.empty();
    if (written == 0 && current != nullptr) measure->columns.findItem(current);
    song.setModified(1);
    return written != 0 && !farAllocFailed;
}
