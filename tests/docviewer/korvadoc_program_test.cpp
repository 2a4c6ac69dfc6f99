// korvadoc run in a real terminal (tmux), driven by keys and read back from the pane.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/docviewer/tmux_session.h"
#include "tests/support/scratch_folder.h"

namespace korvadoc::testing {
namespace korvadoc_program_test {

namespace fs = std::filesystem;

// Expected as the last of the 25 rows. Its appearance is also the sign that the viewer is up and
// takes keys.
constexpr char kCommandRow[] =
    " Command►     (C)hapter,(S)ection,(I)tem,(F)ind,(N)ext    ↑↓ PgUp PgDn Esc-Exit";

std::string korvadoc() {
    return KORVADOC_PROGRAM;
}

// A folder of its own for each test, with the text files it needs.
class KorvadocProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch_.emplace("korvadoc-run", ScratchFolder::Enter::no);
        // A fatal check: without a folder of its own, the test body must not run.
        ASSERT_TRUE(scratch_->ok());
        folder_ = scratch_->path();
    }
    // A viewer ended with its tmux server may still be writing its position file here.
    void TearDown() override {
        std::error_code error;
        // Up to 100 attempts with 20 ms between them, so about two seconds before the test is
        // failed for a folder that cannot be removed.
        for (int attempt = 0; attempt < 100; ++attempt) {
            fs::remove_all(folder_, error);
            if (!error) {
                scratch_.reset();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << folder_ << ": " << error.message();
    }

    void writeFile(const std::string& name, const std::string& bytes) {
        // Binary mode keeps control bytes and line ends as given. The temporary stream closes at
        // the end of the statement, so the file is complete before a viewer is started on it.
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }
    // A text of `count` lines "line N" (from 0).
    void writeNumbered(const std::string& name, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\n";
        writeFile(name, text);
    }
    // Returns at once without waiting for the screen, for tests in which the command row does not
    // come up at first or at all. The arguments go into the shell command as they are, so a caller
    // has to quote them where needed.
    std::unique_ptr<TmuxSession> start(const std::string& args = "", int cols = 80, int rows = 25,
                                       const std::string& term = "tmux-256color") {
        std::string command = shellQuote(korvadoc()) + (args.empty() ? "" : " " + args);
        return std::make_unique<TmuxSession>(command, folder_.string(), cols, rows, term);
    }
    // Starts and waits for the command row.
    std::unique_ptr<TmuxSession> open(const std::string& args = "",
                                      const std::string& term = "tmux-256color") {
        auto session = start(args, 80, 25, term);
        EXPECT_TRUE(session->waitForText("Esc-Exit")) << "the viewer did not come up";
        return session;
    }
    std::optional<ScratchFolder> scratch_;
    fs::path folder_;
};

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Fixes the screen's layout: title in row 0, text in rows 1 to 23 behind a one-column margin,
// commands in row 24. The blank in front of each expected text row is that margin.
TEST_F(KorvadocProgram, WithoutArgumentShowsKorvadocTxt) {
    writeFile("KORVADOC.TXT", "The manual itself\nsecond line\n");
    auto session = open();
    ASSERT_TRUE(session->waitForRow(2, " second line"));
    auto rows = session->lines();
    ASSERT_GE(rows.size(), 25u);
    EXPECT_TRUE(startsWith(rows[0], "            KORVADOC.EXE v1.1a")) << rows[0];
    EXPECT_EQ(rows[1], " The manual itself");
    EXPECT_EQ(rows[2], " second line");
    EXPECT_EQ(rows[24], kCommandRow);

    auto cells = session->cells();
    // The colours follow the terminal's numbering, where 7 is white, 6 cyan and 0 black.
    EXPECT_EQ(cells[0][0].bg, 7);
    EXPECT_EQ(cells[1][1].bg, 6) << "cyan text window";
    EXPECT_EQ(cells[1][1].fg, 0);

    session->keys("Escape");
    EXPECT_EQ(session->exitStatus(), 0);
    // A normal end writes the configuration file, even when nothing was moved.
    EXPECT_TRUE(fs::exists(folder_ / "KORVADOC.CFG"));
}

// The key that dismisses the message becomes the exit status: "a" gives its character code 97,
// Enter gives 13. No configuration file may be left behind.
TEST_F(KorvadocProgram, MissingFileEndsWithTheKeyCode) {
    struct Case {
        const char* key;
        int status;
    };
    const Case cases[] = {{"a", 97}, {"Enter", 13}};
    for (const Case& c : cases) {
        auto session = start("NOSUCH.TXT");
        ASSERT_TRUE(session->waitForText("Text file not found. Hit any key.")) << c.key;
        session->keys(c.key);
        EXPECT_EQ(session->exitStatus(), c.status) << c.key;
    }
    EXPECT_FALSE(fs::exists(folder_ / "KORVADOC.CFG"));
}

// Unlike a missing file, these two end with status 0 whatever the key: "x" would otherwise give
// 120. A folder with a text's name stands for a file that is there but cannot be read.
TEST_F(KorvadocProgram, BrokenTextsGiveTheirMessage) {
    writeFile("EMPTY.TXT", "");
    fs::create_directories(folder_ / "FOLDER.TXT");
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {{"EMPTY.TXT", "Text file is empty. Hit any key."},
                          {"FOLDER.TXT", "Error reading text file. Hit any key."}};
    for (const Case& c : cases) {
        auto session = start(c.file);
        ASSERT_TRUE(session->waitForText(c.message)) << c.file;
        session->keys("x");
        EXPECT_EQ(session->exitStatus(), 0) << c.file;
    }
}

TEST_F(KorvadocProgram, ChapterSectionItemReachTheItem) {
    std::string text = "Contents\n";
    // More lines than the 23 of the text window, so the headings start below the first screen and
    // can reach the top row only by a jump.
    for (int i = 0; i < 40; ++i) text += "filler " + std::to_string(i) + "\n";
    // The byte 03h and the colour number 14 precede the heading "1.0.0 One". The literal is split
    // after the escape because a hexadecimal escape would otherwise take the digits that follow as
    // its own.
    text +=
        "\x03"
        "141.0.0 One\n3.0.0 Three\n3.1.0 Three one\nbody\n3.2.0 Three two\n";
    text += "3.2.1 The item\nitem body\n3.2.2 Next item\n";
    writeFile("DOC.TXT", text);
    auto session = open("DOC.TXT");
    session->text("c");
    // The prompt must be up before the number is typed.
    ASSERT_TRUE(session->waitForText(" Chapter►"));
    session->text("3");
    session->keys("Enter");
    ASSERT_TRUE(session->waitForText(" Command►"));
    // Sections and items count within what was chosen before: section 2 in chapter 3 is 3.2.0, and
    // item 1 in that is 3.2.1.
    session->text("s2");
    session->keys("Enter");
    session->text("i1");
    session->keys("Enter");
    EXPECT_TRUE(session->waitFor([](const std::vector<std::string>& rows) {
        return rows.size() > 1 && rows[1] == " 3.2.1 The item";
    })) << session->lines()[1];
}

// Runs on the real manual, so only the number at the start of the row is compared and the
// heading's wording may change. The keys are sent without waiting for the prompts between them.
TEST_F(KorvadocProgram, TheManualOpensAtItsNumbers) {
    fs::copy_file(KORVADOC_MANUAL, folder_ / "KORVADOC.TXT");
    auto session = open();
    for (const char* keys : {"c", "6", "Enter", "s", "2", "Enter", "i", "1", "Enter"}) {
        session->keys(keys);
    }
    EXPECT_TRUE(session->waitFor([](const std::vector<std::string>& rows) {
        return rows.size() > 1 && rows[1].rfind(" 6.2.1 ", 0) == 0;
    })) << session->lines()[1];
}

TEST_F(KorvadocProgram, FindHighlightsAndNextGoesOn) {
    writeFile("DOC.TXT", "start\nnothing\nthe PIANO keys\nmore\nand a\tPIANO again\nend\n");
    auto session = open("DOC.TXT");
    session->text("f");
    ASSERT_TRUE(session->waitForText("    Find►"));
    session->text("PIANO");
    session->keys("Enter");
    // A find brings the line with the match to the top of the text window.
    ASSERT_TRUE(session->waitFor([](const std::vector<std::string>& rows) {
        return rows.size() > 1 && rows[1] == " the PIANO keys";
    }));
    auto cells = session->cells();
    // " the PIANO": the found text is in columns 6..10 (1-based), white on magenta.
    for (int col = 5; col < 10; ++col) {
        EXPECT_EQ(cells[1][col].fg, 15) << col;
        EXPECT_EQ(cells[1][col].bg, 5) << col;
    }
    // The cells on both sides of the word keep the cyan background, so the highlight covers
    // exactly the five letters.
    EXPECT_EQ(cells[1][4].bg, 6);
    EXPECT_EQ(cells[1][10].bg, 6);

    session->text("n");
    ASSERT_TRUE(session->waitFor([](const std::vector<std::string>& rows) {
        // A tab is shown as eight blanks wherever it stands, not as a move to the next tab stop:
        // "and a" fills columns 1 to 5, the blanks 6 to 13, and the "P" lands in column 14.
        return rows.size() > 1 && rows[1] == " and a        PIANO again";
    }));
    cells = session->cells();
    EXPECT_EQ(cells[1][14].ch, "P");
    EXPECT_EQ(cells[1][14].bg, 5);
    EXPECT_EQ(cells[1][13].bg, 6);
}

// Ten lines fit in the window, so none of the three movement keys may shift the text.
TEST_F(KorvadocProgram, ShortTextDoesNotMove) {
    writeNumbered("TEN.TXT", 10);
    auto session = open("TEN.TXT");
    session->keys("PageDown");
    session->keys("Down");
    session->keys("End");
    // A key that does show something, so that the ones before it have surely been handled.
    session->text("f");
    ASSERT_TRUE(session->waitForText("    Find►"));
    auto rows = session->lines();
    EXPECT_EQ(rows[1], " line 0");
    EXPECT_EQ(rows[10], " line 9");
    EXPECT_EQ(rows[11], "");
}

// Each block is a run of its own, ended with Escape so that the position is saved before the next
// run reads it. The second file has the same length, so a position wrongly shared between the
// files would show in it.
TEST_F(KorvadocProgram, PositionIsKeptPerFile) {
    writeNumbered("LONG.TXT", 300);
    writeNumbered("OTHER.TXT", 300);
    {
        auto session = open("LONG.TXT");
        session->text("f");
        session->text("line 120");
        session->keys("Enter");
        ASSERT_TRUE(session->waitFor([](const std::vector<std::string>& rows) {
            return rows.size() > 1 && rows[1] == " line 120";
        }));
        session->keys("Escape");
        ASSERT_EQ(session->exitStatus(), 0);
    }
    {
        auto session = open("LONG.TXT");
        EXPECT_TRUE(session->waitForRow(1, " line 120"));
        session->keys("Escape");
        ASSERT_EQ(session->exitStatus(), 0);
    }
    {
        // The file name is kept upper-cased, so the other spelling is the same text.
        auto session = open("long.txt");
        EXPECT_TRUE(session->waitForRow(1, " line 120"));
        session->keys("Escape");
        ASSERT_EQ(session->exitStatus(), 0);
    }
    {
        auto session = open("OTHER.TXT");
        // A file not opened before starts at its top.
        EXPECT_TRUE(session->waitForRow(1, " line 0"));
        EXPECT_TRUE(session->waitForRow(2, " line 1"));
        session->keys("Escape");
    }
}

TEST_F(KorvadocProgram, TabsAndColourBytes) {
    // Covers a colour with its number (03h and 12), the return to the normal colour (04h), a 01h
    // that shows nothing, and a 03h without a number, which vanishes while the "x" after it stays.
    writeFile("DOC.TXT",
              "a\tb\x03"
              "12red\x04 black\n\x01hidden\x03x\n");
    // The same text must look the same on terminal types with many colours and on one with only
    // eight.
    for (const char* term : {"tmux-256color", "screen-256color", "screen"}) {
        auto session = open("DOC.TXT", term);
        ASSERT_TRUE(session->waitForRow(2, " hiddenx")) << term;
        auto rows = session->lines();
        // "a" is in column 1, the tab fills 2 to 9, "b" is in 10, "red" in 11 to 13 and "black"
        // starts in 15. The cell checks below use these columns.
        EXPECT_EQ(rows[1], " a        bred black") << term;
        EXPECT_EQ(rows[2], " hiddenx") << term;
        auto cells = session->cells();
        // "red" in light red: colour 12 itself, or red drawn bold where the terminal has only
        // eight colours.
        const PaneCell& r = cells[1][11];
        ASSERT_EQ(r.ch, "r") << term;
        // Light red may come back as 12 or 9, or as plain red, 4 or 1, with the bold flag; which
        // one depends on the terminal type and on the numbering.
        bool lightRed = r.fg == 12 || (r.fg == 4 && r.bold) || (r.fg == 1 && r.bold) || (r.fg == 9);
        EXPECT_TRUE(lightRed) << term << " fg " << r.fg << " bold " << r.bold;
        EXPECT_EQ(cells[1][10].fg, 0) << term;
        EXPECT_EQ(cells[1][15].fg, 0) << term << ": 0x04 goes back to black";
        session->keys("Escape");
    }
}

// Here the status gives the reason, 25, and not the key: "x" would be 120. No configuration file
// is written, as the viewer never came up.
TEST_F(KorvadocProgram, UnknownTerminalTypeExplains) {
    writeNumbered("DOC.TXT", 5);
    auto session = start("DOC.TXT", 80, 25, "no-such-terminal");
    ASSERT_TRUE(session->waitForText("KORVADOC cannot draw in this terminal"));
    session->keys("x");
    EXPECT_EQ(session->exitStatus(), 25);
    EXPECT_FALSE(fs::exists(folder_ / "KORVADOC.CFG"));
}

TEST_F(KorvadocProgram, SmallTerminalWaitsForRoom) {
    writeNumbered("DOC.TXT", 50);
    // Too small in both directions, so the viewer shows its size message and open(), which waits
    // for the command row, cannot be used.
    auto session = start("DOC.TXT", 60, 20);
    ASSERT_TRUE(session->waitForText("at least 80 x 25"));
    EXPECT_TRUE(session->waitForText("This one has 60 x 20."));
    session->keys("PageDown");  // not taken while the screen cannot be seen
    session->resize(80, 25);
    ASSERT_TRUE(session->waitForText("Esc-Exit"));
    EXPECT_TRUE(session->waitForRow(1, " line 0"));
    // Only the width is too small now, and that alone must bring the message back. Escape still
    // ends the viewer from there.
    session->resize(70, 25);
    ASSERT_TRUE(session->waitForText("This one has 70 x 25."));
    session->keys("Escape");
    EXPECT_EQ(session->exitStatus(), 0);
}

TEST_F(KorvadocProgram, CtrlBreakRedrawsAndGoesOn) {
    writeNumbered("DOC.TXT", 50);
    auto session = open("DOC.TXT");
    session->keys("C-c");
    session->keys("PageDown");
    ASSERT_TRUE(session->waitForRow(1, " line 23"));
    EXPECT_TRUE(session->waitForRow(24, kCommandRow));
    session->keys("Escape");
    EXPECT_EQ(session->exitStatus(), 0);
}

TEST_F(KorvadocProgram, WithoutTerminalOrDisplayExplainsAndFails) {
    writeNumbered("DOC.TXT", 5);
    struct Case {
        const char* file;
        int status;
    };
    // No terminal to wait for a key in: the status says why (ENOTTY, ENOENT).
    const Case cases[] = {{"DOC.TXT", 25}, {"NOSUCH.TXT", 2}};
    for (const Case& c : cases) {
        // Both display variables are removed so that the viewer cannot turn to a terminal window,
        // and the error output goes to a file because it is the only place left for an
        // explanation.
        std::string command = "cd " + shellQuote(folder_.string()) +
                              " && env -u DISPLAY -u WAYLAND_DISPLAY " + shellQuote(korvadoc()) +
                              " " + c.file + " </dev/null >/dev/null 2>stderr.txt";
        int status = std::system(command.c_str());
        // The exit status has a meaning only if the program ended by itself and not by a signal.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.file;
        std::ifstream err(folder_ / "stderr.txt");
        std::string message((std::istreambuf_iterator<char>(err)), {});
        EXPECT_NE(message.find("KORVADOC"), std::string::npos) << message;
    }
}

TEST_F(KorvadocProgram, WithoutTerminalOpensATerminalWindow) {
    // A stand-in terminal program: notes its arguments and runs the command after -e, here
    // still without a terminal, so the run inside reports back through its exit status.
    fs::create_directories(folder_ / "fakebin");
    // The script writes its arguments one to a line, drops everything up to and including -e, and
    // replaces itself with the remaining command, whose exit status therefore becomes its own.
    writeFile("fakebin/x-terminal-emulator",
              "#!/bin/sh\n"
              "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/../args.txt\"\n"
              "while [ \"$1\" != -e ]; do shift; done\n"
              "shift\n"
              "exec \"$@\"\n");
    fs::permissions(folder_ / "fakebin/x-terminal-emulator", fs::perms::owner_all);
    writeNumbered("DOC.TXT", 5);
    struct Case {
        const char* file;
        int status;
    };
    // The quotes in the last name are for the shell that runs the command. No file of that name
    // exists, hence status 2 as for the other missing one.
    const Case cases[] = {{"DOC.TXT", 25}, {"NOSUCH.TXT", 2}, {"'two words.txt'", 2}};
    for (const Case& c : cases) {
        std::string command =
            "cd " + shellQuote(folder_.string()) + " && PATH=\"$PWD/fakebin:$PATH\" DISPLAY=:99 " +
            shellQuote(korvadoc()) + " " + c.file + " </dev/null >/dev/null 2>/dev/null";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.file;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.file;
        std::ifstream in(folder_ / "args.txt");
        std::string args((std::istreambuf_iterator<char>(in)), {});
        std::string unquoted = c.file[0] == '\'' ? "two words.txt" : c.file;
        EXPECT_NE(args.find("-e\n"), std::string::npos) << args;
        // With one argument to a line, the name stands between two line ends only if it arrived
        // whole; split at its blank, it would take two lines.
        EXPECT_NE(args.find("\n" + unquoted + "\n"), std::string::npos)
            << "the file name reaches the window's run as one argument: " << args;
        fs::remove(folder_ / "args.txt");
    }
}

}  // namespace korvadoc_program_test
}  // namespace korvadoc::testing
