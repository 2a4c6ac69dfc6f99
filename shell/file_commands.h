// The file commands of the "File Functions" dialog and F2: songs, the measure buffer and
// lyrics, each through the directory dialog and the file-name check.
#pragma once

// True when the song was saved (false: cancelled or failed, the message shown).
bool saveFileCommand();
void openFileCommand();
void newSongCommand();
void importBufferCommand();
void exportBufferCommand();
void importMidiCommand();
void exportMidiCommand();
void importLyricsCommand();
void exportLyricsCommand();

// The view after the song was replaced: its first measure, the scroll bar and the top line.
void showNewSong();

// The "File Functions" dialog: 0 Cancel, else the code of the chosen command (1..9).
int fileFunctionsDialog();
// F3: the dialog, the unsaved-changes question for Open, New and MIDI import, then the command.
void fileFunctionsCommand();
