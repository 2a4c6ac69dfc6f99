/*
 * Runs the Import MIDI command from choosing the file to notating the tracks, and keeps the last
 * dialog settings for the rest of the run. importMidiFile scans the file first, starts the new
 * song from the scan, shows the dialog and then reads the chosen tracks through the same open
 * file. The track list is a separate work file that the dialog writes and shows.
 */
#include "midi/import_command.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/hooks.h"
#include "core/text_string.h"
#include "midi/import_dialog.h"
#include "platform/dos.h"
#include "ui/directory_dialog.h"
#include "ui/file_access.h"

namespace {

// The last file the dialog was left for, and its settings; empty path: none yet.
std::string rememberedPath;
ImportSettings rememberedSettings;

void notice(const char* text) {
    if (midiHooks.statusNotice != nullptr) midiHooks.statusNotice(text);
}

void restoreStatus() {
    if (midiHooks.restoreStatusLine != nullptr) midiHooks.restoreStatusLine();
}

void showSong() {
    if (midiHooks.showSong != nullptr) midiHooks.showSong();
}

// The directory dialog and the existence check; false when the user gave up.
bool chooseMidiFile(TextString& path) {
    TextString pattern("*.MID");
    path = "*.MID";
    if (chooseFile(4, "Import MIDI File", pattern, path) != 0) return false;
    return checkFileAccess(path.text(), "r") != 0;
}

}  // namespace

// The path must match exactly, letter case included. Only the track numbers are checked against
// the new scan, as the file may have changed since; the measures and grids are taken as they were.
ImportSettings startingImportSettings(const char* path, const MidiScan& scan) {
    if (rememberedPath.empty() || rememberedPath != path) return defaultImportSettings(scan);
    ImportSettings settings = rememberedSettings;
    if (settings.trebleTrack > scan.trackCount()) settings.trebleTrack = 1;
    if (settings.bassTrack > scan.trackCount()) settings.bassTrack = 1;
    return settings;
}

void rememberImportSettings(const char* path, const ImportSettings& settings) {
    rememberedPath = path;
    rememberedSettings = settings;
}

void forgetImportSettings() {
    rememberedPath.clear();
    rememberedSettings = ImportSettings{};
}

bool writeTrackList(const char* dosPath, const MidiScan& scan) {
    platform::DosFile file;
    if (!file.open(dosPath, platform::DosFile::Mode::Write)) return false;
    // Tracks without notes get a line too, because the list viewer returns a line number that is
    // used as the track number.
    for (int track = 1; track <= scan.trackCount(); ++track) {
        char line[16 + kTrackNameLength + 2];
        // The prefix comes to 8 characters for tracks up to 999: "trk 1  :".
        std::size_t length = static_cast<std::size_t>(std::snprintf(line, 16, "trk %-3d:", track));
        if (scan.hasNotes(track)) {
            const char* name = scan.summary.trackName[track - 1];
            // A name that fills its whole field has no terminating zero, so its length is limited
            // to the field.
            const std::size_t nameLength = strnlen(name, kTrackNameLength);
            std::memcpy(line + length, name, nameLength);
            length += nameLength;
        } else {
            std::memcpy(line + length, "empty track    ", 15);
            length += 15;
        }
        line[length++] = '\n';
        file.write(line, length);
    }
    // The error state is read before closing. A failure in either writing or closing deletes the
    // file, so that no partial list is left behind.
    const bool written = !file.error();
    if (!file.close() || !written) {
        platform::dosDelete(dosPath);
        return false;
    }
    return true;
}

int16_t importMidiFile(Song& song) {
    // Goes round again only when the dialog is left with New; every other outcome returns.
    for (;;) {
        TextString path;
        if (!chooseMidiFile(path)) return 1;
        platform::DosFile file;
        if (!file.open(path.text(), platform::DosFile::Mode::Read)) {
            programHooks.showMessage("Cannot open MIDI file.");
            return 1;
        }
        notice("Reading MIDI file header and general track information...");
        // Reads through file, which therefore has to stay open until importTracks is done.
        MidiInput input(file);
        MidiScan scan;
        uint16_t result = scanMidiFile(input, scan);
        restoreStatus();
        if (result != kImportOk) {
            // Nothing of the song has changed yet.
            if (result == kImportNoMemory) callReleaseMemory();
            programHooks.showMessage(importResultMessage(result));
            return 1;
        }
        // Done before the dialog opens, so the song has already been started anew when the user
        // cancels or picks another file.
        startImportedSong(song, scan);
        showSong();
        ImportSettings settings = startingImportSettings(path.text(), scan);
        const int choice = importDialog(path.text(), scan, settings);
        // Leaving the round drops this file and its scan before the directory dialog opens again.
        if (choice == kImportDialogNew) continue;
        if (choice != kImportDialogOk) return 1;
        result = importTracks(song, input, scan, settings, true);
        restoreStatus();
        showSong();
        return result == kImportOk ? 0 : 1;
    }
}
