/*
 * Keeps and owns the notes of each clef in a circular list, highest pitch first, and turns away a
 * pitch the clef already has. The adding methods check for the pitch, find its place and link it
 * there, so the lists never need sorting. The list cursor is the selected note; findPitch,
 * insertions and removals move it. Adding or removing notes also marks the owning measure dirty,
 * which a column without an owner skips.
 */
#include "song/column.h"

#include <cstring>

#include "song/far_insert.h"
#include "song/measure.h"
#include "song/song.h"
#include "song/spelling.h"

void assignModelText(FarTextString& target, const char* text) {
    if (std::strlen(text) <= static_cast<std::size_t>(kMaxTextLength)) {
        target = text;
        return;
    }
    // A text of 100 bytes keeps its first 79; the extra place is for the zero.
    char kept[kMaxTextLength + 1];
    std::memcpy(kept, text, kMaxTextLength);
    kept[kMaxTextLength] = '\0';
    target = kept;
}

// Each insertion goes after the cursor and moves it to the new note, so the order carries over. A
// note that finds no memory is left out and the copy goes on.
Column::Column(const Column& other)
    : measure(other.measure),
      chordCode(other.chordCode),
      chordKind(other.chordKind),
      label(other.label),
      xPos(other.xPos),
      flags(other.flags) {
    for (int clef = 0; clef < kClefCount; ++clef) {
        other.notes[clef].forEach(
            [&](const Note* note) { insertOwnedAfterCursor(notes[clef], farNew<Note>(*note)); });
        // The selection follows the source's selected note.
        if (other.notes[clef].cursor != nullptr && notes[clef].count == other.notes[clef].count) {
            // Both lists are walked in step, which needs equal counts: after a skipped note the
            // same position could hold another pitch.
            FarListNode* from = other.notes[clef].first;
            FarListNode* to = notes[clef].first;
            while (from != other.notes[clef].cursor) {
                from = from->next;
                to = to->next;
            }
            notes[clef].cursor = to;
        }
    }
}

Column::Column(Column&& other)
    : measure(other.measure),
      chordCode(other.chordCode),
      chordKind(other.chordKind),
      label(other.label),
      xPos(other.xPos),
      flags(other.flags) {
    for (int clef = 0; clef < kClefCount; ++clef) {
        notes[clef] = other.notes[clef];
        // Without this reset both columns would own the same notes and free them twice.
        other.notes[clef] = FarListOf<Note>();
    }
}

// The old notes are freed before the copy is made, which leaves more memory for it and marks the
// old measure dirty. Self-assignment must return first, since empty() would free the very notes to
// be copied.
Column& Column::operator=(const Column& other) {
    if (this == &other) return *this;
    empty();
    Column copy(other);
    measure = copy.measure;
    chordCode = copy.chordCode;
    chordKind = copy.chordKind;
    label = copy.label;
    xPos = copy.xPos;
    flags = copy.flags;
    for (int clef = 0; clef < kClefCount; ++clef) {
        notes[clef] = copy.notes[clef];
        // The local copy is destroyed on return and must own no notes by then.
        copy.notes[clef] = FarListOf<Note>();
    }
    return *this;
}

// Freeing notes writes to the measure, so a column that still has notes needs a live measure or a
// null pointer here.
Column::~Column() {
    empty();
}

void Column::markDirty() {
    if (measure != nullptr) measure->dirty = 1;
}

namespace {

// The node a note of the pitch goes before (highest first); null when it is the lowest.
FarListNode* placeOfPitch(const FarListOf<Note>& list, int pitch) {
    FarListNode* node = list.first;
    for (int32_t i = 0; i < list.count; ++i, node = node->next) {
        if (static_cast<Note*>(node->item)->pitch < pitch) break;
    }
    // Being back at the first node has two meanings, told apart by its pitch. With 72, 67, 60 in
    // the list, 76 stops at once and goes in front, while 55 passes all three and gets null, the
    // end.
    if (list.count > 0 && node == list.first && list.firstItem()->pitch >= pitch)
        node = nullptr;  // walked all the way round: the new note is the lowest
    return node;
}

}  // namespace

// Takes over the note: when the insertion is refused the note has been freed, so the caller must
// not use it again.
int Column::insertInOrder(int clef, Note* note) {
    if (note == nullptr) return 0;  // the note itself found no memory
    FarListOf<Note>& list = notes[clef];
    if (!insertOwnedBefore(list, placeOfPitch(list, note->pitch), note)) return 0;
    markDirty();
    return 1;
}

void Column::takeNotes(Column& source) {
    for (int clef = 0; clef < kClefCount; ++clef) {
        FarListOf<Note>& from = source.notes[clef];
        from.toFirst();
        // The count is read before any note is unlinked, so the shrinking list does not end the
        // walk early. If the source holds 72, 64, 60 and this column 64, then 72 and 60 move and
        // the source keeps 64.
        for (int32_t n = from.count; n > 0; --n) {
            const int pitch = from.cursorItem()->pitch;
            if (hasPitch(clef, pitch)) {
                from.toNext();
                continue;
            }
            notes[clef].linkBefore(placeOfPitch(notes[clef], pitch), from.unlinkCursor());
            markDirty();
        }
    }
}

// The spelling key comes from the measure, else from the current song, else it is C on the sharp
// side.
int Column::addNote(int clef, int pitch, int duration, int chordContext) {
    if (hasPitch(clef, pitch)) return 0;
    int key = kKeyCSharpSide;
    if (measure != nullptr)
        key = measure->key;
    else if (theSong != nullptr)
        key = theSong->currentKey;
    Note* note = farNew<Note>();
    if (note != nullptr) spellInto(*note, clef, pitch, duration, key, chordContext);
    return insertInOrder(clef, note);
}

int Column::addPreparedNote(int clef, const Note& note) {
    if (hasPitch(clef, note.pitch)) return 0;
    return insertInOrder(clef, farNew<Note>(note));
}

int Column::addRest(int clef, int duration) {
    // findPitch has put the cursor on the old rest, so that is what gets removed; addNote would
    // refuse a second note of pitch 128. The old rest is gone even if the new one finds no memory.
    if (findPitch(clef, kRestPitch)) removeSelectedNote(clef);
    return addNote(clef, kRestPitch, duration, kNoChord);
}

void Column::removeSelectedNote(int clef) {
    if (notes[clef].cursor == nullptr) return;
    deleteCursorItem(notes[clef]);
    markDirty();
}

bool Column::findPitch(int clef, int pitch) {
    FarListNode* node = notes[clef].first;
    for (int32_t i = 0; i < notes[clef].count; ++i, node = node->next) {
        if (static_cast<Note*>(node->item)->pitch == pitch) {
            notes[clef].cursor = node;
            return true;
        }
    }
    return false;
}

bool Column::hasPitch(int clef, int pitch) const {
    bool found = false;
    notes[clef].forEach([&](const Note* note) { found = found || note->pitch == pitch; });
    return found;
}

bool Column::hasNoteAtPlace(int clef, const Note& other) const {
    bool found = false;
    notes[clef].forEach([&](const Note* note) {
        found = found || (note->staffLine == other.staffLine && note->onLine() == other.onLine() &&
                          note->ledgerExtra == 0 && other.ledgerExtra == 0);
    });
    return found;
}

void Column::emptyClef(int clef) {
    // Returning here keeps an already empty clef from marking the measure dirty.
    if (notes[clef].count == 0) return;
    deleteAllItems(notes[clef]);
    markDirty();
}

void Column::empty() {
    emptyClef(kTreble);
    emptyClef(kBass);
}

int Column::shortestDuration(int clef) const {
    // Type numbers grow with length, so comparing them compares durations: dotted eighth (4) is
    // shorter than quarter (5). Rests count as well.
    int shortest = kLongestDuration;
    notes[clef].forEach([&](const Note* note) {
        if (note->duration < shortest) shortest = note->duration;
    });
    return shortest;
}

int Column::shortestDuration() const {
    int treble = shortestDuration(kTreble);
    int bass = shortestDuration(kBass);
    return treble < bass ? treble : bass;
}

// The flag makes nameChord leave this text alone, even when it is empty.
void Column::setLabel(const char* text) {
    assignModelText(label, text);
    flags |= kUserLabel;
    markDirty();
}

int32_t Column::memorySize() const {
    return 42 + static_cast<int32_t>(label.length()) + 13 * (notes[0].count + notes[1].count);
}

// A chord name from nameChord adds nothing here. Three notes with the user label "Cm7" give 5 + 21
// + 3 + 2 = 31.
int32_t Column::fileSize() const {
    int32_t size = 5 + 7 * (notes[0].count + notes[1].count);
    if (hasUserLabel()) size += static_cast<int32_t>(label.length()) + 2;
    return size;
}
