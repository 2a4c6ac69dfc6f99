// The one song in memory: its measures, the measure buffer, the entry column and the column
// clipboard, the settings and the song-wide editing state.
#pragma once

#include <cstdint>

#include "core/far_list.h"
#include "song/column.h"
#include "song/measure.h"
#include "song/song_settings.h"

// Layout state handed to the width computation: a key or time signature is drawn only where
// it changes (the first measure always draws both).
struct LayoutContext {
    bool firstMeasure = true;
    int16_t previousKey = 0;
    int16_t previousTimeNumerator = 4;
    int16_t previousTimeDenominator = 4;
};

// What the screens above the model do when the song changes; every entry may stay null.
struct SongHooks {
    // New song ran: reset the note-entry cursor, the measure markers and the view, redraw.
    void (*songRenewed)() = nullptr;
    // The number of measures changed (the scroll bar's highest measure number).
    void (*measureCountChanged)(int32_t count) = nullptr;
    // The modified flag changed (the mark on the top line).
    void (*showModifiedMark)(int16_t modified) = nullptr;
    // The drawn width of a measure (the layout pass); null leaves widths and dirty flags alone.
    int16_t (*measureWidth)(Measure& measure, const LayoutContext& context) = nullptr;
};
extern SongHooks songHooks;

struct Song {
    FarListOf<Measure> measures;  // never empty while the program runs; cursor = current
    FarListOf<Measure> measureBuffer;
    Column entryColumn;
    Column columnClipboard;

    SongSettings settings;
    int16_t textMode = kTextChordLabels;
    int16_t currentKey = kKeyCSharpSide;
    int16_t currentTimeNumerator = 4;
    int16_t currentTimeDenominator = 4;
    char fileName[13] = "NONAME.PNO";
    int16_t modified = 0;

    Song() = default;
    Song(const Song&) = delete;
    Song& operator=(const Song&) = delete;
    ~Song();

    Measure* currentMeasure() const { return measures.cursorItem(); }
    int32_t measureCount() const { return measures.count; }

    // Defaults, then clearSong; tells the screens.
    void newSong();
    // Empties everything and leaves one empty measure (ends the program when even that fails).
    void clearSong();
    // A new measure with the current key and time and one empty column, after (before) the
    // current one; it becomes current. 0 at the 999-measure limit or without memory.
    int appendMeasureAfter();
    int appendMeasureBefore();
    // Frees the current measure; the next one becomes current. The song never becomes empty.
    void deleteCurrentMeasure();
    void deleteAllMeasures();
    // 0-based index of the measure (the cursor moves to it), -1 when not in the song.
    int32_t measureIndex(const Measure* measure);
    Measure* gotoMeasure(int32_t index) { return measures.itemAt(index); }
    void restorePosition(Measure* measure, Column* column);

    // A copy after the buffer's cursor; an open bar becomes a single bar line.
    int copyToBuffer(const Measure& measure);
    void removeBufferMeasure();
    void emptyBuffer();

    // Prepares and measures every measure from the first.
    void relayoutAll();
    void setModified(int16_t value);

    int32_t memorySize() const;
    int32_t fileSize() const;
    int32_t bufferMemorySize() const;
    int32_t bufferFileSize() const;

  private:
    Measure* newEditorMeasure();
};

// The program-wide song.
extern Song* theSong;

// Allocates the song in far memory (fatal when impossible) and makes it theSong.
Song* createSong();
void destroySong();

// What the shell's releaseMemory hook does for the model: clears farAllocFailed and empties
// the measure buffer. 1 when memory was freed.
int16_t releaseSongMemory();
// Calls the releaseMemory hook (the shell's, which clears the flag and empties the buffer).
void callReleaseMemory();
