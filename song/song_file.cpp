/*
 * Reads and writes songs in a binary format and moves the result into or out of a Song. Reading
 * fills a separate SongFileContents, so the song is changed only after the whole file has been
 * accepted; the measure list is then handed over and the source list emptied, because both would
 * free it. Values out of range are replaced by usable ones, while negative counts, too many
 * measures and input that ends early are errors. The reading and writing functions mirror each
 * other field by field and must be changed together. Writing goes through SafeWrite, so a failed
 * save keeps the earlier file.
 */
#include "song/song_file.h"

#include <cstdio>
#include <cstring>

#include "core/hooks.h"
#include "platform/dos.h"
#include "song/far_insert.h"
#include "song/safe_write.h"
#include "song/spelling.h"

// Written to new files. Both ids are accepted on reading, and they have the same length, so that
// one size serves both comparisons.
const char kSongFileId[] = "<<KORVAV1.1>>";
const char kOldSongFileId[] = "<<KORVAV.01>>";

// Frees the measures not handed over, such as those read before an error. Whoever takes the list
// must leave an empty one here.
SongFileContents::~SongFileContents() {
    deleteAllItems(measures);
}

namespace {

// A tempo of 0 becomes 1 and one of 5000 becomes 999, so an odd setting does not make the file
// unreadable.
int16_t clampWord(int16_t value, int16_t low, int16_t high) {
    return value < low ? low : value > high ? high : value;
}

// A text of length bytes (the zero included); the model keeps at most 79 characters.
void readText(ByteInput& in, FarTextString& text) {
    uint8_t length = in.byte();
    char buffer[256];
    in.bytes(buffer, length);
    // The length is at most 255, so this index stays inside the 256 bytes and ends a text that
    // came without its zero.
    buffer[length] = '\0';
    buffer[kMaxTextLength] = '\0';
    // Skips the assignment when both the stored and the new text are empty.
    if (buffer[0] != '\0' || text.length() != 0) text = buffer;
}

// Turns a seven-byte record into a note, putting a default in place of each code out of range: a
// pitch of 200 becomes 128, a rest. The vertical position is not in the record, so placeNote has
// to work it out for the clef. Null means there was no memory.
Note* readNote(ByteInput& in, int clef) {
    uint8_t record[7];
    in.bytes(record, sizeof record);
    Note note;
    note.pitch = record[0] > kRestPitch ? kRestPitch : record[0];
    note.duration = record[1] <= kWholeNote ? record[1] : kDottedWhole;
    note.step = record[2] <= 6 ? record[2] : kNoStep;
    note.accidental = record[3] <= 2 ? record[3] : kNatural;
    note.flags = record[4];
    // The octave takes two bytes in the file, but the low one already carries the sign: FF FF
    // gives -1. The seventh byte is not looked at.
    note.octave = static_cast<int8_t>(record[5]);  // the low byte of the word
    placeNote(note, clef);
    return farNew<Note>(note);
}

// Notes arrive highest first; anything else is put in order and a repeated pitch dropped, so
// that the model's order holds whatever the file says.
int addReadNote(Column& column, int clef, Note* note) {
    if (note == nullptr) return 0;
    FarListOf<Note>& list = column.notes[clef];
    // The quick path for a file in order: a pitch strictly below the last one goes to the end.
    // With 64, 60, 67 the third note fails this test and takes the sorted path below.
    if (list.count == 0 || list.lastItem()->pitch > note->pitch) {
        list.toLast();
        return insertOwnedAfterCursor(list, note);
    }
    // The column gets its own note made from this one, so the one read is freed whatever the
    // outcome.
    int added = column.addPreparedNote(clef, *note);
    farDelete(note);
    // A note that was not added although no allocation failed was a repeated pitch; dropping it
    // counts as success.
    return added || !farAllocFailed;
}

// The column belongs to this function until it is inserted, so the earlier error returns must free
// it. Input that ends early is not reported here: ok is returned, and readMeasure makes the check.
FileResult readColumn(ByteInput& in, Measure& measure) {
    Column* column = farNew<Column>();
    if (column == nullptr) return FileResult::outOfMemory;
    column->measure = &measure;
    for (int clef = 0; clef < kClefCount; ++clef) {
        int16_t count = in.word();
        if (count < 0) {
            farDelete(column);
            return FileResult::readError;
        }
        // Testing the input in each round keeps a large count in a cut-off file from producing
        // thousands of notes out of nothing.
        for (int16_t i = 0; i < count && !in.failed(); ++i) {
            if (!addReadNote(*column, clef, readNote(in, clef))) {
                farDelete(column);
                return FileResult::outOfMemory;
            }
        }
    }
    column->flags = in.byte();
    // The label is in the file only when the flags say so, hence the flags have to be read first.
    if (column->hasUserLabel()) readText(in, column->label);
    // Adding notes moved the cursors, so they go back to the top note.
    for (int clef = 0; clef < kClefCount; ++clef) column->notes[clef].toFirst();
    if (!insertOwnedAfterCursor(measure.columns, column)) return FileResult::outOfMemory;
    return FileResult::ok;
}

FileResult readMeasure(ByteInput& in, Measure& measure) {
    uint8_t key = in.byte();
    // Unknown codes fall back to one fixed value each: a key above 14 becomes 15, a denominator
    // such as 3 becomes 1, a bar type above 4 becomes kBarRepeatTo.
    measure.key = key <= 14 ? key : 15;
    measure.timeNumerator = in.byte();
    uint8_t denominator = in.byte();
    measure.timeDenominator = (denominator == 2 || denominator == 4 || denominator == 8 ||
                               denominator == 16 || denominator == 32)
                                  ? denominator
                                  : 1;
    uint8_t bar = in.byte();
    measure.barType = bar <= 4 ? bar : kBarRepeatTo;
    readText(in, measure.lyric);
    measure.score = in.word();
    int16_t columns = in.word();
    if (columns < 0) return FileResult::readError;
    for (int16_t i = 0; i < columns && !in.failed(); ++i) {
        FileResult result = readColumn(in, measure);
        if (result != FileResult::ok) return result;
    }
    measure.columns.toFirst();
    // This one check covers the fields above as well as the columns, whose loop simply stops when
    // the input fails.
    return in.failed() ? FileResult::readError : FileResult::ok;
}

// The length byte counts the closing zero, as readText expects: "abc" is written as 4, a, b, c, 0
// and an empty text as 1, 0. Longer texts are cut to what the reader keeps.
void writeText(ByteOutput& out, const FarTextString& text) {
    std::size_t length = text.length();
    if (length > static_cast<std::size_t>(kMaxTextLength)) length = kMaxTextLength;
    out.byte(static_cast<uint8_t>(length + 1));
    out.bytes(text.text(), length);
    out.byte(0);
}

// The order of the fields has to match readMeasure and readColumn exactly, since the format has no
// markers to find the way back.
void writeMeasure(ByteOutput& out, const Measure& measure) {
    out.byte(static_cast<uint8_t>(measure.key));
    out.byte(static_cast<uint8_t>(measure.timeNumerator));
    out.byte(static_cast<uint8_t>(measure.timeDenominator));
    out.byte(static_cast<uint8_t>(measure.barType));
    writeText(out, measure.lyric);
    out.word(measure.score);
    out.word(static_cast<int16_t>(measure.columns.count));
    measure.columns.forEach([&](const Column* column) {
        for (int clef = 0; clef < kClefCount; ++clef) {
            out.word(static_cast<int16_t>(column->notes[clef].count));
            column->notes[clef].forEach([&](const Note* note) {
                // The octave is widened to a two-byte word, low byte first, with the sign carried
                // into the high byte: -1 gives FF FF and 4 gives 04 00.
                uint8_t record[7] = {note->pitch,
                                     static_cast<uint8_t>(note->duration),
                                     static_cast<uint8_t>(note->step),
                                     static_cast<uint8_t>(note->accidental),
                                     note->flags,
                                     static_cast<uint8_t>(note->octave),
                                     static_cast<uint8_t>(note->octave < 0 ? 0xFF : 0)};
                out.bytes(record, sizeof record);
            });
        }
        out.byte(column->flags);
        if (column->hasUserLabel()) writeText(out, column->label);
    });
}

// Reports a lack of memory even when the steps returned ok, because some allocations show their
// failure only in farAllocFailed. Releasing memory also clears that flag, so the next command
// starts without it.
FileResult finishRead(FileResult result) {
    if (result == FileResult::outOfMemory || farAllocFailed) {
        callReleaseMemory();
        return FileResult::outOfMemory;
    }
    return result;
}

FileResult readWholeFile(const char* path, SongFileContents& contents) {
    platform::DosFile file;
    if (!file.open(path, platform::DosFile::Mode::Read)) return FileResult::cannotOpen;
    DosFileInput in(file);
    if (!readSongFileId(in)) return FileResult::invalidId;
    FileResult result = readSongBody(in, contents);
    // A parse can end well although the file reported an error, so the file's own state is asked
    // as well.
    if (result == FileResult::ok && file.error()) result = FileResult::readError;
    return result;
}

}  // namespace

// Takes exactly one id and its line feed from the input, leaving it at the measure count. Input
// that is too short counts as a wrong id.
bool readSongFileId(ByteInput& in) {
    char line[kSongFileIdLength];
    in.bytes(line, sizeof line);
    if (in.failed() || line[kSongFileIdLength - 1] != '\n') return false;
    return std::memcmp(line, kSongFileId, kSongFileIdLength - 1) == 0 ||
           std::memcmp(line, kOldSongFileId, kSongFileIdLength - 1) == 0;
}

// Expects the input just behind the id line. After an error the measures read so far stay in
// contents, whose destructor frees them.
FileResult readSongBody(ByteInput& in, SongFileContents& contents) {
    int16_t count = in.word();
    SongSettings& s = contents.settings;
    s.tempo = clampWord(in.word(), 1, 999);
    s.trebleChannel = clampWord(in.word(), 0, 16);
    s.bassChannel = clampWord(in.word(), 0, 16);
    s.trebleVolume = clampWord(in.word(), 0, 127);
    s.bassVolume = clampWord(in.word(), 0, 127);
    s.trebleInstrument = clampWord(in.word(), 1, 128);
    s.bassInstrument = clampWord(in.word(), 1, 128);
    contents.textMode = clampWord(in.word(), kTextNone, kTextLyrics);
    // One check after the nine words, before anything is allocated; the clamped settings do not
    // matter if the input has failed.
    if (in.failed() || count < 0 || count > kMaxMeasures) return FileResult::readError;
    for (int16_t i = 0; i < count; ++i) {
        Measure* measure = farNew<Measure>();
        if (measure == nullptr) return finishRead(FileResult::outOfMemory);
        // The measure is linked in before it is read, so that contents already owns it if reading
        // fails. Going to the end first keeps the order of the file.
        contents.measures.toLast();
        if (!insertOwnedAfterCursor(contents.measures, measure))
            return finishRead(FileResult::outOfMemory);
        FileResult result = readMeasure(in, *measure);
        if (result != FileResult::ok) return finishRead(result);
    }
    contents.measures.toFirst();
    return finishRead(FileResult::ok);
}

// The same reading as from disk, for a song held in memory.
FileResult readSongBytes(const uint8_t* data, std::size_t size, SongFileContents& contents) {
    MemoryInput in(data, size);
    if (!readSongFileId(in)) return FileResult::invalidId;
    return readSongBody(in, contents);
}

FileResult readSongFile(const char* path, SongFileContents& contents) {
    return readWholeFile(path, contents);
}

void writeSongFileImage(ByteOutput& out, const SongSettings& settings, int16_t textMode,
                        const FarListOf<Measure>& measures) {
    out.bytes(kSongFileId, kSongFileIdLength - 1);
    out.byte('\n');
    out.word(static_cast<int16_t>(measures.count));
    const SongSettings& s = settings;
    // readSongBody takes these eight words in the same order; swapping two would exchange settings
    // without any error.
    for (int16_t value : {s.tempo, s.trebleChannel, s.bassChannel, s.trebleVolume, s.bassVolume,
                          s.trebleInstrument, s.bassInstrument, textMode})
        out.word(value);
    measures.forEach([&](const Measure* measure) { writeMeasure(out, *measure); });
}

FileResult writeSongFile(const char* path, const SongSettings& settings, int16_t textMode,
                         const FarListOf<Measure>& measures) {
    SafeWrite writer;
    if (!writer.open(path)) return FileResult::cannotOpen;
    DosFileOutput out(writer.file());
    writeSongFileImage(out, settings, textMode, measures);
    // The flush runs before commit and passes on the buffered bytes; its failure makes commit
    // discard the temporary file.
    return writer.commit(!out.flush()) ? FileResult::ok : FileResult::writeError;
}

// An error while reading returns before the song is touched, except that running out of memory
// gives up the measure buffer through finishRead.
FileResult openSongFile(Song& song, const char* path) {
    SongFileContents contents;
    FileResult result = readWholeFile(path, contents);
    if (result != FileResult::ok) return result;
    // The buffer belongs to no song: it survives opening another one.
    FarListOf<Measure> buffer = song.measureBuffer;
    // The list is detached, not copied, so that neither clearSong nor the release hook called in
    // newSong finds any measures to free. It is put back right after.
    song.measureBuffer = FarListOf<Measure>();
    song.newSong();
    song.measureBuffer = buffer;
    // newSong left one empty measure, which must be freed before the list is overwritten.
    song.deleteAllMeasures();
    song.measures = contents.measures;
    contents.measures = FarListOf<Measure>();
    song.settings = contents.settings;
    song.textMode = contents.textMode;
    // A file may hold no measures at all, but the song needs one for the code below.
    if (song.measures.count == 0 && !song.appendMeasureAfter())
        abortProgram("Out of memory. Program aborted.");
    song.measures.forEach([&](Measure* measure) {
        measure->dirty = 1;
        measure->columns.forEach([&](Column* column) { column->measure = measure; });
    });
    // The measures were linked in directly, so their widths have not been worked out in this song
    // yet.
    song.relayoutAll();
    song.measures.toFirst();
    Measure* first = song.currentMeasure();
    // New measures copy these values, so they continue in the signature of the opened song and not
    // in the defaults set by newSong.
    song.currentKey = first->key;
    song.currentTimeNumerator = first->timeNumerator;
    song.currentTimeDenominator = first->timeDenominator;
    fileNameOfPath(path, song.fileName, sizeof song.fileName);
    // Replacing the list bypassed appendMeasureAfter, which would have reported the count.
    if (songHooks.measureCountChanged) songHooks.measureCountChanged(song.measures.count);
    return FileResult::ok;
}

// The name and the modified mark change only after the file is in place, so a failed save still
// shows the song as unsaved under its old name.
FileResult saveSongFile(Song& song, const char* path) {
    FileResult result = writeSongFile(path, song.settings, song.textMode, song.measures);
    if (result != FileResult::ok) return result;
    fileNameOfPath(path, song.fileName, sizeof song.fileName);
    song.setModified(0);
    return result;
}

// Takes only the measures; the settings and text mode in the file are dropped. The old buffer is
// emptied after the file has been read without error.
FileResult importBufferFile(Song& song, const char* path) {
    SongFileContents contents;
    FileResult result = readWholeFile(path, contents);
    if (result != FileResult::ok) return result;
    song.emptyBuffer();
    song.measureBuffer = contents.measures;
    contents.measures = FarListOf<Measure>();
    song.measureBuffer.forEach([](Measure* measure) {
        // The same rule as in copyToBuffer, as a buffered measure may be put in the middle of a
        // song.
        if (measure->barType == kBarOpen) measure->barType = kBarSingle;
        measure->columns.forEach([&](Column* column) { column->measure = measure; });
    });
    // copyToBuffer inserts after the cursor, so further copies follow the imported measures.
    song.measureBuffer.toLast();
    return FileResult::ok;
}

// The song's settings go along because the format is the same as for a song, which lets
// openSongFile read the result too.
FileResult exportBufferFile(Song& song, const char* path) {
    return writeSongFile(path, song.settings, song.textMode, song.measureBuffer);
}

// A wrong id and a lack of memory have one text for all commands; the other failures are worded by
// the command.
const char* fileResultMessage(FileResult result, FileCommand command) {
    switch (result) {
        case FileResult::ok:
            return "";
        case FileResult::invalidId:
            return "Invalid file ID. Hit <Enter>. ";
        case FileResult::outOfMemory:
            return kNotEnoughMemory;
        default:
            break;
    }
    switch (command) {
        case FileCommand::open:
            return "Error loading specified file.";
        case FileCommand::save:
            return "Error saving specified file.";
        case FileCommand::importBuffer:
        case FileCommand::importLyrics:
            return "Error importing specified file.";
        case FileCommand::exportBuffer:
        case FileCommand::exportLyrics:
            return "Error exporting specified file.";
    }
    return "";
}

// Keeps what follows the last separator, so C:\SONGS\A.PNO gives A.PNO and a path ending in a
// separator gives an empty name. Twelve characters and the zero just fill Song::fileName.
void fileNameOfPath(const char* path, char* name, std::size_t size) {
    const char* start = path;
    for (const char* p = path; *p != '\0'; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') start = p + 1;
    std::snprintf(name, size, "%.12s", start);
}

void proposedFileName(const Song& song, const char* extension, char* name, std::size_t size) {
    if (std::strcmp(song.fileName, "NONAME.PNO") == 0) {
        std::snprintf(name, size, "*.%s", extension);
        return;
    }
    const char* dot = std::strchr(song.fileName, '.');
    int stem = dot != nullptr ? static_cast<int>(dot - song.fileName)
                              : static_cast<int>(std::strlen(song.fileName));
    std::snprintf(name, size, "%.*s.%s", stem, song.fileName, extension);
}
