/*
 * Runs the file chooser over a real folder tree mounted as drive C: and checks what it returns,
 * draws and leaves behind. chooseFile does not return until the dialog ends, so a test hands its
 * keys or clicks to play first, makes the call, then looks at the path, the pattern and the
 * program's folder. A result of 0 means a file was chosen and 1 that the dialog was cancelled.
 * Where a long name is expected, its DOS alias is looked up through dosNames or matched by its
 * beginning.
 */
#include "ui/directory_dialog.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/machine_settings.h"
#include "platform/mouse.h"
#include "platform/surface.h"
#include "tests/support/file_times.h"
#include "tests/support/scratch_folder.h"
#include "tests/toolkit/toolkit_session.h"
#include "ui/dialog.h"
#include "ui/graphics.h"
#include "ui/input.h"

namespace fs = std::filesystem;

namespace directory_dialog_test {

// Lives outside the fixture so that the hook, a lambda without captures, can reach it; SetUp
// empties it for the next test.
std::vector<std::string> messages;

// Drive C: over a folder of our own holding SONGS (long and mixed-case names among them, a
// subfolder SUB) and MANY (hundreds of files); the program's folder is SONGS.
class FileDialog : public ToolkitSession {
  protected:
    void SetUp() override {
        // Must come before the change of folder below: the base class derives the snapshot folder
        // from the current one, and pictures would otherwise land in the scratch drive.
        ToolkitSession::SetUp();
        scratch_.emplace("toolkit-drive");
        ASSERT_TRUE(scratch_->ok());
        root_ = scratch_->path();
        fs::create_directories(root_ / "songs" / "sub");
        fs::create_directories(root_ / "many");
        // Five of the seven match *.PNO whatever their case, and three begin with M, which the
        // letter search needs. The other two must be filtered out.
        for (const char* name : {"alpha.pno", "Moonlight Sonata.pno", "mixedCase.Pno", "m2.pno",
                                 "ZETA.PNO", "beta.mid", "notes.txt"})
            touch(root_ / "songs" / name);
        touch(root_ / "songs" / "sub" / "inner.pno");
        touch(root_ / "songs" / "sub" / "Second Movement.PNO");
        // The names differ in their number alone and are too long for 8.3, so the DOS side needs
        // 300 distinct aliases. A name takes 24 characters, which fits the buffer with its
        // terminator.
        for (int i = 0; i < 300; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Take %03d of the song.pno", i);
            touch(root_ / "many" / name);
        }
        driveC_.emplace(&platform::MachineSettings::driveC, root_.string());
        fs::current_path(root_ / "songs");
        // The dialog remembers where it was left, so without this a test would open in the folder
        // the previous one ended in.
        forgetDialogLocation();
        messages.clear();
        // Saved before the hook is replaced; TearDown puts this copy back.
        savedHooks_ = programHooks;
        programHooks.showMessage = [](const char* text) { messages.emplace_back(text); };
    }
    void TearDown() override {
        programHooks = savedHooks_;
        // The drive setting goes before the folder it points to, and both before the base class
        // closes the graphics.
        driveC_.reset();
        scratch_.reset();
        ToolkitSession::TearDown();
    }
    static void touch(const fs::path& path) {
        std::ofstream(path) << "x";
        // A fixed time keeps the files the same from run to run, which pictures compared with a
        // golden copy rely on.
        setFixedFileTime(path);
    }
    // The DOS names of the folder's files that match the pattern, sorted.
    static std::vector<std::string> dosNames(const char* pattern) {
        // The patterns used here carry no folder, so the search covers the current one. Sorting
        // lets a test use an index as a row number of the file list.
        std::vector<std::string> names;
        platform::FindData data;
        for (bool ok = platform::dosFindFirst(pattern, 0, data); ok;
             ok = platform::dosFindNext(data))
            names.emplace_back(data.name);
        platform::dosFindClose(data);
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string programFolder() const {
        // Starts empty, so a call that fills in nothing fails the comparison with "SONGS". The
        // folder comes back without drive letter or leading backslash.
        char folder[80] = "";
        platform::dosGetCurrentDir(0, folder, sizeof folder);
        return folder;
    }

    // Optional members, so that SetUp decides when they come to life and TearDown in what order
    // they go.
    std::optional<ScratchFolder> scratch_;
    fs::path root_;
    std::optional<platform::ScopedMachineSetting> driveC_;
    ProgramHooks savedHooks_{};
};

TEST_F(FileDialog, ListsTheFolderWithAliasesAndChoosesByLetterAndEnter) {
    const std::vector<std::string> names = dosNames("*.PNO");
    ASSERT_EQ(names.size(), 5u);
    // At least one long name must show up as an alias with a tilde, or the test would not cover
    // aliases at all.
    EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                            [](const std::string& n) { return n.find('~') != std::string::npos; }));
    paintScreen(1);
    const std::string shot = snapshotPath("directory");
    // The picture is taken before the first key, so it shows the dialog as it opens, with the
    // first row selected.
    play("wait 50\nsnapshot " + shot + "\n" + keys({"m", "Enter"}));
    TextString pattern("*.PNO"), path("");
    EXPECT_EQ(chooseFile(0, "Open Song", pattern, path), 0);
    // M finds the first M name after the selection (the first row).
    const auto m =
        std::find_if(names.begin(), names.end(), [](const std::string& n) { return n[0] == 'M'; });
    EXPECT_EQ(std::string(path.text()), "C:\\SONGS\\" + *m);
    EXPECT_EQ(programFolder(), "SONGS");

    const Snapshot s(shot);
    ASSERT_TRUE(s.ok());
    EXPECT_TRUE(matchesGolden(s, "directory-dialog-open"));
    // The window's left edge is x 151; the pixel beside it still has the painted colour 1.
    EXPECT_EQ(s.colourAt(151, 60), 15);  // the window
    EXPECT_EQ(s.colourAt(150, 60), 1);
    // Five rows of names, the first selected (colour 13 behind white text), then black.
    for (int k = 0; k < 5; ++k) {
        // The first row's text starts at y 153 and the fifth at 197, each 8 pixels high. A sixth
        // would start at 208, the band checked below.
        const int y = 145 + 8 + 11 * k;
        EXPECT_GT(s.count(186, y, 186 + 8 * 12, y + 7, 15), 0) << "row " << k;
    }
    // The bar reaches left of the text, which starts at x 186, so x 178 shows the row's background
    // without letters. Row 1, 11 pixels lower, is unselected.
    EXPECT_EQ(s.colourAt(178, 153), 13);
    EXPECT_EQ(s.colourAt(178, 164), 0);
    EXPECT_EQ(s.count(186, 208, 290, 215, 15), 0);  // no sixth row
    // The folder list shows SUB; the path line and the info line are written.
    EXPECT_GT(s.count(362, 145, 440, 260, 15), 0);
    EXPECT_GT(s.count(166, 275, 300, 282, 0), 0);
    EXPECT_GT(s.count(166, 286, 260, 293, 0), 0);
    // The screen under the window came back.
    EXPECT_EQ(platform::pagePixel(0, 300, 200), 1);
}

TEST_F(FileDialog, LetterSearchWrapsToTheTop) {
    const std::vector<std::string> names = dosNames("*.PNO");
    const auto m =
        std::find_if(names.begin(), names.end(), [](const std::string& n) { return n[0] == 'M'; });
    const long ms =
        std::count_if(names.begin(), names.end(), [](const std::string& n) { return n[0] == 'M'; });
    // With a single M name, a search that simply stayed put would pass as well.
    ASSERT_GE(ms, 2);
    // One press more than there are M names: with three of them, the fourth press must come round
    // to the first again.
    std::vector<std::string> presses(static_cast<std::size_t>(ms + 1), "m");
    presses.push_back("Enter");
    play(keys(presses));
    TextString pattern("*.PNO"), path("");
    EXPECT_EQ(chooseFile(0, "Open", pattern, path), 0);
    EXPECT_EQ(std::string(path.text()), "C:\\SONGS\\" + *m);
}

TEST_F(FileDialog, TypedNameInSaveModeBecomesTheFullPathWithExtension) {
    paintScreen(1);
    const std::string shot = snapshotPath("directory-save");
    // In this mode the keys go straight to the name field, without the Esc and N the open dialog
    // needs, and typing replaces the proposed name.
    play("wait 50\nsnapshot " + shot + "\n" + keys({"T", "E", "S", "T", "Enter"}));
    TextString pattern("*.PNO"), path("SONG.PNO");
    EXPECT_EQ(chooseFile(3, "Save Song", pattern, path), 0);
    EXPECT_STREQ(path.text(), "C:\\SONGS\\TEST.PNO");
    // The name field proposes the song's name.
    EXPECT_TRUE(matchesGolden(Snapshot(shot), "directory-dialog-save"));

    struct Case {
        int mode;
        const char* expected;
    } cases[] = {
        {5, "C:\\SONGS\\TEST.MID"}, {7, "C:\\SONGS\\TEST.BUF"}, {9, "C:\\SONGS\\TEST.LRC"}};
    // The mode picks the extension added to a bare name. Path and pattern carry over from the
    // previous call, so the old full path is what gets replaced here, and lower-case typing comes
    // back in capitals.
    for (const Case& c : cases) {
        play(keys({"t", "e", "s", "t", "Enter"}));
        EXPECT_EQ(chooseFile(c.mode, "Save", pattern, path), 0);
        EXPECT_STREQ(path.text(), c.expected);
    }
    // A typed extension is kept, so .PNO is not added.
    play(keys({"N", "E", "W", ".", "X", "Enter"}));
    EXPECT_EQ(chooseFile(3, "Save Song", pattern, path), 0);
    EXPECT_STREQ(path.text(), "C:\\SONGS\\NEW.X");
}

TEST_F(FileDialog, TypedPatternChangesTheFileList) {
    // Leave the file list, open the name field, type the pattern for MIDI files; the file list
    // then holds BETA.MID alone and Enter chooses it.
    play(keys({"Esc", "N", "*", ".", "M", "I", "D", "Enter", "Enter"}));
    TextString pattern("*.PNO"), path("");
    EXPECT_EQ(chooseFile(0, "Open", pattern, path), 0);
    EXPECT_STREQ(path.text(), "C:\\SONGS\\BETA.MID");
    // The pattern is passed in and out: the one typed in the dialog comes back to the caller.
    EXPECT_STREQ(pattern.text(), "*.MID");
}

TEST_F(FileDialog, TypedFolderChangesIntoItAndIsRemembered) {
    // The trailing backslash makes the text a folder. After Enter the file list has the keys
    // again, now showing SUB, so "i" finds INNER.PNO.
    play(keys({"Esc", "N", "s", "u", "b", "\\", "Enter", "i", "Enter"}));
    TextString pattern("*.PNO"), path("");
    EXPECT_EQ(chooseFile(0, "Open", pattern, path), 0);
    EXPECT_STREQ(path.text(), "C:\\SONGS\\SUB\\INNER.PNO");
    // The dialog's remembered folder and the program's own are separate: the first is now SUB, the
    // second is back at SONGS.
    EXPECT_EQ(programFolder(), "SONGS");
    // The next dialog opens where this one was left.
    play(keys({"Enter"}));
    EXPECT_EQ(chooseFile(0, "Open", pattern, path), 0);
    EXPECT_STREQ(path.text(), "C:\\SONGS\\SUB\\INNER.PNO");
    // ".." goes back up.
    play(keys({"Esc", "N", ".", ".", "Enter", "z", "Enter"}));
    EXPECT_EQ(chooseFile(0, "Open", pattern, path), 0);
    EXPECT_STREQ(path.text(), "C:\\SONGS\\ZETA.PNO");
}

TEST_F(FileDialog, FolderListChangesFolderAndTabMovesOn) {
    // D runs the folder list, S selects SUB, Enter enters it; Tab goes on to the name field,
    // Tab again to the file list (now SUB's), End selects its last entry.
    play(keys({"Esc", "D", "S", "Enter", "Tab", "Tab", "End", "Enter"}));
    TextString pattern("*.PNO"), path("");
    EXPECT_EQ(chooseFile(0, "Open", pattern, path), 0);
    const std::string chosen = path.text();
    // Finding the text at position 0 means "starts with", which leaves the alias's number open.
    EXPECT_EQ(chosen.rfind("C:\\SONGS\\SUB\\SECOND", 0), 0u) << chosen;
}

TEST_F(FileDialog, CancelKeepsThePathAndTheProgramFolder) {
    // The first Esc leaves the file list, the second cancels the dialog.
    play(keys({"Esc", "Esc"}));
    TextString pattern("*.PNO"), path("OLD.PNO");
    EXPECT_EQ(chooseFile(0, "Open", pattern, path), 1);
    EXPECT_STREQ(path.text(), "OLD.PNO");
    EXPECT_EQ(programFolder(), "SONGS");
    EXPECT_EQ(helpContext, 0);
}

TEST_F(FileDialog, BadFolderPutsThePatternBack) {
    // A folder that does not exist neither ends the dialog nor moves the program: two more Esc are
    // still needed to cancel.
    play(keys({"Esc", "N", "n", "o", "n", "e", "\\", "x", "Enter", "Esc", "Esc"}));
    TextString pattern("*.PNO"), path("");
    EXPECT_EQ(chooseFile(0, "Open", pattern, path), 1);
    EXPECT_EQ(programFolder(), "SONGS");
}

TEST_F(FileDialog, HundredsOfLongNamesScrollAndSearch) {
    // Has to precede dosNames and the dialog, which both start from the current folder.
    fs::current_path(root_ / "many");
    const std::vector<std::string> names = dosNames("*.PNO");
    ASSERT_EQ(names.size(), 300u);
    play(keys({"End", "Up", "Enter"}));
    TextString pattern("*.PNO"), path("");
    EXPECT_EQ(chooseFile(0, "Open", pattern, path), 0);
    // End selects the last of 300 rows, index 299, and Up goes to 298.
    EXPECT_EQ(std::string(path.text()), "C:\\MANY\\" + names[298]);

    play(keys({"PgDn", "PgDn", "Down", "Enter"}));
    EXPECT_EQ(chooseFile(0, "Open", pattern, path), 0);
    // Two pages of ten rows and one row down from index 0 make 21.
    EXPECT_EQ(std::string(path.text()), "C:\\MANY\\" + names[21]);
}

TEST_F(FileDialog, MouseDoubleClickChoosesAndOutsidePressLeavesTheList) {
    const std::vector<std::string> names = dosNames("*.PNO");
    platform::mouseSetPresent(true);
    mouseReset();
    // Row 2 of the file list spans y 173 to 183.
    play("wait 50\ndclick left 200 177\nwait 400\n");
    TextString pattern("*.PNO"), path("");
    EXPECT_EQ(chooseFile(0, "Open", pattern, path), 0);
    EXPECT_EQ(std::string(path.text()), "C:\\SONGS\\" + names[2]);

    // The first click on Cancel only leaves the list; the second cancels.
    play("wait 50\nclick left 370 310\nwait 400\nclick left 370 310\nwait 400\n");
    EXPECT_EQ(chooseFile(0, "Open", pattern, path), 1);
    // The mouse state outlives the test, so it is switched off again for the keyboard tests that
    // follow.
    platform::mouseSetPresent(false);
    mouseReset();
}

TEST_F(FileDialog, HelpGetsTheSavedScreenAndContext) {
    // Statics can be used in a lambda without captures. They are set again below where a repeated
    // run would otherwise start from old counts.
    static int helpCalls = 0;
    static int contextSeen = -1;
    static bool screenGiven = false;
    helpCalls = 0;
    const DialogHooks saved = dialogHooks;
    dialogHooks.showHelp = [](void* screen, uint16_t size) -> void* {
        ++helpCalls;
        // Has to be read during the call: the context is back at 0 once the dialog has closed.
        contextSeen = helpContext;
        screenGiven = screen != nullptr && size > 0;
        // Hands the dialog its own saved screen back.
        return screen;
    };
    play(keys({"Esc", "H", "Esc"}));
    TextString pattern("*.PNO"), path("");
    EXPECT_EQ(chooseFile(0, "Open", pattern, path), 1);
    dialogHooks = saved;
    EXPECT_EQ(helpCalls, 1);
    EXPECT_EQ(contextSeen, 11);
    EXPECT_TRUE(screenGiven);
}

}  // namespace directory_dialog_test
