// korvatool import and export as programs: a MIDI file notated into a song and written back,
// the result read by an independent MIDI reader.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace korvatool_midi_test {

// Binary mode keeps every byte as stored. A file that cannot be opened reads as an empty string.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Each test gets its own folder with a copy of the fixture, and runs shell commands there, so the
// files it names are relative to that folder.
class KorvatoolMidiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch_ = std::make_unique<ScratchFolder>("korvatool-midi", ScratchFolder::Enter::no);
        ASSERT_TRUE(scratch_->ok());
        dir_ = scratch_->path();
        fs::copy_file(fs::path(MIDI_CHECK_SCRIPT).parent_path() / "fixtures" / "TWOTRACK.MID",
                      dir_ / "TwoTrack.mid");
    }

    // Runs the command in a shell that first changes to the test's folder, so the test process
    // keeps its own directory. Output and errors are caught in two files there, which are read
    // back into the result; a shell that did not exit normally gives status -1.
    ToolRun run(const std::string& command) {
        // Drive C: is the test's folder: other tests make and remove folders beside it.
        std::string line =
            "cd '" + dir_.string() + "' && KORVA_DRIVE_C=. " + command + " > out.txt 2> err.txt";
        int status = std::system(line.c_str());
        ToolRun result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(dir_ / "out.txt"),
                       slurp(dir_ / "err.txt")};
        // Removed after reading, so a later command that never gets to run cannot pick up this
        // output.
        fs::remove(dir_ / "out.txt");
        fs::remove(dir_ / "err.txt");
        return result;
    }
    ToolRun tool(const std::string& arguments) {
        return run(std::string("'") + KORVATOOL + "' " + arguments);
    }
    void write(const char* name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    std::unique_ptr<ScratchFolder> scratch_;
    fs::path dir_;
};

TEST_F(KorvatoolMidiTest, ImportedSongExportsItsNotesAtTheirTimesOnTheClefChannels) {
    // The question mark is quoted so that the shell passes it on instead of matching it against
    // file names.
    ToolRun r = tool(
        "import TwoTrack.mid song.pno --treble 1 --bass 2 --note-grid 16 "
        "--duration-grid '?'");
    // Fatal, because the dump and the export below need the song this step writes.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    r = tool("dump song.pno");
    ASSERT_EQ(r.status, 0) << r.err;
    // Tempo, key and time from the file; channels, volume and programs from the tracks.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              "song tempo 120 treble-channel 1 bass-channel 2 treble-volume 110 bass-volume 100 "
              "treble-instrument 1 bass-instrument 33 text-mode 1 measures 3");
    EXPECT_NE(r.out.find("measure 1 key 1 time 4/4 bar 1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("bass pitch 50 step 1 accidental 0 octave -1 duration 7"),
              std::string::npos);

    r = tool("export song.pno song.mid");
    ASSERT_EQ(r.status, 0) << r.err;
    r = run(std::string("/usr/bin/python3 '") + MIDI_CHECK_SCRIPT + "' song.mid");
    ASSERT_EQ(r.status, 0) << r.err;
    // Note lines give channel, start tick and pitch. At 120 ticks to the quarter the treble notes
    // start a quarter apart, the eighth at 7 * 120 = 840, and the bass notes start a half note
    // apart. The bass pitch 50 found in the dump returns here at tick 240.
    EXPECT_EQ(r.out,
              "format 1 division 120 tracks 3\n"
              "track 1 ''\n"
              "track 2 'Treble Clef'\n"
              "  1 0 67\n  1 120 69\n  1 240 71\n  1 360 72\n"
              "  1 480 74\n  1 600 72\n  1 720 71\n  1 840 67\n"
              "track 3 'Bass Clef'\n"
              "  2 0 43\n  2 240 50\n  2 480 48\n  2 720 43\n");
}

TEST_F(KorvatoolMidiTest, RefusedFilesAndBadOptionsGiveTheirMessagesAndStatusOne) {
    // Format 2, then an SMPTE division.
    std::string file = slurp(dir_ / "TwoTrack.mid");
    std::string format2 = file;
    // The format is a big-endian word at bytes 8 and 9 of the MIDI header, so its low byte is at
    // 9.
    format2[9] = 2;
    write("f2.mid", format2);
    ToolRun r = tool("import f2.mid out.pno");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "MIDI file format not supported\n");
    std::string smpte = file;
    // Byte 12 is the high byte of the division; its top bit set marks SMPTE time instead of ticks
    // per quarter.
    smpte[12] = static_cast<char>(0xE7);
    write("smpte.mid", smpte);
    r = tool("import smpte.mid out.pno");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "SYMPTE or MIDI time code not supported\n");
    // Without its final 20 bytes the file ends before its last track does.
    write("cut.mid", file.substr(0, file.size() - 20));
    r = tool("import cut.mid out.pno");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Read error. Corrupt MIDI file ?\n");
    // All three imports name the same output, so one check shows that none of them left a song
    // behind.
    EXPECT_FALSE(fs::exists(dir_ / "out.pno"));

    r = tool("import TwoTrack.mid out.pno --from 5 --to 3");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Measure from-to range in wrong order. Please correct."),
              std::string::npos);
    r = tool("import TwoTrack.mid out.pno --treble 3");
    EXPECT_EQ(r.status, 1);
    r = tool("import TwoTrack.mid out.pno --duration-grid 12");
    EXPECT_EQ(r.status, 1);
    // The refused options, like the refused files, must not create the song either.
    EXPECT_FALSE(fs::exists(dir_ / "out.pno"));

    // Treble only: the bass clef stays empty and silent in the export.
    r = tool("import TwoTrack.mid treble.pno --clef treble");
    ASSERT_EQ(r.status, 0) << r.err;
    r = tool("export treble.pno treble.mid");
    ASSERT_EQ(r.status, 0) << r.err;
    r = run(std::string("/usr/bin/python3 '") + MIDI_CHECK_SCRIPT + "' treble.mid");
    // The bass track is still written with its name. The note looked for next is the one that
    // opens the bass track in the full export above, so its absence shows that the bass was left
    // out.
    EXPECT_NE(r.out.find("track 3 'Bass Clef'\n"), std::string::npos);
    EXPECT_EQ(r.out.find("  2 0 43"), std::string::npos);
}

}  // namespace korvatool_midi_test
