// Export MIDI from the File Functions dialog: the file the program writes is the one korvatool
// writes for the same song, and an independent reader finds the song's notes in it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/mainscreen/main_screen_run.h"

namespace midi_export_program_test {

std::string sourceFile(const char* relative) {
    const char* top = std::getenv("KORVA_SOURCE_DIR");
    return std::string(top != nullptr ? top : ".") + "/" + relative;
}

TEST(MidiExportCommand, FileFunctionsExportMidiWritesTheSongAsKorvatoolDoes) {
    KorvaRunner korva = preparedRunner("export-midi");
    writeBytes(korva.folder() / "TWINKLE.PNO",
               readBytes(sourceFile("tests/song/fixtures/TWINKLE.PNO")));
    const std::string script =
        std::string(kStartUp) +
        // F3, Open; the only song is taken. Then F3, Export, MIDI: the proposed TWINKLE.MID.
        "key F3\nwait 200\nkey o\nwait 500\nkey Enter\nwait 500\n"
        "key F3\nwait 200\nkey e\nkey m\nwait 500\nkey Enter\nwait 300\nkey Enter\nwait 500\n"
        "end\n";
    KorvaRun run = korva.run({}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const std::string exported = readBytes(korva.folder() / "TWINKLE.MID");
    ASSERT_GT(exported.size(), 22u) << run.errors;

    const std::string bin =
        std::getenv("KORVA_BIN_DIR") != nullptr ? std::getenv("KORVA_BIN_DIR") : ".";
    const std::string folder = korva.folder().string();
    std::string command = "cd '" + folder + "' && '" + bin +
                          "/korvatool' export TWINKLE.PNO TOOL.MID && /usr/bin/python3 '" +
                          sourceFile("tests/midi/check_midi.py") + "' TWINKLE.MID > notes.txt";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readBytes(korva.folder() / "TOOL.MID"), exported);
    const std::string notes = readBytes(korva.folder() / "notes.txt");
    EXPECT_EQ(notes.substr(0, notes.find('\n')), "format 1 division 120 tracks 3");
    EXPECT_NE(notes.find("track 2 'Treble Clef'\n  1 0 "), std::string::npos) << notes;
    EXPECT_NE(notes.find("track 3 'Bass Clef'\n  2 0 "), std::string::npos) << notes;
}

}  // namespace midi_export_program_test
