// The text viewer and the on-line help on the headless screen, driven by input scripts.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/hooks.h"
#include "help/documentation.h"
#include "help/online_help.h"
#include "help/text_viewer.h"
#include "platform/dos.h"
#include "platform/far_heap.h"
#include "platform/machine_settings.h"
#include "platform/surface.h"
#include "tests/support/scratch_folder.h"
#include "tests/toolkit/toolkit_session.h"
#include "ui/dialog.h"

namespace fs = std::filesystem;

namespace help_test {

// Filled by the showMessage hook. The hook's lambda captures nothing, so the list must be
// reachable without a fixture object; SetUp empties it for each test.
std::vector<std::string> messages;

void writeFile(const std::string& name, const std::vector<std::string>& lines) {
    // Binary mode writes line ends and any "\r" in a line just as given, on every platform.
    std::ofstream out(name, std::ios::binary);
    for (const std::string& line : lines) out << line << "\n";
}

std::vector<std::string> numbered(int count, const char* stem) {
    std::vector<std::string> lines;
    // Counting starts at 1, so the number in a text is also its line number in the file.
    for (int i = 1; i <= count; ++i) lines.push_back(stem + std::to_string(i));
    return lines;
}

// Drive C: and the current folder are a scratch folder of the test's own.
class HelpSession : public ToolkitSession {
  protected:
    void SetUp() override {
        ToolkitSession::SetUp();
        scratch_.emplace("help");
        ASSERT_TRUE(scratch_->ok());
        // Needs the scratch folder to exist already, since its path becomes drive C:.
        driveC_.emplace(&platform::MachineSettings::driveC, scratch_->path());
        messages.clear();
        savedHooks_ = programHooks;
        programHooks.showMessage = [](const char* text) { messages.emplace_back(text); };
        // Reports no memory released, so a shortage in a test stays a shortage.
        programHooks.releaseMemory = []() -> int16_t { return 0; };
        helpContext = 0;
    }
    // Undoes SetUp in reverse: the drive setting goes before the folder it names, and the base
    // session last. The heap budget is put back to 64 MB here because one test sets it to 0.
    void TearDown() override {
        programHooks = savedHooks_;
        platform::setFarHeapBudget(64u << 20);
        driveC_.reset();
        scratch_.reset();
        ToolkitSession::TearDown();
    }
    static std::vector<std::string> listed(const char* file, int maxLines) {
        TextLines lines;
        EXPECT_EQ(readTextLines(file, maxLines, lines), ReadLinesResult::Read);
        std::vector<std::string> texts;
        // Copies each text into a string, as the TextLines object ends with this method.
        for (int32_t i = 0; i < lines.count(); ++i) texts.emplace_back(lines.text(i));
        return texts;
    }
    // The topic extracted for a context, as the work file holds it.
    static std::vector<std::string> topic(int context) {
        // Runs only the extraction step, without the help window. The index lookup and the end of
        // a topic can so be checked on plain lines.
        platform::DosFile help, work;
        EXPECT_TRUE(help.open(kHelpFile, platform::DosFile::Mode::Read));
        EXPECT_TRUE(work.open(kHelpTopicFile, platform::DosFile::Mode::Write));
        EXPECT_TRUE(extractHelpTopic(help, work, context));
        std::ifstream in(kHelpTopicFile);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Optional, so that SetUp can create these two after the base session has started and TearDown
    // can end them in a chosen order.
    std::optional<ScratchFolder> scratch_;
    std::optional<platform::ScopedMachineSetting> driveC_;
    ProgramHooks savedHooks_{};
};

TEST_F(HelpSession, LinesAreSplitAt79AndCutAtTheMaximum) {
    const std::string long100(100, 'x'), exactly79(79, 'y');
    writeFile("LONG.TXT", {"short", long100, exactly79, "", "last\r"});
    const std::vector<std::string> lines = listed("LONG.TXT", 100);
    // The 100 characters become 79 and 21. A line of exactly 79 stays one line with no empty rest
    // after it, the blank line is kept, and the carriage return is removed.
    const std::vector<std::string> expected{
        "short", std::string(79, 'x'), std::string(21, 'x'), exactly79, "", "last"};
    EXPECT_EQ(lines, expected);
    writeFile("MANY.TXT", numbered(300, "line "));
    const std::vector<std::string> first = listed("MANY.TXT", 128);
    ASSERT_EQ(first.size(), 128u);
    // The cut drops the end of the file, so the first 128 of the 300 lines remain.
    EXPECT_EQ(first.back(), "line 128");
}

TEST_F(HelpSession, AMissingFileIsToldAndChangesNothing) {
    char text[80] = "kept";
    int16_t line = 7;
    // The viewer returns 1 when no line was chosen, here without having opened. The values 7 and
    // "kept" would show any write to the caller's variables.
    EXPECT_EQ(viewTextFile(kChoiceViewer, "NOSUCH.TXT", text, sizeof text, line), 1);
    EXPECT_EQ(messages, std::vector<std::string>{"<NOSUCH.TXT> does not exist."});
    EXPECT_EQ(line, 7);
    EXPECT_STREQ(text, "kept");
}

TEST_F(HelpSession, MemoryShortageIsToldAndChangesNothing) {
    writeFile("MANY.TXT", numbered(100, "line "));
    // The file exists and is readable, so with no far heap left only the allocation can fail.
    platform::setFarHeapBudget(0);
    char text[80] = "kept";
    int16_t line = 3;
    EXPECT_EQ(viewTextFile(kChoiceViewer, "MANY.TXT", text, sizeof text, line), 1);
    EXPECT_EQ(messages,
              std::vector<std::string>{"Not enough memory for selected operation. Hit <Enter>."});
    EXPECT_EQ(line, 3);
}

TEST_F(HelpSession, ChoosingLineTwelveGivesItsNumberAndText) {
    writeFile("GENMIDI.TXT", numbered(128, "Instrument "));
    paintScreen(1);
    // An arbitrary caller's context; the viewer must put it back, which is checked after the call.
    helpContext = 14;
    const std::string shot = snapshotPath("text-viewer-choose");
    // Eleven lines down from the first: line 12, scrolled into the last row.
    std::vector<std::string> downs(11, "Down");
    // The script is handed over before the call because viewTextFile returns only when the viewer
    // closes. The snapshot falls between the last Down and Enter, while the viewer is still on the
    // screen.
    play(keys(downs) + "snapshot " + shot + "\n" + keys({"Enter"}));
    TextViewerSpec spec = kChoiceViewer;
    spec.x = 303;
    spec.y = 125;
    spec.title = "General MIDI Instruments";
    char text[80] = "";
    int16_t line = 1;
    EXPECT_EQ(viewTextFile(spec, "GENMIDI.TXT", text, sizeof text, line), 0);
    EXPECT_EQ(line, 12);
    EXPECT_STREQ(text, "Instrument 12");
    EXPECT_EQ(helpContext, 14);
    const Snapshot s(shot);
    ASSERT_TRUE(s.ok());
    EXPECT_TRUE(matchesGolden(s, "text-viewer-choose"));
    // Row 9 (the last of ten) holds the highlight in colour 13, the text area is black.
    const int areaTop = 125 + 35, rowTop = areaTop + 11 * 9;
    // Rows are 11 pixels apart: the text area starts at 160, row 9 at 259, and the sample is taken
    // at 266. The row above is sampled at 255 and must not be highlighted.
    EXPECT_EQ(s.colourAt(303 + 15 + 12, rowTop + 7), 13);
    EXPECT_EQ(s.colourAt(303 + 15 + 12, areaTop + 11 * 8 + 7), 0);
    // The screen under the viewer came back.
    EXPECT_EQ(platform::pagePixel(0, 400, 200), 1);
}

TEST_F(HelpSession, ShortFileDoesNotScrollAndCancelKeepsTheLine) {
    writeFile("FIVE.TXT", numbered(5, "row "));
    paintScreen(1);
    const std::string before = snapshotPath("five-before"), after = snapshotPath("five-after");
    play(keys({"Down", "Down", "Down", "Down"}) + "snapshot " + before + "\n" +
         keys({"Down", "Down", "PgDn"}) + "snapshot " + after + "\n" + keys({"Esc"}));
    TextViewerSpec spec = kChoiceViewer;
    spec.x = 303;
    spec.y = 125;
    spec.rows = 10;
    char text[80] = "";
    int16_t line = 1;
    EXPECT_EQ(viewTextFile(spec, "FIVE.TXT", text, sizeof text, line), 1);
    EXPECT_EQ(line, 1);
    const Snapshot a(before), b(after);
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_TRUE(a == b) << "Down past the last line changed the screen";
}

TEST_F(HelpSession, TopicsComeFromTheIndex) {
    // Topic of context 3 at line 120; the index lists contexts 1 to 3 only.
    std::vector<std::string> lines = numbered(119, "general ");
    lines[4] = "<** END **>";
    lines.push_back("third topic");
    lines.push_back("its text");
    lines.push_back("<** END **> of the third");
    lines.push_back("after the end");
    lines.push_back("<** INDEX **>");
    lines.push_back("1");
    lines.push_back("2 the second");
    lines.push_back("120");
    writeFile(kHelpFile, lines);
    // The end line belongs to the extracted topic, with any words that follow the mark; the line
    // after it does not.
    const std::vector<std::string> third{"third topic", "its text", "<** END **> of the third"};
    const std::vector<std::string> first{"general 1", "general 2", "general 3", "general 4",
                                         "<** END **>"};
    EXPECT_EQ(topic(3), third);
    EXPECT_EQ(topic(0), first);
    EXPECT_EQ(topic(16), first);  // no index line for it
    EXPECT_EQ(topic(2).front(), "general 2");

    // With no index at all, every context gets the first topic; context 3 stands for them here.
    writeFile(kHelpFile, {"only text", "<** END **>", "more"});
    EXPECT_EQ(topic(3), (std::vector<std::string>{"only text", "<** END **>"}));
}

TEST_F(HelpSession, WithoutTheHelpFileTheDialogKeepsItsScreen) {
    // Stands for the screen contents that a dialog has saved and passes to the help.
    void* block = platform::farMalloc(100);
    std::memset(block, 0x5A, 100);
    helpContext = 10;
    void* back = showHelp(block, 100);
    // The same pointer must come back, as the dialog still needs its saved screen when no help
    // could be shown.
    EXPECT_EQ(back, block);
    EXPECT_EQ(messages, std::vector<std::string>{"Cannot open On-line help file"});
    EXPECT_FALSE(fs::exists(kHelpTopicFile));
    platform::farFree(back);
}

TEST_F(HelpSession, HelpShowsTheTopicAndGivesTheScreenBack) {
    writeFile(kHelpFile,
              {"General", "<** END **>", "File Functions", "=============", "Open, New and Save.",
               "<** END **>", "<** INDEX **>", "1", "1", "1", "1", "1", "1", "1", "1", "1", "3"});
    paintScreen(1);
    helpContext = 10;
    const std::string shot = snapshotPath("online-help");
    play("wait 50\nsnapshot " + shot + "\n" + keys({"Down", "Enter"}));
    std::vector<unsigned char> bytes(3000);
    // Multiplying by 7 runs through all 256 byte values before repeating, so a shifted or
    // shortened copy would not compare equal.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7);
    void* block = platform::farMalloc(bytes.size());
    std::memcpy(block, bytes.data(), bytes.size());
    // From here on only the returned pointer is used and freed. It need not equal the one passed
    // in; what must match is the 3000 bytes it points to.
    void* back = showHelp(block, static_cast<uint16_t>(bytes.size()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::memcmp(back, bytes.data(), bytes.size()), 0);
    platform::farFree(back);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(helpContext, 10);
    // Neither the topic's work file nor the file for the screen may remain once help has closed.
    EXPECT_FALSE(fs::exists(kHelpTopicFile));
    EXPECT_FALSE(fs::exists(kHelpScreenFile));
    const Snapshot s(shot);
    ASSERT_TRUE(s.ok());
    EXPECT_TRUE(matchesGolden(s, "online-help"));
    // The topic's four lines (its end line included) in black on cyan, nothing below them.
    const int areaTop = 50 + 35;
    // The area starts at 85 and lines are 11 apart, so the bands checked for black begin at 93,
    // 104, 115 and 126. The next check starts at 137, where a fifth line would be.
    for (int k = 0; k < 4; ++k)
        EXPECT_GT(s.count(146, areaTop + 8 + 11 * k, 400, areaTop + 15 + 11 * k, kBlack), 0) << k;
    EXPECT_EQ(s.count(146, areaTop + 8 + 44, 400, areaTop + 170, kBlack), 0);
    EXPECT_EQ(s.colourAt(140, areaTop + 10), kCyan);
    EXPECT_EQ(platform::pagePixel(0, 300, 200), 1);
}

TEST_F(HelpSession, ViewerHelpIsContextSixteenAndTheCallersComesBack) {
    writeFile("TRACKS.TXT", numbered(3, "trk "));
    // Static, so that the lambda below can set it without a capture. The separate assignment
    // resets it when the test is repeated in one process, as the initialiser runs only once.
    static int seen = -1;
    seen = -1;
    const DialogHooks saved = dialogHooks;
    dialogHooks.showHelp = [](void* screen, uint16_t) -> void* {
        seen = helpContext;
        // Hands the saved screen back untouched, as the caller goes on with the returned pointer.
        return screen;
    };
    helpContext = 12;
    // H asks for help while the viewer is open, and Esc then leaves the viewer, hence the result
    // 1.
    play(keys({"H", "Esc"}));
    TextViewerSpec spec = kChoiceViewer;
    spec.x = 290;
    spec.y = 65;
    char text[80] = "";
    int16_t line = 1;
    EXPECT_EQ(viewTextFile(spec, "TRACKS.TXT", text, sizeof text, line), 1);
    // Put back before the checks, so that later tests do not call this replacement.
    dialogHooks = saved;
    // Context 16 was set at the moment of the help call; afterwards the caller's 12 is back.
    EXPECT_EQ(seen, 16);
    EXPECT_EQ(helpContext, 12);
}

// The documentation command with the program's steps replaced by records of what ran.
class Documentation : public HelpSession {
  protected:
    void SetUp() override {
        HelpSession::SetUp();
        // The list is static and outlives each test, so steps left by an earlier one must go.
        steps.clear();
        savedDocumentation_ = documentationHooks;
        documentationHooks =
            DocumentationHooks{.hideEntryCursor = [] { steps.emplace_back("hide"); },
                               .showEntryCursor = [] { steps.emplace_back("show"); },
                               .songFileSize = []() -> int32_t { return 100; },
                               .writeSong =
                                   [](const char*) {
                                       // Recorded before the result is decided, so a failed write
                                       // still appears among the steps.
                                       steps.emplace_back("write");
                                       return writeFails ? false : true;
                                   },
                               .releaseSong = [] { steps.emplace_back("release"); },
                               .readSongBack =
                                   [](const char*) {
                                       steps.emplace_back("read");
                                       return true;
                                   },
                               .newSong = [] { steps.emplace_back("new"); },
                               .runInTextMode =
                                   [](const char*, const char*) {
                                       steps.emplace_back("viewer");
                                       return 0;
                                   },
                               .showCurrentKeys = nullptr};
        writeFails = false;
    }
    // Puts back the hooks this class replaced before the base class removes drive C: and the
    // folder.
    void TearDown() override {
        documentationHooks = savedDocumentation_;
        HelpSession::TearDown();
    }
    // Static because the hook lambdas capture nothing and so cannot reach a fixture object.
    static inline std::vector<std::string> steps;
    static inline bool writeFails = false;
    DocumentationHooks savedDocumentation_;
};

TEST_F(Documentation, ChecksComeBeforeTheSongIsTouched) {
    // Only the manual is there, not the viewer program. The command must stop before its first
    // step, so not even the cursor is hidden.
    writeFile("KORVADOC.TXT", {"manual"});
    showDocumentation();
    EXPECT_EQ(messages, std::vector<std::string>{"Cannot find On-line Documentation"});
    EXPECT_TRUE(steps.empty());

    writeFile("KORVADOC.EXE", {"program"});
    messages.clear();
    // Both files now exist, so the command gets as far as writing the song, and the write fails.
    writeFails = true;
    showDocumentation();
    // A song that cannot be swapped out stays as it was, and the viewer does not start.
    EXPECT_EQ(messages, std::vector<std::string>{"Cannot swap to disk for Help function"});
    // No "release" may appear: the song in memory is the only copy when the write has failed. The
    // cursor is still shown again.
    EXPECT_EQ(steps, (std::vector<std::string>{"hide", "write", "show"}));
    EXPECT_FALSE(fs::exists(kSwapFile));

    // Too little disk space for the song: nothing is written and the screen stays as it was.
    messages.clear();
    steps.clear();
    writeFails = false;
    {
        // Reports no free disk space until the end of this block, so the last run below has room
        // again.
        platform::ScopedMachineSetting full(&platform::MachineSettings::diskFreeKb, "0");
        showDocumentation();
    }
    EXPECT_EQ(messages, std::vector<std::string>{"Cannot swap to disk for Help function"});
    // The missing "write" shows that the space is checked before the song is written, though after
    // the cursor was hidden.
    EXPECT_EQ(steps, (std::vector<std::string>{"hide", "show"}));
    EXPECT_FALSE(fs::exists(kSwapFile));

    messages.clear();
    steps.clear();
    showDocumentation();
    EXPECT_TRUE(messages.empty());
    // The order matters: the song is released only after it was written, and read back only after
    // the viewer has ended. Hiding and showing the cursor enclose it all.
    EXPECT_EQ(steps,
              (std::vector<std::string>{"hide", "write", "release", "viewer", "read", "show"}));
}

}  // namespace help_test
