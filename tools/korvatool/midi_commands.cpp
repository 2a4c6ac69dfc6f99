/*
 * Converts between MIDI files and songs. Import scans the MIDI file, lets the command line change
 * the defaults taken from that scan, builds a song from the chosen tracks and saves it; export
 * loads a song and writes it as MIDI. Both resolve the two paths before opening anything, write
 * under the DOS name, and call finishOutput last, after the song has been destroyed.
 */
#include "tools/korvatool/midi_commands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/hooks.h"
#include "midi/midi_export.h"
#include "midi/midi_import.h"
#include "platform/dos.h"
#include "song/song.h"
#include "song/song_file.h"
#include "tools/korvatool/host_paths.h"

namespace {

constexpr const char* kImportUsage =
    "usage: korvatool import IN.MID OUT.PNO [--treble N] [--bass N] [--clef treble|bass|both]\n"
    "       [--from M] [--to M] [--note-grid 4|8|16|32] [--duration-grid 4|8|16|32|?]\n";

int usageError(const char* text) {
    std::fprintf(stderr, "korvatool: %s\n%s", text, kImportUsage);
    return 1;
}

// The status line has no place in a batch run.
void quietStatus(const char*) {}

// Accepts only a complete decimal number within low..high: "12x" and an empty text fail, and value
// then keeps its old content. The bounds must fit int16_t, because the cast relies on the range
// check.
bool parseNumber(const char* text, int low, int high, int16_t& value) {
    char* end = nullptr;
    long number = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || number < low || number > high) return false;
    value = static_cast<int16_t>(number);
    return true;
}

// Besides the four note values, "?" is accepted where allowLegato is set and stored as 33, one
// above the largest grid, so it cannot clash with a real one. A number such as 12 passes the range
// check but fails the list.
bool parseGrid(const char* text, bool allowLegato, int16_t& value) {
    if (allowLegato && std::strcmp(text, "?") == 0) {
        value = 33;
        return true;
    }
    int16_t grid = 0;
    if (!parseNumber(text, 4, 32, grid) || (grid != 4 && grid != 8 && grid != 16 && grid != 32))
        return false;
    value = grid;
    return true;
}

// Applies the options to the dialog's defaults; an error text or null.
const char* applyOptions(int argc, char** argv, int trackCount, ImportSettings& settings) {
    // Options start at argv[4], behind the program, the command, IN and OUT, and are read in pairs
    // of name and value. If an option is repeated, the last value wins.
    for (int i = 4; i < argc; i += 2) {
        const char* option = argv[i];
        if (i + 1 >= argc) return "an option lacks its value";
        const char* value = argv[i + 1];
        bool ok;
        if (std::strcmp(option, "--treble") == 0) {
            // Tracks count from 1, and the upper limit comes from the scanned file, so the scan
            // has to precede the options.
            ok = parseNumber(value, 1, trackCount, settings.trebleTrack);
        } else if (std::strcmp(option, "--bass") == 0) {
            ok = parseNumber(value, 1, trackCount, settings.bassTrack);
        } else if (std::strcmp(option, "--clef") == 0) {
            const char* const names[] = {"treble", "bass", "both"};
            ok = false;
            // The position in names is the stored choice: treble 0, bass 1, both 2.
            for (int16_t c = 0; c < 3; ++c)
                if (std::strcmp(value, names[c]) == 0) {
                    settings.clefChoice = c;
                    ok = true;
                }
        } else if (std::strcmp(option, "--from") == 0) {
            ok = parseNumber(value, 1, 999, settings.fromMeasure);
        } else if (std::strcmp(option, "--to") == 0) {
            ok = parseNumber(value, 1, 999, settings.toMeasure);
        } else if (std::strcmp(option, "--note-grid") == 0) {
            ok = parseGrid(value, false, settings.noteOnGrid);
        } else if (std::strcmp(option, "--duration-grid") == 0) {
            ok = parseGrid(value, true, settings.durationGrid);
        } else {
            return "unknown option";
        }
        if (!ok) return "a value out of range";
    }
    // Checked after the loop because --from and --to may come in either order, or one may keep its
    // default.
    if (settings.fromMeasure > settings.toMeasure)
        return "Measure from-to range in wrong order. Please correct.";
    return nullptr;
}

}  // namespace

int importCommand(int argc, char** argv) {
    if (argc < 4) return usageError("import needs IN and OUT");
    programHooks.statusMessage = quietStatus;
    std::string in, error;
    if (!dosPathOfExisting(argv[2], in, error)) return reportFailure(argv[2], error);
    OutputPath out;
    if (!dosPathForOutput(argv[3], out, error)) return reportFailure(argv[3], error);
    platform::DosFile file;
    if (!file.open(in.c_str(), platform::DosFile::Mode::Read))
        return reportFailure(argv[2], "Cannot open MIDI file.");
    MidiInput input(file);
    MidiScan scan;
    // The scan comes first: the default settings, the track limit and the start of the song are
    // all derived from it.
    uint16_t result = scanMidiFile(input, scan);
    if (result != kImportOk) {
        programHooks.showMessage(importResultMessage(result));
        return 1;
    }
    ImportSettings settings = defaultImportSettings(scan);
    if (const char* problem = applyOptions(argc, argv, scan.trackCount(), settings))
        return usageError(problem);

    // The song is created only once the options have been accepted, so a usage error has no song
    // to clean up.
    Song* song = createSong();
    startImportedSong(*song, scan);
    result = importTracks(*song, input, scan, settings, false);
    if (result != kImportOk) return 1;
    // The file is written under its DOS name; finishOutput below gives it the requested host name,
    // so it must not run before the save has succeeded.
    if (saveSongFile(*song, out.dosPath.c_str()) != FileResult::ok)
        return reportFailure(argv[3], "cannot write the file");
    destroySong();
    if (!finishOutput(out, error)) return reportFailure(argv[3], error);
    return 0;
}

int exportCommand(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: korvatool export IN.PNO OUT.MID\n");
        return 1;
    }
    programHooks.statusMessage = quietStatus;
    std::string in, error;
    if (!dosPathOfExisting(argv[2], in, error)) return reportFailure(argv[2], error);
    OutputPath out;
    if (!dosPathForOutput(argv[3], out, error)) return reportFailure(argv[3], error);
    Song* song = createSong();
    song->newSong();
    if (openSongFile(*song, in.c_str()) != FileResult::ok)
        return reportFailure(argv[2], "cannot read the song");
    // A failed write returns here, so finishOutput never renames an incomplete export.
    if (writeMidiExportFile(*song, out.dosPath.c_str()) != 0) return 1;
    destroySong();
    if (!finishOutput(out, error)) return reportFailure(argv[3], error);
    return 0;
}
