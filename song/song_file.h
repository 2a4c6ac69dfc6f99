// Song files (*.PNO) and measure-buffer files (*.BUF): the identification line, the header of
// settings, and the measure, column and note records. The reader clamps every code to its
// range, recomputes what is derived, and builds the whole song aside: a damaged file is
// refused and the song in memory stays as it was.
#pragma once

#include <cstdint>

#include "core/far_list.h"
#include "song/byte_stream.h"
#include "song/measure.h"
#include "song/song.h"
#include "song/song_settings.h"

extern const char kSongFileId[];       // "<<KORVAV1.1>>"
extern const char kOldSongFileId[];    // "<<KORVAV.01>>"
constexpr int kSongFileIdLength = 14;  // with the line feed

enum class FileResult {
    ok,
    cannotOpen,   // the file cannot be opened or created
    invalidId,    // not a song or buffer file
    readError,    // damaged or cut short
    outOfMemory,  // memory ran out while reading (releaseMemory has run)
    writeError,   // nothing replaced; any earlier file is untouched
};

// What a song or buffer file holds, read aside before it replaces anything.
struct SongFileContents {
    SongSettings settings;
    int16_t textMode = kTextChordLabels;
    FarListOf<Measure> measures;

    SongFileContents() = default;
    SongFileContents(const SongFileContents&) = delete;
    SongFileContents& operator=(const SongFileContents&) = delete;
    ~SongFileContents();
};

// The identification line (both versions).
bool readSongFileId(ByteInput& in);
// Everything after the identification line.
FileResult readSongBody(ByteInput& in, SongFileContents& contents);
// A whole file image (identification line included).
FileResult readSongBytes(const uint8_t* data, std::size_t size, SongFileContents& contents);
FileResult readSongFile(const char* path, SongFileContents& contents);

void writeSongFileImage(ByteOutput& out, const SongSettings& settings, int16_t textMode,
                        const FarListOf<Measure>& measures);
// Writes a whole file safely (a temporary file renamed over the target).
FileResult writeSongFile(const char* path, const SongSettings& settings, int16_t textMode,
                         const FarListOf<Measure>& measures);

// The file commands without their dialogs; the caller shows fileResultMessage.
// Open: on success the song holds the file's measures and settings, laid out, named after the
// file, not modified; otherwise the song is untouched. The measure buffer stays either way.
FileResult openSongFile(Song& song, const char* path);
// Save: safely replaces the file; on success fileName and modified follow.
FileResult saveSongFile(Song& song, const char* path);
// Import to Buffer: the buffer becomes the file's measures (open bars closed), the song's
// settings stay; refused files leave the buffer as it was.
FileResult importBufferFile(Song& song, const char* path);
FileResult exportBufferFile(Song& song, const char* path);

enum class FileCommand { open, save, importBuffer, exportBuffer, importLyrics, exportLyrics };
// The message box text for a failed command ("" for ok).
const char* fileResultMessage(FileResult result, FileCommand command);

// The file name and extension of a path (no drive or folder), at most 12 characters.
void fileNameOfPath(const char* path, char* name, std::size_t size);
// The song's name with its extension replaced ("SONG.BUF"), or "*.EXT" for "NONAME.PNO".
void proposedFileName(const Song& song, const char* extension, char* name, std::size_t size);
