// Import MIDI from the File Functions dialog: the two-track file imported through the import
// dialog by keys, saved, and the saved song checked through korvatool's dump against
// korvatool's own import; the song exported again and read back by an independent reader.
// Play in the dialog sends the chosen tracks to the MIDI device, and a damaged file gives its
// message and leaves the song that was open.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/mainscreen/main_screen_run.h"

namespace midi_import_program_test {

std::string sourceFile(const char* relative) {
    const char* top = std::getenv("KORVA_SOURCE_DIR");
    return std::string(top != nullptr ? top : ".") + "/" + relative;
}

// Runs the shell command in the folder; its standard output, or a failed assertion.
std::string shell(const KorvaRunner& korva, const std::string& command) {
    const std::string bin =
        std::getenv("KORVA_BIN_DIR") != nullptr ? std::getenv("KORVA_BIN_DIR") : ".";
    const std::string line = "cd '" + korva.folder().string() + "' && KORVATOOL='" + bin +
                             "/korvatool' CHECK='" + sourceFile("tests/midi/check_midi.py") +
                             "' && " + command + " > shell-out.txt";
    const int status = std::system(line.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    return readBytes(korva.folder() / "shell-out.txt");
}

// F3, Import, MIDI; the file list holds the only MIDI file: Enter takes it.
const char* const kImportMidi = "key F3\nwait 200\nkey i\nkey m\nwait 500\nkey Enter\nwait 500\n";

TEST(MidiImportCommand, TwoTracksImportedByTheDialogSaveAndExportAsKorvatoolDoes) {
    KorvaRunner korva = preparedRunner("import-midi");
    writeBytes(korva.folder() / "TWOTRACK.MID",
               readBytes(sourceFile("tests/midi/fixtures/TWOTRACK.MID")));
    const std::string script =
        std::string(kStartUp) + kImportMidi + "snapshot dialog.png\n" +
        // Treble track 1, Bass track 2 (typed over the defaults), Note On 16 (32, back to 16),
        // Duration "?" (round to 4, back to "?"), then OK.
        "key r\nwait 100\nsnapshot editing.png\nkey 1\nwait 30\nkey Enter\nwait 100\n"
        "snapshot edited.png\nkey b\nwait 100\nkey 2\nwait 30\nkey Enter\nwait 100\n"
        "key n\nwait 100\nkey Space\nwait 30\nkey Down\nwait 30\nkey Enter\nwait 100\n"
        "key d\nwait 100\nkey Space\nwait 30\nkey Down\nwait 30\nkey Enter\nwait 100\n"
        "key Enter\nwait 1000\nsnapshot imported.png\n"
        // F2: the new song is saved under a typed name.
        "key F2\nwait 500\n" +
        typed("SONG.PNO") + "key Enter\nwait 300\nkey Enter\nwait 500\nend\n";
    KorvaRun run = korva.run({}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const auto [dialog, editing, edited, imported] =
        readSnapshots(korva.folder(), {"dialog.png", "editing.png", "edited.png", "imported.png"});
    ASSERT_TRUE(dialog.ok() && editing.ok() && edited.ok() && imported.ok()) << run.errors;
    // The dialog's frame, and the work file with the track list gone once it closed.
    EXPECT_GT(dialog.count(115, 45, 570, 270, kGrey), 40000);
    EXPECT_TRUE(matchesGolden(dialog, "midi-import-dialog"));
    // The range of the track number shows under To Measure while it is edited and
    // is wiped afterwards; nothing outside the dialog is touched.
    EXPECT_GT(editing.count(130, 228, 330, 235, kBlack), 60);
    EXPECT_TRUE(edited.sameAs(dialog, 115, 45, 570, 270));
    EXPECT_TRUE(edited.sameAs(dialog, 0, 0, 639, 44));
    EXPECT_FALSE(std::filesystem::exists(korva.folder() / "KORVA$$1.TMP"));

    const std::string saved = shell(korva, "\"$KORVATOOL\" dump SONG.PNO");
    EXPECT_EQ(saved.substr(0, saved.find('\n')),
              "song tempo 120 treble-channel 1 bass-channel 2 treble-volume 110 bass-volume 100 "
              "treble-instrument 1 bass-instrument 33 text-mode 1 measures 3");
    EXPECT_NE(saved.find("bass pitch 50 step 1 accidental 0 octave -1 duration 7"),
              std::string::npos)
        << saved;
    const std::string tool =
        shell(korva,
              "\"$KORVATOOL\" import TWOTRACK.MID TOOL.PNO --treble 1 --bass 2 "
              "--note-grid 16 --duration-grid '?' && \"$KORVATOOL\" dump TOOL.PNO");
    EXPECT_EQ(saved, tool);

    const std::string notes = shell(
        korva, "\"$KORVATOOL\" export SONG.PNO SONG.MID && /usr/bin/python3 \"$CHECK\" SONG.MID");
    EXPECT_EQ(notes,
              "format 1 division 120 tracks 3\n"
              "track 1 ''\n"
              "track 2 'Treble Clef'\n"
              "  1 0 67\n  1 120 69\n  1 240 71\n  1 360 72\n"
              "  1 480 74\n  1 600 72\n  1 720 71\n  1 840 67\n"
              "track 3 'Bass Clef'\n"
              "  2 0 43\n  2 240 50\n  2 480 48\n  2 720 43\n");
}

TEST(MidiImportCommand, PlayNeedsAMidiDeviceAndSendsTheChosenTracks) {
    KorvaRunner korva = preparedRunner("import-midi-play");
    writeBytes(korva.folder() / "TWOTRACK.MID",
               readBytes(sourceFile("tests/midi/fixtures/TWOTRACK.MID")));
    // Clef Treble (Both, then Space to Treble): Play sends track 1 only. Then Cancel.
    const std::string script = std::string(kStartUp) + kImportMidi +
                               "key c\nwait 100\nkey Space\nwait 30\nkey Enter\nwait 100\n"
                               "key p\nwait 8000\nkey Esc\nwait 500\nend\n";
    KorvaRun run = korva.run({"-mpu"}, script, {"KORVA_MIDI=loop", "KORVA_MIDI_LOG=sent.mid"});
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const std::string sent = shell(korva, "/usr/bin/python3 \"$CHECK\" sent.mid");
    // The treble track's keys in order, on its channel; nothing of the bass track.
    std::string keys;
    for (std::size_t at = sent.find("\n  1 "); at != std::string::npos;
         at = sent.find("\n  1 ", at + 1)) {
        const std::size_t end = sent.find('\n', at + 1);
        keys += sent.substr(sent.rfind(' ', end) + 1, end - sent.rfind(' ', end) - 1) + " ";
    }
    EXPECT_EQ(keys, "67 69 71 72 74 72 71 67 ") << sent;
    EXPECT_EQ(sent.find("\n  2 "), std::string::npos) << sent;

    // Without a MIDI device Play only says so. From 5 to 3 is refused at OK; Cancel, and the
    // same file imported again starts with From 5.
    KorvaRunner quiet = preparedRunner("import-midi-quiet");
    writeBytes(quiet.folder() / "TWOTRACK.MID",
               readBytes(sourceFile("tests/midi/fixtures/TWOTRACK.MID")));
    const std::string quietScript =
        std::string(kStartUp) + kImportMidi + "snapshot dialog.png\nkey p\nwait 500\n" +
        "snapshot message.png\nkey Enter\nwait 300\nsnapshot back.png\n" +
        "key f\nwait 100\nkey 5\nwait 30\nkey Enter\nwait 100\nkey Enter\nwait 300\n" +
        "snapshot range.png\nkey Enter\nwait 300\nsnapshot stays.png\nkey Esc\nwait 500\n" +
        kImportMidi + "snapshot again.png\nkey Esc\nwait 500\nend\n";
    run = quiet.run({"-q"}, quietScript);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const auto [dialog, message, back, range, stays, again] = readSnapshots(
        quiet.folder(),
        {"dialog.png", "message.png", "back.png", "range.png", "stays.png", "again.png"});
    for (const Snapshot* s : {&dialog, &message, &back, &range, &stays, &again})
        ASSERT_TRUE(s->ok()) << run.errors;
    EXPECT_FALSE(message == dialog);
    EXPECT_TRUE(back == dialog);
    EXPECT_FALSE(range.sameAs(stays, 115, 45, 570, 270));
    // The dialog is still open with From 5, and opens again with it.
    EXPECT_FALSE(stays.sameAs(dialog, 130, 175, 300, 195));
    EXPECT_TRUE(stays.sameAs(dialog, 130, 85, 300, 105));
    EXPECT_TRUE(again.sameAs(stays, 115, 45, 570, 270));
}

TEST(MidiImportCommand, ADamagedFileGivesItsMessageAndLeavesTheSong) {
    KorvaRunner korva = preparedRunner("import-midi-damaged");
    writeBytes(korva.folder() / "FIXTURE.PNO", songFile({{{64, 2, false}}, {{67, 4, false}}}));
    const std::string file = readBytes(sourceFile("tests/midi/fixtures/TWOTRACK.MID"));
    writeBytes(korva.folder() / "CUT.MID", file.substr(0, file.size() - 20));
    const std::string script =
        std::string(kStartUp) +
        "key F3\nwait 200\nkey o\nwait 500\nkey Enter\nwait 500\nsnapshot opened.png\n" +
        kImportMidi + "snapshot message.png\nkey Enter\nwait 500\nsnapshot after.png\n" +
        // Nothing changed: Enter at the quit question ends the program (for a changed song
        // it would answer Yes to saving and open the save dialog).
        "key Alt+q\nwait 500\nkey Enter\nwait 500\nsnapshot quit.png\n";
    KorvaRun run = korva.run({}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const auto [opened, message, after] =
        readSnapshots(korva.folder(), {"opened.png", "message.png", "after.png"});
    ASSERT_TRUE(opened.ok() && message.ok() && after.ok()) << run.errors;
    EXPECT_FALSE(message == opened);
    EXPECT_TRUE(after == opened);
    EXPECT_FALSE(std::filesystem::exists(korva.folder() / "quit.png"));
}

TEST(MidiImportCommand, AKeyDuringTheNotationAsksAndCancelDiscardsTheImport) {
    KorvaRunner korva = preparedRunner("import-midi-interrupt");
    writeBytes(korva.folder() / "TWOTRACK.MID",
               readBytes(sourceFile("tests/midi/fixtures/TWOTRACK.MID")));
    // A key typed right after OK waits until the notation looks at the keyboard.
    const std::string script = std::string(kStartUp) + "snapshot empty.png\n" + kImportMidi +
                               "key Enter\nkey x\nwait 500\nsnapshot question.png\n"
                               "key Esc\nwait 500\nsnapshot after.png\nend\n";
    KorvaRun run = korva.run({}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const auto [empty, question, after] =
        readSnapshots(korva.folder(), {"empty.png", "question.png", "after.png"});
    ASSERT_TRUE(empty.ok() && question.ok() && after.ok()) << run.errors;
    // The question box, over the status line with the clef and the step at x 112.
    EXPECT_GT(question.count(150, 130, 490, 230, kLightRed), 2000);
    EXPECT_GT(question.count(8, 339, 100, 346, kWhite), 40);
    EXPECT_EQ(question.count(104, 339, 111, 346, kWhite), 0);
    EXPECT_GT(question.count(112, 339, 400, 346, kWhite), 100);
    // Nothing of the import stays: the score is a new song's again.
    EXPECT_TRUE(after.sameAs(empty, 104, 8, 576, 216));
}

// '?' in a track field lists the tracks in the text viewer; the line chosen is the track.
TEST(MidiImportCommand, TrackListsChooseTheTracks) {
    KorvaRunner korva = preparedRunner("import-track-list");
    writeBytes(korva.folder() / "TWOTRACK.MID",
               readBytes(sourceFile("tests/midi/fixtures/TWOTRACK.MID")));
    const std::string script =
        std::string(kStartUp) + kImportMidi +
        // Treble: the list from track 1, one line down, Enter. Bass: from track 2, one up.
        "key r\nwait 100\nkey ?\nwait 300\nkey Down\nwait 100\nsnapshot treble-list.png\n"
        "key Enter\nwait 300\n"
        "key b\nwait 100\nkey ?\nwait 300\nkey Up\nwait 100\nkey Enter\nwait 300\n"
        // OK imports.
        "key Enter\nwait 1000\n"
        "key F2\nwait 500\n" +
        typed("SONG.PNO") + "key Enter\nwait 300\nkey Enter\nwait 500\nend\n";
    KorvaRun run = korva.run({}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const Snapshot list(korva.folder() / "treble-list.png");
    ASSERT_TRUE(list.ok()) << run.errors;
    EXPECT_TRUE(matchesGolden(list, "midi-track-list"));
    const std::string saved = shell(korva, "\"$KORVATOOL\" dump SONG.PNO");
    const std::string tool = shell(korva,
                                   "\"$KORVATOOL\" import TWOTRACK.MID TOOL.PNO --treble 2 "
                                   "--bass 1 && \"$KORVATOOL\" dump TOOL.PNO");
    EXPECT_EQ(saved, tool);
}

}  // namespace midi_import_program_test
