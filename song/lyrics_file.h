// Lyrics files (*.LRC): one measure's lyric per line, each line ended by "\r\n".
#pragma once

#include "song/song.h"
#include "song/song_file.h"

// Import Song Lyrics without its dialog: every lyric is replaced line by line from the first
// measure; extra lines add measures (single bar lines) before the final open measure, up to
// 999 measures. The cursor returns to its measure and column; the song is marked modified.
FileResult importLyricsFile(Song& song, const char* path);
// Export Song Lyrics: one line per measure, the last one included; the file is replaced safely.
FileResult exportLyricsFile(Song& song, const char* path);
