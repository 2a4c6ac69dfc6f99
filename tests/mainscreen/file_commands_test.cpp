#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "tests/mainscreen/main_screen_run.h"
#include "tests/support/file_times.h"

namespace file_commands_test {

void word(std::string& out, int16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// A song file of measures with one empty column each, the given lyrics, single bar lines and
// an open last bar.
std::string songFile(const std::vector<std::string>& lyrics) {
    std::string out = "<<KORVAV1.1>>\n";
    word(out, static_cast<int16_t>(lyrics.size()));
    for (int16_t setting : {100, 1, 2, 100, 100, 1, 1}) word(out, setting);
    word(out, 1);  // text mode: chord labels
    for (std::size_t i = 0; i < lyrics.size(); ++i) {
        out += '\0';  // key C
        out += '\4';  // 4/4
        out += '\4';
        out += static_cast<char>(i + 1 < lyrics.size() ? 1 : 0);  // bar type
        out += static_cast<char>(lyrics[i].size() + 1);
        out += lyrics[i];
        out += '\0';
        word(out, -1);  // never practised
        word(out, 1);   // one column
        word(out, 0);   // no treble notes
        word(out, 0);   // no bass notes
        out += '\0';    // column flags
    }
    return out;
}

TEST(FileCommands, OpenRewindSaveUnderANewNameAndExportTheBuffer) {
    KorvaRunner korva = preparedRunner("open-save");
    const std::string song = songFile({"one", "two", "three"});
    writeBytes(korva.folder() / "FIXTURE.PNO", song);
    setFixedFileTime(korva.folder() / "FIXTURE.PNO");
    const std::string script =
        std::string(kStartUp) +
        "snapshot empty.png\n"
        // F3, Open; the file list has the only song: Enter takes it.
        "key F3\nwait 200\nsnapshot functions.png\nkey o\nwait 500\nsnapshot open.png\n"
        "key Enter\nwait 500\nsnapshot opened.png\n"
        "key Alt+p\nwait 300\nsnapshot player1.png\n"
        "key Right\nwait 300\nsnapshot player2.png\n"
        "key w\nwait 300\nsnapshot rewound.png\n"
        // F2 proposes the song's name; a new one is typed and confirmed.
        "key F2\nwait 500\n" +
        typed("COPY.PNO") +
        "key Enter\nwait 300\nkey Enter\nwait 500\n"
        // Export Buffer proposes COPY.BUF: Enter and the confirmation take it.
        "key F3\nwait 200\nkey e\nkey b\nwait 500\nkey Enter\nwait 300\nkey Enter\nwait 500\n"
        "end\n";
    KorvaRun run = korva.run({}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;

    const auto [functions, open, opened, player1, player2, rewound] = readSnapshots(
        korva.folder(),
        {"functions.png", "open.png", "opened.png", "player1.png", "player2.png", "rewound.png"});
    for (const Snapshot* s : {&functions, &open, &opened, &player1, &player2, &rewound})
        ASSERT_TRUE(s->ok()) << run.errors;
    EXPECT_TRUE(matchesGolden(functions, "file-functions-dialog"));
    EXPECT_TRUE(matchesGolden(open, "open-song-dialog"));
    // The opened song's name is on the top line and its lyrics under the score.
    EXPECT_TRUE(matchesGolden(opened, "editor-song-opened"));
    // Right moves the measure bar to measure 2; REW brings measure 1 back exactly.
    EXPECT_TRUE(matchesGolden(player2, "player-measure-2"));
    EXPECT_TRUE(rewound == player1);

    // Saved under the new name, unchanged byte for byte; the buffer file is named after it.
    EXPECT_EQ(readBytes(korva.folder() / "COPY.PNO"), song);
    const std::string buffer = readBytes(korva.folder() / "COPY.BUF");
    ASSERT_GE(buffer.size(), 16u);
    EXPECT_EQ(buffer.substr(0, 16), std::string("<<KORVAV1.1>>\n\0\0", 16)) << "no measures";
}

TEST(FileCommands, ALyricLineOf100CharactersFillsTwoMeasures) {
    KorvaRunner korva = preparedRunner("lyrics");
    std::string line;
    for (int i = 0; i < 100; ++i) line += static_cast<char>('a' + i % 26);
    writeBytes(korva.folder() / "LONG.LRC", line + "\r\n");
    const std::string script = std::string(kStartUp) +
                               // Import Lyrics: the only lyrics file is taken with Enter.
                               "key F3\nwait 200\nkey i\nkey l\nwait 500\nkey Enter\nwait 500\n"
                               // Export Lyrics under a typed name (the song has none to propose).
                               "key F3\nwait 200\nkey e\nkey l\nwait 500\n" +
                               typed("OUT.LRC") +
                               "key Enter\nwait 300\n"
                               "key Enter\nwait 500\nend\n";
    KorvaRun run = korva.run({}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(readBytes(korva.folder() / "OUT.LRC"),
              line.substr(0, 79) + "\r\n" + line.substr(79) + "\r\n\r\n");
}

TEST(FileCommands, UnsavedChangesAreAskedForAndNeverLostBehindACancelledSave) {
    KorvaRunner korva = preparedRunner("new-cancel");
    writeBytes(korva.folder() / "LONG.LRC", "x\r\ny\r\n");
    const std::string script =
        std::string(kStartUp) +
        // An import marks the song modified.
        "key F3\nwait 200\nkey i\nkey l\nwait 500\nkey Enter\nwait 500\n"
        "snapshot modified.png\n"
        // New asks first; Cancel leaves the song as it was.
        "key F3\nwait 200\nkey n\nwait 300\nsnapshot question.png\n"
        "key Esc\nwait 300\nsnapshot kept.png\n"
        // Quit, Yes to saving, then the save dialog cancelled (Esc ends the name's editing,
        // the second Esc the dialog): the program stays with the song.
        "key Alt+q\nwait 300\nkey y\nwait 500\nkey Esc\nwait 300\nkey Esc\nwait 300\n"
        "snapshot stayed.png\n"
        // No at the quit question ends the program.
        "key Alt+q\nwait 300\nkey n\nwait 300\nsnapshot afterquit.png\n";
    KorvaRun run = korva.run({}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const auto [modified, question, kept, stayed] =
        readSnapshots(korva.folder(), {"modified.png", "question.png", "kept.png", "stayed.png"});
    for (const Snapshot* s : {&modified, &question, &kept, &stayed})
        ASSERT_TRUE(s->ok()) << run.errors;
    EXPECT_TRUE(matchesGolden(question, "save-changes-question"));
    EXPECT_TRUE(kept == modified);
    EXPECT_TRUE(stayed == modified);
    EXPECT_FALSE(std::filesystem::exists(korva.folder() / "afterquit.png"));
    EXPECT_NE(run.output.find("KORVA v1.1a - "), std::string::npos);
}

TEST(FileCommands, AProtectedSongIsNeverReplaced) {
    KorvaRunner korva = preparedRunner("protected-save");
    const std::string song = songFile({"one", "two"});
    const auto path = korva.folder() / "FIXTURE.PNO";
    writeBytes(path, song);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    const std::string script =
        std::string(kStartUp) +
        // Open the song, add a measure's lyric by importing nothing: just save it again over
        // itself (F2 proposes its name; Enter, then OK to overwrite).
        "key F3\nwait 200\nkey o\nwait 500\nkey Enter\nwait 500\n"
        "key F2\nwait 500\nkey Enter\nwait 300\nkey Enter\nwait 500\nsnapshot refused.png\n"
        "key Enter\nwait 300\nsnapshot after.png\nend\n";
    KorvaRun run = korva.run({}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const auto [refused, after] = readSnapshots(korva.folder(), {"refused.png", "after.png"});
    ASSERT_TRUE(refused.ok() && after.ok()) << run.errors;
    // "Error saving specified file." in its box, gone once answered.
    EXPECT_GT(refused.count(150, 100, 490, 250, kLightRed), 1000);
    EXPECT_FALSE(refused.sameAs(after, 150, 100, 490, 250));
    EXPECT_EQ(readBytes(path), song);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
    for (const auto& entry : std::filesystem::directory_iterator(korva.folder()))
        EXPECT_EQ(entry.path().filename().string().rfind("KORVAS", 0), std::string::npos);
}

// A quit while the Open dialog shows another folder (SIGTERM, SIGHUP and the end of a script
// all quit this way) stores the settings where the next start looks for them.
TEST(FileCommands, SettingsAreStoredInTheProgramsFolderWhereverTheDialogIs) {
    KorvaRunner korva = preparedRunner("config-folder");
    std::filesystem::create_directory(korva.folder() / "SUB");
    const std::string script = std::string(kStartUp) + "key F3\nwait 200\nkey o\nwait 500\n" +
                               typed("SUB") + "key Enter\nwait 500\n";  // then idle until the quit
    KorvaRun run = korva.run({}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_TRUE(std::filesystem::exists(korva.folder() / "KORVA.CFG"));
    EXPECT_FALSE(std::filesystem::exists(korva.folder() / "SUB" / "KORVA.CFG"));
}

// A folder the user may not write: the quit ends at once, with no critical-error line waiting
// for a key. Root may write anywhere, so root runs the program as nobody.
TEST(FileCommands, SettingsThatCannotBeStoredDoNotHoldUpTheQuit) {
    KorvaRunner korva = preparedRunner("config-protected");
    std::string prefix = "timeout -s KILL 60";  // a quit held up ignores SIGTERM
    if (geteuid() == 0) {
        if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs setpriv as root";
        prefix += " setpriv --reuid=65534 --regid=65534 --clear-groups";
    }
    // The script itself must be there before the folder is closed.
    std::ofstream(korva.folder() / "script.txt") << std::string(kStartUp) + "end\n";
    ASSERT_EQ(chmod(korva.folder().c_str(), 0555), 0);
    KorvaRun run = korva.run({}, std::string(kStartUp) + "end\n", {}, prefix);
    chmod(korva.folder().c_str(), 0755);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;  // killed: it waited for a key
    EXPECT_FALSE(std::filesystem::exists(korva.folder() / "KORVA.CFG"));
}

// Lyric files from Linux are UTF-8 and are written back as UTF-8; older files in the screen's
// own code page still read as before.
TEST(FileCommands, LyricFilesAreUtf8AndOldCodePageFilesStillRead) {
    struct Case {
        const char* intent;
        std::string file;
        std::string exported;
    };
    const Case cases[] = {
        {"UTF-8, with a character the screen lacks", "G\xC3\xB6t \xE2\x82\xAC\r\n",
         "G\xC3\xB6t ?\r\n"},
        {"code page 437", "G\x94t\r\n", "G\xC3\xB6t\r\n"},
    };
    for (const Case& c : cases) {
        KorvaRunner korva = preparedRunner("lyrics-utf8");
        writeBytes(korva.folder() / "SONG.LRC", c.file);
        const std::string script =
            std::string(kStartUp) +
            "key F3\nwait 200\nkey i\nkey l\nwait 500\nkey Enter\nwait 500\n" +
            "key F3\nwait 200\nkey e\nkey l\nwait 500\n" + typed("OUT.LRC") +
            "key Enter\nwait 300\nkey Enter\nwait 500\nend\n";
        KorvaRun run = korva.run({}, script);
        EXPECT_EQ(run.exitStatus, 0) << run.errors;
        EXPECT_EQ(readBytes(korva.folder() / "OUT.LRC"), c.exported) << c.intent;
    }
}

// Characters above 127 typed into a text field are inserted like any other.
TEST(FileCommands, HighCharactersAreTypedIntoTextFields) {
    KorvaRunner korva = preparedRunner("high-characters");
    // No songs in the folder: the Open dialog starts in its name field.
    const std::string script = std::string(kStartUp) +
                               "key F3\nwait 200\nkey o\nwait 500\n"
                               "type x\nwait 100\nsnapshot x.png\n"
                               "type \xC3\xBC\nwait 100\nsnapshot umlaut.png\n"
                               "key Backspace\nwait 100\nsnapshot erased.png\n"
                               "key Esc\nwait 200\nkey Esc\nwait 200\nend\n";
    KorvaRun run = korva.run({}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const auto [x, umlaut, erased] =
        readSnapshots(korva.folder(), {"x.png", "umlaut.png", "erased.png"});
    ASSERT_TRUE(x.ok() && umlaut.ok() && erased.ok()) << run.errors;
    // The name field: the character shows after the x, and one Backspace takes it away.
    EXPECT_FALSE(umlaut.sameAs(x, 166, 95, 466, 120));
    EXPECT_TRUE(erased.sameAs(x, 166, 95, 466, 120));
}

}  // namespace file_commands_test
