/*
 * Draws single lines into a screen and checks the resulting characters and attributes. The helper
 * rendered prepares one row and calls renderLine, and shown reduces that row to a trimmed string
 * for the cases where only the characters matter. Colours, the right edge and the highlight are
 * checked cell by cell.
 */
#include "docviewer/line_render.h"

#include <gtest/gtest.h>

namespace korvadoc {
namespace line_render_test {

constexpr int kRow = 5;

TextScreen rendered(std::string_view line, Highlight highlight = {}) {
    TextScreen screen;
    // renderLine writes just the cells it fills, so the row needs its colour beforehand; the check
    // of column 80 relies on it.
    screen.clearRows(kRow, kRow, kTextAttr);
    renderLine(screen, kRow, line, highlight);
    return screen;
}

// The row from column 1 on, trailing blanks removed.
std::string shown(const TextScreen& screen) {
    // On a blank row the search returns npos, and npos + 1 wraps to 0, which gives an empty
    // string.
    std::string text = screen.rowText(kRow);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(RenderLine, ControlBytes) {
    struct Case {
        const char* intent;
        std::string line;
        std::string shown;
    };
    const Case cases[] = {
        {"text starts in column 2", "abc", " abc"},
        {"a tab is eight blanks where it stands", "a\tb", " a        b"},
        {"tabs do not snap to stops", "abc\t\td", " abc                d"},
        {"0x01 is not shown", "a\x01z", " az"},
        {"colour bytes are not shown",
         "\x03"
         "12ab\x04"
         "c",
         " abc"},
        {"0x03 without two digits is dropped alone",
         "a\x03"
         "1b",
         " a1b"},
        {"0x03 at the end of the line", "a\x03", " a"},
        {"other control bytes show their glyphs", "\x10\x18", " \x10\x18"},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(rendered(c.line)), c.shown) << c.intent;
}

TEST(RenderLine, ColourSwitchesLastToTheEndOfTheLine) {
    TextScreen screen = rendered(
        "a\x03"
        "12bc\x04"
        "d\x03"
        "01e");
    // The letters a to e land in columns 2 to 6, since the colour codes between them take no cell.
    EXPECT_EQ(screen.at(kRow, 2).attr, makeAttr(kBlack, kCyan));
    EXPECT_EQ(screen.at(kRow, 3).attr, makeAttr(kLightRed, kCyan));
    EXPECT_EQ(screen.at(kRow, 4).attr, makeAttr(kLightRed, kCyan));
    EXPECT_EQ(screen.at(kRow, 5).attr, makeAttr(kBlack, kCyan));
    EXPECT_EQ(screen.at(kRow, 6).attr, makeAttr(kBlue, kCyan));
}

TEST(RenderLine, NothingBeyondColumn79) {
    TextScreen screen = rendered(std::string(100, 'x'));
    // Columns 2 to 79 hold 78 of the 100 letters, and the other 22 are dropped.
    EXPECT_EQ(screen.at(kRow, 79).ch, 'x');
    EXPECT_EQ(screen.at(kRow, 80).ch, ' ');
    EXPECT_EQ(screen.at(kRow, 80).attr, kTextAttr);
    // A tab crossing the edge is cut too.
    TextScreen tabbed = rendered(std::string(75, 'y') + "\tz");
    // The 75 letters fill columns 2 to 76, so three of the tab's eight blanks fit and "z" gets no
    // cell.
    EXPECT_EQ(tabbed.at(kRow, 80).ch, ' ');
    EXPECT_EQ(shown(tabbed), " " + std::string(75, 'y'));
}

TEST(RenderLine, HighlightFollowsTheShownCells) {
    // Bytes 5..8 are "\x03" "12" "F" "i": the colour code takes no cell, so only "Fi" shows
    // highlighted, and the tab before them (byte 1) shifts them right.
    std::string line =
        "a\tbc\x03"
        "12Find";
    TextScreen screen = rendered(line, Highlight{4, 5});
    // First text column, then one cell for "a", eight for the tab and two for "bc": column 13.
    int fCol = 2 + 1 + 8 + 2;
    EXPECT_EQ(screen.at(kRow, fCol).ch, 'F');
    EXPECT_EQ(screen.at(kRow, fCol - 1).attr, makeAttr(kBlack, kCyan));
    EXPECT_EQ(screen.at(kRow, fCol).attr, kFoundAttr);
    EXPECT_EQ(screen.at(kRow, fCol + 1).attr, kFoundAttr);
    EXPECT_EQ(screen.at(kRow, fCol + 2).attr, makeAttr(kLightRed, kCyan));

    // All eight blanks come from byte 1, so highlighting that single byte colours columns 3 to 10.
    TextScreen tab = rendered(line, Highlight{1, 1});
    for (int col = 3; col < 11; ++col) EXPECT_EQ(tab.at(kRow, col).attr, kFoundAttr) << col;
    EXPECT_EQ(tab.at(kRow, 11).attr, makeAttr(kBlack, kCyan));
}

}  // namespace line_render_test
}  // namespace korvadoc
