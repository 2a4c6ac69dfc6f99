/*
 * Drives the viewer with lists of keys and checks the top line, the screen and the sounds and
 * pauses it asks for. The fake console copies each screen it is shown, so a test can look at the
 * last picture after the run. When its keys are used up it answers Esc, which first leaves an open
 * prompt and then ends the loop, so a run always comes to an end. Most cases are tables of keys
 * and the top line they should lead to.
 */
#include "docviewer/viewer.h"

#include <gtest/gtest.h>

#include <deque>

namespace korvadoc {
namespace viewer_test {

// Keys from a list; Esc once the list is used up. Keeps what the viewer showed and did.
class FakeConsole : public Console {
  public:
    explicit FakeConsole(std::deque<int> keys = {}) : keys_(std::move(keys)) {}
    int readKey() override {
        if (keys_.empty()) return kKeyEsc;
        int key = keys_.front();
        keys_.pop_front();
        return key;
    }
    void show(const TextScreen& screen) override { shown = screen; }
    void beep() override { ++beeps; }
    // Waits for nothing. It notes the length and the letter standing in the input column at that
    // moment, which shows that the echo was on the screen before the pause began.
    void pause(int ms) override {
        pauses.push_back(ms);
        echoes += static_cast<char>(shown.at(kCommandRow, kInputCol).ch);
    }
    // Characters as typed; '\r' is Enter and '\x1b' is Esc.
    void type(std::string_view text) {
        for (char c : text) {
            // Through unsigned char, so that a byte from 0x80 up does not become a negative key
            // code.
            int k = static_cast<unsigned char>(c);
            if (c == '\r') k = kKeyEnter;
            if (c == '\x1b') k = kKeyEsc;
            keys_.push_back(k);
        }
    }
    void key(int k) { keys_.push_back(k); }

    TextScreen shown;
    int beeps = 0;
    std::vector<int> pauses;
    std::string echoes;

  private:
    std::deque<int> keys_;
};

// Line i reads "line i", so the text in a row tells which line was drawn there.
DocText numbered(int count) {
    DocText text;
    for (int i = 0; i < count; ++i) text.lines.push_back("line " + std::to_string(i));
    return text;
}

// The text of a window row without its leading column and trailing blanks.
std::string rowLine(const TextScreen& screen, int row) {
    std::string text = screen.rowText(row).substr(1);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Returns the top line after the run. With out given, the keys are added to that console and its
// last screen can be examined; otherwise a local console is used.
int runKeys(DocText text, int top, std::initializer_list<int> keys, FakeConsole* out = nullptr) {
    FakeConsole local{std::deque<int>(keys)};
    FakeConsole& console = out ? *out : local;
    if (out) {
        for (int k : keys) console.key(k);
    }
    Viewer viewer(std::move(text), console, top);
    viewer.run();
    return viewer.topLine();
}

TEST(Viewer, ScreenLayout) {
    FakeConsole console;
    Viewer viewer(numbered(30), console, 0);
    viewer.run();
    const TextScreen& s = console.shown;
    EXPECT_EQ(s.rowText(1).substr(0, 30), "            KORVADOC.EXE v1.1a");
    EXPECT_EQ(s.rowText(25).substr(0, 79),
              " Command\x10     (C)hapter,(S)ection,(I)tem,(F)ind,(N)ext    \x18\x19 PgUp PgDn "
              "Esc-Exit");
    EXPECT_EQ(s.at(1, 1).attr, makeAttr(kBlack, kLightGrey));
    EXPECT_EQ(s.at(25, 79).attr, makeAttr(kBlack, kLightGrey));
    // This cell keeps the attribute from the screen's constructor, as the bars end at column 79.
    EXPECT_EQ(s.at(25, 80).attr, makeAttr(kLightGrey, kBlack)) << "only 79 columns are cleared";
    EXPECT_EQ(s.at(2, 1).attr, kTextAttr);
    EXPECT_EQ(s.at(24, 80).attr, kTextAttr);
    EXPECT_EQ(rowLine(s, 2), "line 0");
    EXPECT_EQ(rowLine(s, 24), "line 22");
}

TEST(Viewer, MovingThroughTheText) {
    struct Case {
        const char* intent;
        int lines;
        int top;
        std::initializer_list<int> keys;
        int expectedTop;
    };
    // The window has 23 rows, so 100 lines have their last full window at 77 and 30 lines at 7. A
    // start beyond that, such as 90, is kept, and neither End nor PgDn pulls it back.
    const Case cases[] = {
        {"short text: PgDn does nothing", 10, 0, {kKeyPgDn}, 0},
        {"short text: Down does nothing", 10, 0, {kKeyDown, kKeyDown}, 0},
        {"short text: End does nothing", 10, 0, {kKeyEnd}, 0},
        {"PgDn moves a window", 100, 0, {kKeyPgDn}, 23},
        {"PgDn stops at the last full window", 100, 70, {kKeyPgDn}, 77},
        {"PgDn past the last full window does nothing", 100, 90, {kKeyPgDn}, 90},
        {"PgUp stops at 0", 100, 10, {kKeyPgUp}, 0},
        {"PgUp moves a window", 100, 50, {kKeyPgUp}, 27},
        {"End shows the last window", 100, 3, {kKeyEnd}, 77},
        {"End never moves back", 100, 90, {kKeyEnd}, 90},
        {"Home goes to 0", 100, 50, {kKeyHome}, 0},
        {"Down until the last line shows in row 24", 30, 6, {kKeyDown, kKeyDown}, 7},
        {"Up stops at 0", 30, 1, {kKeyUp, kKeyUp}, 0},
        {"a kept top line beyond the text is limited", 30, 500, {}, 29},
        {"other keys do nothing", 30, 4, {kKeyLeft, kKeyRight, 'x', kKeyEnter}, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runKeys(numbered(c.lines), c.top, c.keys), c.expectedTop) << c.intent;
    }
}

TEST(Viewer, ScrollingKeepsTheWindowInStep) {
    FakeConsole console;
    runKeys(numbered(100), 10, {kKeyDown, kKeyDown, kKeyUp}, &console);
    EXPECT_EQ(rowLine(console.shown, 2), "line 11");
    EXPECT_EQ(rowLine(console.shown, 24), "line 33");
    for (int row = 2; row <= 24; ++row) {
        EXPECT_EQ(rowLine(console.shown, row), "line " + std::to_string(9 + row)) << row;
    }
}

// The indices at the right are the top lines the number tests expect. Chapter 13 comes after
// chapter 3, so a search for "3.0.0" meets the right heading first.
DocText manual() {
    return DocText{{
        "Contents",               // 0
        "1.0.0 Getting started",  // 1
        "1.1.0 Running",          // 2
        "3.0.0 Editor",           // 3
        "3.1.0 Cursor",           // 4
        "3.2.0 Notes",            // 5
        "3.2.1 Entering notes",   // 6
        "3.2.2 Rests",            // 7
        "13.0.0 Index",           // 8
    }};
}

TEST(Viewer, ChapterSectionItem) {
    FakeConsole console;
    Viewer viewer(manual(), console, 0);
    console.type("c3\r");
    console.type("s2\r");
    console.type("i1\r");
    viewer.run();
    EXPECT_EQ(viewer.topLine(), 6);
    EXPECT_EQ(rowLine(console.shown, 2), "3.2.1 Entering notes");
    EXPECT_EQ(console.echoes, "CSI");
    EXPECT_EQ(console.pauses, (std::vector<int>{100, 100, 100}));
}

TEST(Viewer, NumberCommandsStartFromTheirParent) {
    struct Case {
        const char* intent;
        int top;
        std::string keys;
        int expectedTop;
    };
    const Case cases[] = {
        {"Chapter goes to line 0 before the prompt; Esc leaves it there", 7, "c\x1b", 0},
        {"Section goes to its chapter first", 0, "c3\rs\x1b", 3},
        {"Item goes to its section first", 0, "c3\rs2\ri\x1b", 5},
        {"a number not in the text leaves the window", 0, "c3\rs9\r", 3},
        {"Section after a cancelled chapter searches chapter 0", 4, "c\x1bs\x1b", 0},
        {"Item 2 after chapter 3, section 2", 0, "c3\rs2\ri2\r", 7},
        {"Chapter 13", 0, "c13\r", 8},
    };
    for (const Case& c : cases) {
        FakeConsole console;
        Viewer viewer(manual(), console, c.top);
        console.type(c.keys);
        viewer.run();
        EXPECT_EQ(viewer.topLine(), c.expectedTop) << c.intent;
    }
}

TEST(Viewer, ChapterSearchIsAPlainSubstringSearch) {
    FakeConsole console;
    DocText text{{"13.0.0 first", "3.0.0 second"}};
    Viewer viewer(text, console, 1);
    console.type("c3\r");
    viewer.run();
    EXPECT_EQ(viewer.topLine(), 0);
}

TEST(Viewer, FindHighlightsAndNextContinues) {
    DocText text = numbered(60);
    // The literal is split because a hex escape takes all the hex digits that follow it: "\x0304"
    // would be read as a single character.
    text.lines[5] =
        "a \x03"
        "04red piano here, piano";
    text.lines[40] = "\tpiano again";
    FakeConsole console;
    Viewer viewer(text, console, 0);
    console.type("fpiano\r");
    console.key(kKeyDown);  // scrolled away: the highlight moves with its row
    console.key(kKeyUp);
    console.type("n");
    console.type("N");  // no further place: the window stays
    viewer.run();
    EXPECT_EQ(viewer.findText(), "piano");
    EXPECT_EQ(viewer.topLine(), 40);
    // Row 2: tab, then "piano" at columns 10..14 in white on magenta.
    const TextScreen& s = console.shown;
    EXPECT_EQ(s.at(2, 10).ch, 'p');
    for (int col = 10; col <= 14; ++col) EXPECT_EQ(s.at(2, col).attr, kFoundAttr) << col;
    EXPECT_EQ(s.at(2, 15).attr, kTextAttr);
    EXPECT_EQ(s.at(2, 9).attr, kTextAttr);
    // Both n and N are echoed as a capital, and the echo comes even when the search finds nothing.
    EXPECT_EQ(console.echoes, "FNN");
}

TEST(Viewer, FindShowsOnlyTheFirstPlaceInTheLine) {
    DocText text{{"x",
                  "a \x03"
                  "04red piano here, piano"}};
    FakeConsole console;
    Viewer viewer(text, console, 0);
    console.type("fpiano\r");
    viewer.run();
    const TextScreen& s = console.shown;
    // " a red piano here, piano": the first "piano" starts in column 8, in white on magenta.
    EXPECT_EQ(s.at(2, 8).ch, 'p');
    // The match starts at byte 9 of the stored line but in column 8 of the screen: the three bytes
    // of the colour code take no column, and column 1 is the blank leading one.
    EXPECT_EQ(s.at(2, 8).attr, kFoundAttr);
    EXPECT_EQ(s.at(2, 12).attr, kFoundAttr);
    // Just after the match the red of the colour code is back, so the highlight does not end the
    // colour.
    EXPECT_EQ(s.at(2, 13).attr, makeAttr(kRed, kCyan));
    EXPECT_EQ(s.at(2, 20).ch, 'p');
    // The second "piano" in the same line keeps its plain colours.
    EXPECT_EQ(s.at(2, 20).attr, makeAttr(kRed, kCyan));
}

TEST(Viewer, FindMissesAndEmptyTexts) {
    struct Case {
        const char* intent;
        std::string keys;
        int expectedTop;
    };
    const Case cases[] = {
        {"text not in the file leaves the window", "fnowhere\r", 10},
        {"an empty find moves nothing", "f\r", 10},
        {"Next without a find text does nothing", "n", 10},
        {"a cancelled find empties the find text", "fline 3\rf\x1bn", 3},
        {"Next searches from the line after the top", "fline 2\rn", 20},
        {"the search is case-sensitive", "fLINE\r", 10},
    };
    for (const Case& c : cases) {
        FakeConsole console;
        Viewer viewer(numbered(60), console, 10);
        console.type(c.keys);
        viewer.run();
        EXPECT_EQ(viewer.topLine(), c.expectedTop) << c.intent;
    }
}

TEST(Viewer, PromptLimitsAndEditing) {
    {
        FakeConsole console;
        DocText text{{"x", "12.0.0", "123.0.0"}};
        Viewer viewer(text, console, 0);
        console.type("c");
        console.key(kKeyBackspace);  // beep: nothing to remove
        console.type("1a2-34");      // letters ignored, the fourth digit beeps
        console.key(kKeyBackspace);
        console.key(kKeyBackspace);  // "1"
        console.type("2");
        console.key(kKeyEnter);
        viewer.run();
        EXPECT_EQ(console.beeps, 2);
        EXPECT_EQ(viewer.topLine(), 1);
    }
    {
        FakeConsole console;
        // The line holds 61 letters, so the 60 that the prompt keeps are still found in it.
        DocText text{{"x", std::string(61, 'q') + "!"}};
        Viewer viewer(text, console, 0);
        console.type("f");
        console.type(std::string(61, 'q'));  // the 61st beeps
        console.type("\x7f\x01");            // outside blank..~: ignored
        console.key(kKeyEnter);
        viewer.run();
        EXPECT_EQ(console.beeps, 1);
        EXPECT_EQ(viewer.findText(), std::string(60, 'q'));
        EXPECT_EQ(viewer.topLine(), 1);
    }
}

// A console that stops the viewer in the middle of a prompt to look at it.
class PromptProbe : public FakeConsole {
  public:
    using FakeConsole::FakeConsole;
    int readKey() override {
        int key = FakeConsole::readKey();
        // Looked at when the first Enter is handed over, because the viewer puts the command row
        // back as soon as the prompt ends. Later Enters leave the kept values alone.
        if (key == kKeyEnter && !seen) {
            seen = true;
            row25 = shown.rowText(25);
            inputAttr = shown.at(25, 10).attr;
            cursorCol = shown.cursorCol();
        }
        return key;
    }
    bool seen = false;
    std::string row25;
    std::uint8_t inputAttr = 0;
    int cursorCol = 0;
};

TEST(Viewer, PromptLabels) {
    struct Case {
        char command;
        const char* label;
    };
    const Case cases[] = {
        {'c', " Chapter\x10"}, {'s', " Section\x10"}, {'i', "    Item\x10"}, {'f', "    Find\x10"}};
    for (const Case& c : cases) {
        PromptProbe console;
        Viewer viewer(numbered(30), console, 0);
        console.key(c.command);
        // Digits are accepted by the number prompts and by Find, so one input serves all four
        // cases.
        console.type("12");
        console.key(kKeyEnter);
        viewer.run();
        ASSERT_TRUE(console.seen) << c.label;
        // Eight label columns, the 0x10 sign in column 9 and "12" in columns 10 and 11; the bar is
        // blank from there to column 79.
        EXPECT_EQ(console.row25.substr(0, 11), std::string(c.label) + "12") << c.label;
        EXPECT_EQ(console.row25.substr(11, 68), std::string(68, ' ')) << c.label;
        EXPECT_EQ(console.inputAttr, makeAttr(kWhite, kLightGrey)) << c.label;
        EXPECT_EQ(console.cursorCol, 12) << c.label;
    }
}

TEST(Viewer, BreakRedrawsEverything) {
    FakeConsole console;
    Viewer viewer(numbered(100), console, 0);
    console.type("fline 50\r");
    console.key(kKeyBreak);
    viewer.run();
    EXPECT_EQ(viewer.topLine(), 50);
    EXPECT_EQ(rowLine(console.shown, 2), "line 50");
    EXPECT_EQ(console.shown.at(2, 2).attr, kTextAttr) << "the highlight is gone";
    EXPECT_EQ(console.shown.rowText(25).substr(0, 9), " Command\x10");
}

TEST(Viewer, QuitEndsEvenInAPrompt) {
    FakeConsole console;
    Viewer viewer(numbered(100), console, 30);
    console.type("f");
    console.key(kKeyQuit);
    // If the quit key closed only the prompt, this key would move the top line from 30 to 53.
    console.key(kKeyPgDn);  // never reached
    viewer.run();
    EXPECT_EQ(viewer.topLine(), 30);
}

}  // namespace viewer_test
}  // namespace korvadoc
