/*
 * Manages the song's measure list and the measure buffer. New measures take the current key and
 * time signature, are linked in beside the cursor and are reported through songHooks. Clearing the
 * song or deleting its last measure puts an empty one in its place. When memory is short the
 * buffer is given up: callReleaseMemory goes out through the program's hook, and releaseSongMemory
 * does the freeing for the model.
 */
#include "song/song.h"

#include <cstring>

#include "core/hooks.h"
#include "song/far_insert.h"
#include "song/spelling.h"

SongHooks songHooks;
Song* theSong = nullptr;

Song* createSong() {
    Song* song = farNew<Song>();
    requireMemory(song);
    theSong = song;
    return song;
}

void destroySong() {
    farDelete(theSong);
    theSong = nullptr;
}

// The failure flag is cleared before the early return, so a later check sees only new failures
// even when there was nothing to free.
int16_t releaseSongMemory() {
    farAllocFailed = 0;
    if (theSong == nullptr || theSong->measureBuffer.count == 0) return 0;
    theSong->emptyBuffer();
    return 1;
}

void callReleaseMemory() {
    programHooks.releaseMemory();
}

Song::~Song() {
    // The entry column may still name a measure (the window open at the end): not once it is gone.
    entryColumn.measure = nullptr;
    columnClipboard.measure = nullptr;
    deleteAllItems(measures);
    deleteAllItems(measureBuffer);
}

// The key and time are set before clearSong because the empty measure made there copies them. The
// screens are told last, when the song is complete.
void Song::newSong() {
    std::strcpy(fileName, "NONAME.PNO");
    currentKey = kKeyCSharpSide;
    currentTimeNumerator = 4;
    currentTimeDenominator = 4;
    settings = SongSettings();
    textMode = kTextChordLabels;
    clearSong();
    if (songHooks.songRenewed) songHooks.songRenewed();
}

void Song::clearSong() {
    // Asks for memory before the old measures go, so that the one new measure has the best chance
    // of being allocated.
    callReleaseMemory();
    deleteAllItems(measures);
    if (!appendMeasureAfter()) abortProgram("Out of memory. Program aborted.");
    entryColumn.empty();
    columnClipboard.empty();
    emptyBuffer();
}

// Null stands for both the measure limit and a lack of memory; callers cannot tell them apart. A
// measure without its first column is never handed out.
Measure* Song::newEditorMeasure() {
    if (measures.count >= kMaxMeasures) return nullptr;
    Measure* measure = farNew<Measure>();
    if (measure == nullptr) return nullptr;
    measure->key = currentKey;
    measure->timeNumerator = currentTimeNumerator;
    measure->timeDenominator = currentTimeDenominator;
    Column empty;
    if (!measure->insertColumn(empty)) {
        farDelete(measure);
        return nullptr;
    }
    return measure;
}

int Song::appendMeasureAfter() {
    Measure* measure = newEditorMeasure();
    if (measure == nullptr || !insertOwnedAfterCursor(measures, measure)) return 0;
    if (songHooks.measureCountChanged) songHooks.measureCountChanged(measures.count);
    return 1;
}

int Song::appendMeasureBefore() {
    Measure* measure = newEditorMeasure();
    if (measure == nullptr || !insertOwnedBefore(measures, measures.cursor, measure)) return 0;
    if (songHooks.measureCountChanged) songHooks.measureCountChanged(measures.count);
    return 1;
}

void Song::deleteCurrentMeasure() {
    if (measures.cursor == nullptr) return;
    // Has to be read before the deletion, which changes the cursor.
    bool wasLast = measures.cursorIsLast();
    deleteCursorItem(measures);
    // Deleting the third of three measures leaves two and appends an empty one, so the count is
    // three again. If that fails, the second measure stays as the last one and takes the open bar;
    // with no measure left the program ends.
    if (wasLast || measures.count == 0) {
        measures.toLast();
        if (!appendMeasureAfter()) {
            if (measures.count == 0) abortProgram("Out of memory. Program aborted.");
            measures.lastItem()->barType = kBarOpen;
        }
    }
    // Needed for the paths that append nothing; after an append the hook hears the same count a
    // second time.
    if (songHooks.measureCountChanged) songHooks.measureCountChanged(measures.count);
}

void Song::deleteAllMeasures() {
    deleteAllItems(measures);
}

// Walks from the first node, with the count as the limit. The cursor moves only on a match, so a
// failed search leaves the current measure as it was.
int32_t Song::measureIndex(const Measure* measure) {
    FarListNode* node = measures.first;
    for (int32_t i = 0; i < measures.count; ++i, node = node->next) {
        if (node->item == measure) {
            measures.cursor = node;
            return i;
        }
    }
    return -1;
}

void Song::restorePosition(Measure* measure, Column* column) {
    // The measure's columns are looked at only once the song is known to hold it, since a
    // remembered pointer may outlive its measure.
    if (measure == nullptr || !measures.findItem(measure)) return;
    if (column != nullptr) measure->columns.findItem(column);
}

int Song::copyToBuffer(const Measure& measure) {
    Measure* copy = farNew<Measure>(measure);
    if (copy == nullptr) return 0;
    if (copy->barType == kBarOpen) copy->barType = kBarSingle;
    return insertOwnedAfterCursor(measureBuffer, copy);
}

void Song::removeBufferMeasure() {
    deleteCursorItem(measureBuffer);
}

void Song::emptyBuffer() {
    deleteAllItems(measureBuffer);
}

void Song::relayoutAll() {
    LayoutContext context;
    measures.forEach([&](Measure* measure) {
        prepareMeasure(*measure);
        // Without the width hook the dirty flag stays set, as nothing was measured.
        if (songHooks.measureWidth) {
            measure->width = songHooks.measureWidth(*measure, context);
            measure->dirty = 0;
        }
        // Updated after the width is taken, so that the context describes the measure before. With
        // 4/4, 4/4, 3/4 the third measure is compared with 4/4 and needs room for its new time
        // signature.
        context.firstMeasure = false;
        context.previousKey = measure->key;
        context.previousTimeNumerator = measure->timeNumerator;
        context.previousTimeDenominator = measure->timeDenominator;
    });
}

void Song::setModified(int16_t value) {
    // Returning here keeps the hook from redrawing the mark when nothing changed.
    if (modified == value) return;
    modified = value;
    if (songHooks.showModifiedMark) songHooks.showModifiedMark(value);
}

namespace {
int32_t sumMemory(const FarListOf<Measure>& list) {
    int32_t size = 0;
    list.forEach([&](const Measure* measure) { size += measure->memorySize(); });
    return size;
}
int32_t sumFile(const FarListOf<Measure>& list) {
    // The header written by writeSongFileImage: 13 id characters, a line feed, the count word and
    // eight setting words, 13 + 1 + 2 + 16 = 32 bytes.
    int32_t size = 32;
    list.forEach([&](const Measure* measure) { size += measure->fileSize(); });
    return size;
}
}  // namespace

int32_t Song::memorySize() const {
    return sumMemory(measures);
}
int32_t Song::fileSize() const {
    return sumFile(measures);
}
int32_t Song::bufferMemorySize() const {
    return sumMemory(measureBuffer);
}
int32_t Song::bufferFileSize() const {
    return sumFile(measureBuffer);
}
