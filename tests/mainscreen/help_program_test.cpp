// The help commands through the program: the dialogs' Help buttons, "(?)Hot-Key" and F1 with
// the song swapped to disk and back.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/mainscreen/main_screen_run.h"

namespace fs = std::filesystem;

namespace help_program_test {

// Black text pixels in the help window's text area (rows of 11 pixels from the top).
int textInHelpRows(const Snapshot& s, int firstRow, int rows) {
    const int top = 50 + 35 + 8 + 11 * firstRow;
    return s.count(146, top, 500, top + 11 * rows - 4, kBlack);
}

TEST(HelpCommands, FileFunctionsHelpShowsItsTopicAndLeavesTheDialogIntact) {
    KorvaRunner korva = preparedRunner("dialog-help");
    const std::string script = std::string(kStartUp) +
                               // File Functions, its Help (H), back with Enter.
                               "key F3\nwait 200\nsnapshot functions.png\nkey h\nwait 500\n"
                               "snapshot functions-help.png\nkey Enter\nwait 300\n"
                               "snapshot functions-back.png\nkey Esc\nwait 300\nend\n";
    KorvaRun run = korva.run({}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const auto [functions, help, back] = readSnapshots(
        korva.folder(), {"functions.png", "functions-help.png", "functions-back.png"});
    for (const Snapshot* s : {&functions, &help, &back}) ASSERT_TRUE(s->ok());
    EXPECT_TRUE(matchesGolden(help, "file-functions-help"));
    // The topic fills the window with text; the dialog under it comes back exactly.
    EXPECT_GT(textInHelpRows(help, 0, 10), 400);
    EXPECT_TRUE(back == functions);
    EXPECT_FALSE(fs::exists(korva.folder() / "KORVA$$3.TMP"));
    EXPECT_FALSE(fs::exists(korva.folder() / "KORVA$$2.TMP"));
}

TEST(HelpCommands, DirectoryDialogHelpShowsItsTopic) {
    KorvaRunner korva = preparedRunner("directory-help");
    // Open: Esc leaves the name field, H is the Help button.
    const std::string script = std::string(kStartUp) +
                               "key F3\nwait 200\nkey o\nwait 500\nkey Esc\nwait 200\n"
                               "snapshot directory.png\nkey h\nwait 500\n"
                               "snapshot directory-help.png\nkey Enter\nwait 300\n"
                               "snapshot directory-back.png\nend\n";
    KorvaRun run = korva.run({}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const auto [directory, help, back] = readSnapshots(
        korva.folder(), {"directory.png", "directory-help.png", "directory-back.png"});
    for (const Snapshot* s : {&directory, &help, &back}) ASSERT_TRUE(s->ok());
    EXPECT_TRUE(matchesGolden(help, "directory-dialog-help"));
    EXPECT_GT(textInHelpRows(help, 0, 10), 400);
    EXPECT_TRUE(back == directory);
}

TEST(HelpCommands, HotKeyListAndAMissingHelpFile) {
    KorvaRunner korva = preparedRunner("hot-keys");
    const std::string script = std::string(kStartUp) +
                               "snapshot editor.png\nkey ?\nwait 500\nsnapshot hot-keys.png\n"
                               "key PgDn\nwait 200\nsnapshot hot-keys-2.png\nkey Enter\nwait 300\n"
                               "snapshot editor-back.png\nend\n";
    KorvaRun run = korva.run({}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const auto [editor, keys, keys2, back] = readSnapshots(
        korva.folder(), {"editor.png", "hot-keys.png", "hot-keys-2.png", "editor-back.png"});
    for (const Snapshot* s : {&editor, &keys, &keys2, &back}) ASSERT_TRUE(s->ok());
    EXPECT_TRUE(matchesGolden(keys, "hot-key-list"));
    EXPECT_GT(textInHelpRows(keys, 0, 15), 600);
    EXPECT_FALSE(keys.sameAs(keys2, 126, 85, 526, 260)) << "PgDn did not scroll";
    EXPECT_TRUE(back == editor);

    // Without KORVA.HLP the File Functions' Help says so and the dialog stays as it was.
    KorvaRunner bare = preparedRunner("no-help-file");
    fs::remove(bare.folder() / "KORVA.HLP");
    const std::string noHelp = std::string(kStartUp) +
                               "key F3\nwait 200\nsnapshot functions.png\nkey h\nwait 300\n"
                               "snapshot message.png\nkey Enter\nwait 300\n"
                               "snapshot functions-back.png\nkey Esc\nwait 200\nend\n";
    run = bare.run({}, noHelp);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const auto [functions, message, functionsBack] =
        readSnapshots(bare.folder(), {"functions.png", "message.png", "functions-back.png"});
    for (const Snapshot* s : {&functions, &message, &functionsBack}) ASSERT_TRUE(s->ok());
    EXPECT_TRUE(matchesGolden(message, "help-file-missing"));
    EXPECT_TRUE(functionsBack == functions);
}

// A stand-in for the manual viewer: a shell script under KORVADOC.EXE.
void fakeViewer(const KorvaRunner& korva, const std::string& body) {
    const fs::path program = korva.folder() / "KORVADOC.EXE";
    writeBytes(program, "#!/bin/sh\n" + body + "\n");
    chmod(program.c_str(), 0755);
}

TEST(HelpCommands, TheManualRunsOnTheTextScreenAndTheSongComesBack) {
    KorvaRunner korva = preparedRunner("manual-swap");
    const std::string song =
        songFile({{{60, 0, false}, {64, 2, false}}, {{67, 4, false}, {65, 3, false}}, {}});
    writeBytes(korva.folder() / "FIXTURE.PNO", song);
    const char* bin = std::getenv("KORVA_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    fs::create_symlink(fs::path(bin) / "korvadoc", korva.folder() / "KORVADOC.EXE");
    // Saved as BEFORE.PNO; the manual, chapter 3 chosen by its number, Esc; saved as AFTER.PNO.
    const std::string script = std::string(kStartUp) + kOpenOnlySong +
                               "key Right\nkey Right\nkey Right\nwait 300\n"
                               "key F2\nwait 500\n" +
                               typed("BEFORE.PNO") +
                               "key Enter\nwait 300\nkey Enter\nwait 500\n"
                               "key F1\nwait 1500\nsnapshot manual.png\n"
                               "key c\nwait 300\ntype 3\nkey Enter\nwait 800\n"
                               "snapshot chapter.png\nkey Esc\nwait 1500\nsnapshot after.png\n"
                               "key F2\nwait 500\n" +
                               typed("AFTER.PNO") +
                               "key Enter\nwait 300\nkey Enter\nwait 500\nend\n";
    KorvaRun run = korva.run({}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const auto [manual, chapter, after] =
        readSnapshots(korva.folder(), {"manual.png", "chapter.png", "after.png"});
    for (const Snapshot* s : {&manual, &chapter, &after}) ASSERT_TRUE(s->ok()) << run.errors;
    // KORVADOC's first page: the title row in light grey, the text on cyan, 14-pixel rows.
    EXPECT_TRUE(matchesGolden(manual, "manual-text-screen"));
    EXPECT_EQ(manual.colourAt(2, 2), kGrey);
    EXPECT_EQ(manual.colourAt(2, 14 * 12 + 2), kCyan);
    EXPECT_EQ(manual.colourAt(2, 14 * 24 + 2), kGrey);
    EXPECT_TRUE(matchesGolden(chapter, "manual-chapter-3"));
    EXPECT_FALSE(chapter.sameAs(manual, 0, 14, 639, 14 * 24 - 1));
    // Measure 2 current with the cursor on its first column, the name on the top line.
    EXPECT_TRUE(matchesGolden(after, "manual-song-back"));
    const std::string saved = readBytes(korva.folder() / "BEFORE.PNO");
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(readBytes(korva.folder() / "AFTER.PNO"), saved);
    EXPECT_FALSE(fs::exists(korva.folder() / "KORVA$$2.TMP"));

    // Without the viewer program: its message, and nothing else changes.
    fs::remove(korva.folder() / "KORVADOC.EXE");
    const std::string missing = std::string(kStartUp) +
                                "snapshot editor.png\nkey F1\nwait 300\nsnapshot message.png\n"
                                "key Enter\nwait 300\nsnapshot editor-back.png\nend\n";
    run = korva.run({}, missing);
    const auto [editor, message, editorBack] =
        readSnapshots(korva.folder(), {"editor.png", "message.png", "editor-back.png"});
    for (const Snapshot* s : {&editor, &message, &editorBack}) ASSERT_TRUE(s->ok());
    EXPECT_TRUE(matchesGolden(message, "documentation-missing"));
    EXPECT_TRUE(editorBack == editor);
}

// The script ends while KORVADOC shows the manual: KORVADOC is hung up, the song comes back,
// and then KORVA quits as asked.
TEST(HelpCommands, AQuitWhileTheManualIsShownEndsBothPrograms) {
    KorvaRunner korva = preparedRunner("manual-quit");
    writeBytes(korva.folder() / "FIXTURE.PNO", songFile({{{60, 0, false}}, {}}));
    const char* bin = std::getenv("KORVA_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    fs::create_symlink(fs::path(bin) / "korvadoc", korva.folder() / "KORVADOC.EXE");
    const std::string script =
        std::string(kStartUp) + kOpenOnlySong + "key F1\nwait 1500\nsnapshot manual.png\nend\n";
    KorvaRun run = korva.run({}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const Snapshot manual(korva.folder() / "manual.png");
    ASSERT_TRUE(manual.ok());
    EXPECT_EQ(manual.colourAt(2, 14 * 12 + 2), kCyan);
    EXPECT_FALSE(fs::exists(korva.folder() / "KORVA$$2.TMP"));
    EXPECT_FALSE(fs::exists(korva.folder() / "HELPSWAP.PNO"));
}

TEST(HelpCommands, ThePlayersThreeDimensionalKeyboardComesBackAfterTheManual) {
    KorvaRunner korva = preparedRunner("manual-3d");
    fakeViewer(korva, "exit 0");
    const std::string script = std::string(kStartUp) +
                               "key Alt+p\nwait 300\nkey F7\nwait 500\nsnapshot before.png\n"
                               "key F1\nwait 1000\nsnapshot after.png\nend\n";
    KorvaRun run = korva.run({}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const auto [before, after] = readSnapshots(korva.folder(), {"before.png", "after.png"});
    ASSERT_TRUE(before.ok() && after.ok()) << run.errors;
    // The three-dimensional picture is read again and shown where it was.
    EXPECT_TRUE(after.sameAs(before, 0, 219, 639, 349));
}

TEST(HelpCommands, ASwapFileThatCannotBeReadBackIsKept) {
    KorvaRunner korva = preparedRunner("manual-swap-lost");
    const std::string song = songFile({{{60, 0, false}}, {{67, 4, false}}});
    writeBytes(korva.folder() / "FIXTURE.PNO", song);
    // The viewer damages the swap file: only its first 20 bytes stay.
    fakeViewer(korva, "head -c 20 'KORVA$$2.TMP' > cut && mv cut 'KORVA$$2.TMP'");
    const std::string script = std::string(kStartUp) + kOpenOnlySong +
                               "key F1\nwait 1000\nsnapshot message.png\nkey Enter\nwait 300\n"
                               "end\n";
    KorvaRun run = korva.run({}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const Snapshot message(korva.folder() / "message.png");
    ASSERT_TRUE(message.ok());
    EXPECT_TRUE(matchesGolden(message, "swap-file-kept"));
    EXPECT_FALSE(fs::exists(korva.folder() / "KORVA$$2.TMP"));
    const std::string kept = readBytes(korva.folder() / "HELPSWAP.PNO");
    EXPECT_EQ(kept, song.substr(0, 20));
    EXPECT_EQ(readBytes(korva.folder() / "FIXTURE.PNO"), song);
}

}  // namespace help_program_test
