/*
 * Prints a song or buffer file as text, or reads one and writes it again. Both commands turn host
 * paths into DOS paths first and report a read failure in words through readReason. Resave handles
 * buffer files as plain file contents and other files through a Song object; the two ways meet
 * again at the check of the write result and the final rename.
 */
#include "tools/korvatool/song_commands.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "song/song.h"
#include "song/song_file.h"
#include "song/song_text.h"
#include "song/spelling.h"
#include "tools/korvatool/host_paths.h"

namespace {

// Meant for failed reads only: ok has no case of its own and would get the default text, like any
// failure not listed.
const char* readReason(FileResult result) {
    switch (result) {
        case FileResult::cannotOpen:
            return "cannot open the file";
        case FileResult::invalidId:
            return "not a song or buffer file (invalid file ID)";
        case FileResult::outOfMemory:
            return "not enough memory for the song";
        default:
            return "damaged or incomplete song file";
    }
}

// Judges by the last four characters in any case, so "tune.buf" counts as a buffer file. The
// content is not looked at, and a shorter path is never one.
bool isBufferFile(const std::string& path) {
    if (path.size() < 4) return false;
    std::string extension = path.substr(path.size() - 4);
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return extension == ".BUF";
}

}  // namespace

int dumpCommand(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvatool dump FILE\n");
        return 1;
    }
    std::string dosPath, error;
    if (!dosPathOfExisting(argv[2], dosPath, error)) return reportFailure(argv[2], error);
    SongFileContents contents;
    FileResult result = readSongFile(dosPath.c_str(), contents);
    if (result != FileResult::ok) return reportFailure(argv[2], readReason(result));
    contents.measures.forEach([](Measure* measure) { prepareMeasure(*measure); });
    std::string text = songText(contents.settings, contents.textMode, contents.measures);
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Output to stdout is buffered, so a full disk may show only at the flush, which then sets the
    // exit status.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int resaveCommand(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: korvatool resave IN OUT\n");
        return 1;
    }
    std::string in, error;
    if (!dosPathOfExisting(argv[2], in, error)) return reportFailure(argv[2], error);
    OutputPath out;
    if (!dosPathForOutput(argv[3], out, error)) return reportFailure(argv[3], error);

    FileResult result;
    // The input's name decides; the extension of OUT has no influence.
    if (isBufferFile(argv[2])) {
        // A buffer file keeps its own settings and measures exactly.
        SongFileContents contents;
        result = readSongFile(in.c_str(), contents);
        if (result != FileResult::ok) return reportFailure(argv[2], readReason(result));
        contents.measures.forEach([](Measure* measure) { prepareMeasure(*measure); });
        result = writeSongFile(out.dosPath.c_str(), contents.settings, contents.textMode,
                               contents.measures);
    } else {
        Song* song = createSong();
        song->newSong();
        result = openSongFile(*song, in.c_str());
        if (result != FileResult::ok) return reportFailure(argv[2], readReason(result));
        // The save has to come before destroySong, which ends the use of this song.
        result = saveSongFile(*song, out.dosPath.c_str());
        destroySong();
    }
    // Read failures have already returned in both branches, so result now holds the outcome of the
    // write.
    if (result != FileResult::ok) return reportFailure(argv[3], "cannot write the file");
    if (!finishOutput(out, error)) return reportFailure(argv[3], error);
    return 0;
}
