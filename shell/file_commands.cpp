/*
 * Runs the song, buffer, lyrics and MIDI commands, most of them along one path: file dialog,
 * access check, free-space test before writing, busy notice, transfer, then the status line again
 * and a message on failure. Most hold a WholeSongCommand until they return. fileFunctionsCommand
 * sits on top, settles unsaved changes and picks the command by the dialog's code. The mode
 * numbers given to chooseAndCheck are the same codes, so the two must be kept in step.
 */
#include "shell/file_commands.h"

#include <cstdio>

#include "core/text_string.h"
#include "midi/import_command.h"
#include "midi/midi_export.h"
#include "platform/dos.h"
#include "shell/modes.h"
#include "shell/status_line.h"
#include "shell/whole_song_command.h"
#include "song/lyrics_file.h"
#include "song/song.h"
#include "song/song_file.h"
#include "ui/directory_dialog.h"
#include "ui/file_access.h"
#include "ui/message_box.h"
#include "views/keyboard_view.h"
#include "views/score_view.h"
#include "views/top_line.h"

namespace {

// The directory dialog and the file-name check; false when the user gave up.
bool chooseAndCheck(int mode, const char* title, const char* pattern, const char* proposed,
                    TextString& path) {
    TextString patternText(pattern);
    // path carries the proposal into the dialog and the chosen name out of it; the caller must not
    // use it after a false return.
    path = proposed;
    if (chooseFile(mode, title, patternText, path) != 0) return false;
    return checkFileAccess(path.text(), isSaveMode(mode) ? "w" : "r") != 0;
}

void showBusy(const char* verb, const TextString& path) {
    char text[128];
    // A long path is cut to fit the 128 bytes, terminator included.
    std::snprintf(text, sizeof text, "%s%s...", verb, path.text());
    statusNotice(text);
}

// Takes every result, ok included, so callers need no test of their own.
void reportFailure(FileResult result, FileCommand command) {
    if (result != FileResult::ok) showMessage(fileResultMessage(result, command));
}

// The space where the file will be written: its folder's file system, not the program's.
bool driveFull(const TextString& path, uint64_t needed) {
    // Exactly enough space passes. The message is shown here, so a caller only has to return.
    if (platform::dosFreeSpaceAt(path.text()) >= needed) return false;
    showMessage("Insufficient disk space");
    return true;
}

}  // namespace

// gotoMeasure counts from 0, so this shows the first measure.
void showNewSong() {
    drawTopLine();
    gotoMeasure(0);
    if (currentMode == kModeTutor) showCurrentKeys();
}

bool saveFileCommand() {
    WholeSongCommand wholeSong;
    char proposed[16] = "*.PNO";
    // A song called NONAME.PNO counts as unnamed: the dialog then starts from the pattern instead
    // of proposing that name.
    if (theSong->fileName[0] != '\0' && TextString(theSong->fileName) != "NONAME.PNO")
        std::snprintf(proposed, sizeof proposed, "%s", theSong->fileName);
    TextString path;
    if (!chooseAndCheck(3, "Save File", "*.PNO", proposed, path)) return false;
    if (driveFull(path, static_cast<uint64_t>(theSong->fileSize()))) return false;
    showBusy("Saving ", path);
    const FileResult result = saveSongFile(*theSong, path.text());
    // The status line replaces the busy notice before a failure message comes up, here and in the
    // other commands.
    drawStatusLine();
    reportFailure(result, FileCommand::save);
    drawTopLine();
    return result == FileResult::ok;
}

void openFileCommand() {
    WholeSongCommand wholeSong;
    TextString path;
    if (!chooseAndCheck(1, "Open File", "*.PNO", "*.PNO", path)) return;
    showBusy("Loading ", path);
    const FileResult result = openSongFile(*theSong, path.text());
    drawStatusLine();
    reportFailure(result, FileCommand::open);
    // After a failed load this command leaves the view where it was.
    if (result == FileResult::ok) showNewSong();
}

// Asks nothing about unsaved changes; that question belongs to fileFunctionsCommand, so any other
// caller has to settle it first.
void newSongCommand() {
    WholeSongCommand wholeSong;
    theSong->newSong();
    showNewSong();
}

void importBufferCommand() {
    WholeSongCommand wholeSong;
    TextString path;
    if (!chooseAndCheck(6, "Import to Buffer", "*.BUF", "*.BUF", path)) return;
    showBusy("Importing ", path);
    const FileResult result = importBufferFile(*theSong, path.text());
    drawStatusLine();
    reportFailure(result, FileCommand::importBuffer);
    showMemory(true);
}

void exportBufferCommand() {
    WholeSongCommand wholeSong;
    char proposed[16];
    proposedFileName(*theSong, "BUF", proposed, sizeof proposed);
    TextString path;
    if (!chooseAndCheck(7, "Export Buffer", "*.BUF", proposed, path)) return;
    // The export's size is not worked out beforehand. Asking for one byte refuses only a
    // completely full drive; a smaller shortage can show up during the write.
    if (driveFull(path, 1)) return;
    showBusy("Exporting ", path);
    const FileResult result = exportBufferFile(*theSong, path.text());
    drawStatusLine();
    reportFailure(result, FileCommand::exportBuffer);
}

// Has no dialog, busy notice or redraw of its own, unlike the other commands here: all of that is
// left to importMidiFile.
void importMidiCommand() {
    importMidiFile(*theSong);
}

void exportMidiCommand() {
    char proposed[16];
    proposedFileName(*theSong, "MID", proposed, sizeof proposed);
    TextString path;
    if (!chooseAndCheck(5, "Export MIDI File", "*.MID", proposed, path)) return;
    if (driveFull(path, 1)) return;
    showBusy("Exporting ", path);
    writeMidiExportFile(*theSong, path.text());
    drawStatusLine();
}

void importLyricsCommand() {
    WholeSongCommand wholeSong;
    TextString path;
    if (!chooseAndCheck(8, "Import Song Lyrics", "*.LRC", "*.LRC", path)) return;
    showBusy("Importing ", path);
    const FileResult result = importLyricsFile(*theSong, path.text());
    drawStatusLine();
    reportFailure(result, FileCommand::importLyrics);
    redrawScore();
}

void exportLyricsCommand() {
    WholeSongCommand wholeSong;
    char proposed[16];
    proposedFileName(*theSong, "LRC", proposed, sizeof proposed);
    TextString path;
    if (!chooseAndCheck(9, "Export Song Lyrics", "*.LRC", proposed, path)) return;
    if (driveFull(path, 1)) return;
    showBusy("Exporting ", path);
    const FileResult result = exportLyricsFile(*theSong, path.text());
    drawStatusLine();
    reportFailure(result, FileCommand::exportLyrics);
}

void fileFunctionsCommand() {
    // The commands called below create their own WholeSongCommand inside this one, so that class
    // has to bear nesting.
    WholeSongCommand wholeSong;
    const int choice = fileFunctionsDialog();
    // Open, New and MIDI import are the choices that replace the song; the others go ahead without
    // the question.
    if (choice == 1 || choice == 2 || choice == 4) {
        if (theSong->modified != 0) {
            const int16_t answer = askYesNoCancel("Song has changed since last save. Save now ?");
            // Unsaved work is never thrown away behind a save that did not happen.
            if (answer == 2 || (answer == 0 && !saveFileCommand())) return;
        }
    }
    switch (choice) {
        case 1:
            openFileCommand();
            break;
        case 2:
            newSongCommand();
            break;
        case 3:
            saveFileCommand();
            break;
        case 4:
            importMidiCommand();
            break;
        case 5:
            exportMidiCommand();
            break;
        case 6:
            importBufferCommand();
            break;
        case 7:
            exportBufferCommand();
            break;
        case 8:
            importLyricsCommand();
            break;
        case 9:
            exportLyricsCommand();
            break;
        default:
            break;
    }
}
