// Writing the song as a Standard MIDI File of format 1 at 120 ticks per quarter note: a
// conductor track with tempo, key and time signatures, then one track per sounding clef.
#pragma once

#include "song/byte_stream.h"
#include "song/song.h"

// The whole file to the output. 0 on success; otherwise the reason has been shown
// ("Both treble and bass clefs are inactive.", the memory message or "Error exporting
// specified file.").
int writeMidiExport(Song& song, ByteOutput& out);

// Writes the file at the DOS path; an existing file is replaced only once the new one is
// whole, and a failed write leaves no file behind. 0 on success (failures shown).
int writeMidiExportFile(Song& song, const char* dosPath);
