#include "edit/chord_write_in.h"

#include "core/far_list.h"
#include "edit/entry_column.h"
#include "edit/entry_state.h"
#include "song/chords.h"

bool chordWriteIn(Song& song, int chordCode, int chordKind, int duration) {
    Measure* measure = song.currentMeasure();
    if (measure == nullptr) return true;
    const Column* current = measure->columns.cursorItem();
    entryMode = current != nullptr && !current->isEmpty() ? kEntryInsert : kEntryAdd;
    Column& entry = song.entryColumn;
    entry.empty();
    entry.measure = measure;
    buildChord(entry, chordCode, chordKind, duration);
    // Written as the window writes its column when it closes.
    if (!farAllocFailed) writeBackEntry(song);
    // Nothing stays in the entry column that could outlive its measure.
    entry.measure = nullptr;
    entry.empty();
    entry.flags = 0;
    return !farAllocFailed;
}
