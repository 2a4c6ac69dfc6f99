#include "ui/list_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/mouse.h"
#include "platform/script.h"
#include "platform/surface.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/graphics.h"
#include "ui/input.h"

namespace list_box_test {

class Words : public ListRows {
  public:
    explicit Words(std::vector<std::string> words) : words_(std::move(words)) {}
    int32_t count() const override { return static_cast<int32_t>(words_.size()); }
    const char* text(int32_t index) const override { return words_[index].c_str(); }
    void selectionMoved(int32_t index) override { moves.push_back(index); }
    std::vector<int32_t> moves;

  private:
    std::vector<std::string> words_;
};

std::vector<std::string> numbered(int n) {
    std::vector<std::string> words;
    for (int i = 1; i <= n; ++i) words.push_back("LINE" + std::to_string(i));
    return words;
}

// The box of the file list of the directory dialog: rows from y 151, 11 pixels each.
constexpr Bounds kBox{166, 145, 306, 265};

class Lists : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::setClockMode(platform::ClockMode::Virtual);
        // A list waiting for events the script never sends would end the run.
        platform::setQuitHandler([](platform::QuitReason) {
            std::fputs("list still waiting after the script ended\n", stderr);
            std::_Exit(1);
        });
        startGraphics();
        platform::biosClearKeys();
        platform::mouseSetPresent(true);
        mouseReset();
        buildDialogButtons();
        okButton.setRect(400, 300, 460, 320);
    }
    void TearDown() override {
        platform::mouseSetPresent(false);
        mouseReset();
        endGraphics();
    }
    static void play(const std::vector<std::string>& lines) {
        std::string script = "wait 30\n";
        for (const std::string& line : lines) script += line + "\nwait 30\n";
        std::string error;
        ASSERT_TRUE(platform::loadScript(script, error)) << error;
    }
    // The colour behind the text of visible row k.
    static int rowColour(int k) {
        return platform::pagePixel(0, kBox.x1 + 12, kBox.y1 + 11 * k + 10);
    }
};

TEST_F(Lists, KeysMoveTheSelectionAndScrollItIntoView) {
    Words words(numbered(25));
    ListBox list({.bounds = kBox}, words);
    list.reset();
    list.draw(false);
    // Down to the eleventh line scrolls one row; Page Down jumps a page; End to the last line.
    struct Case {
        std::vector<std::string> keys;
        int32_t selection, top;
    } cases[] = {
        {{"key Down", "key Down", "key Escape"}, 2, 0},
        {{"key PgDn", "key Escape"}, 12, 3},
        {{"key End", "key Escape"}, 24, 15},
        {{"key Home", "key Up", "key Escape"}, 0, 0},
    };
    for (const Case& c : cases) {
        play(c.keys);
        EXPECT_EQ(list.run({}), ListOutcome::Left);
        EXPECT_EQ(list.selection(), c.selection) << c.keys[0];
        EXPECT_EQ(list.top(), c.top) << c.keys[0];
        EXPECT_EQ(rowColour(c.selection - c.top), colour::kLightBlue) << c.keys[0];
    }
    EXPECT_EQ(words.moves.back(), 0);
}

TEST_F(Lists, EnterChoosesTabAndEscapeLeaveAsAsked) {
    Words words(numbered(5));
    ListBox list({.bounds = kBox}, words);
    list.reset();
    list.draw(false);
    play({"key Down", "key Enter"});
    EXPECT_EQ(list.run({.ok = &okButton}), ListOutcome::Chosen);
    EXPECT_EQ(list.selection(), 1);
    // Tab leaves only a list that was told so; elsewhere the scroll bar ignores it.
    play({"key Tab", "key Escape"});
    EXPECT_EQ(list.run({.ok = &okButton}), ListOutcome::Left);
    play({"key Tab"});
    EXPECT_EQ(list.run({.ok = &okButton, .tabLeaves = true}), ListOutcome::Tab);
}

TEST_F(Lists, LettersFindTheNextEntryWrappingAround) {
    Words words({"ALPHA", "beta", "ANT", "bee", "CAT"});
    ListBox list({.bounds = kBox}, words);
    list.reset();
    list.draw(false);
    play({"type b", "type b", "type b", "key Escape"});
    EXPECT_EQ(list.run({.letterSearch = true}), ListOutcome::Left);
    EXPECT_EQ(list.selection(), 1);  // beta, bee, then beta again
    EXPECT_FALSE(list.searchLetter('Z'));
    EXPECT_EQ(list.selection(), 1);
}

TEST_F(Lists, MouseSelectsRowsAndADoubleClickChooses) {
    Words words(numbered(25));
    ListBox list({.bounds = kBox}, words);
    list.reset();
    list.draw(false);
    // Row 3 (y 151 + 33) under a click; a double click on row 5 chooses it.
    play({"click left 200 188", "dclick left 200 210"});
    EXPECT_EQ(list.run({.ok = &okButton}), ListOutcome::Chosen);
    EXPECT_EQ(list.selection(), 5);
    EXPECT_NE(std::find(words.moves.begin(), words.moves.end(), 3), words.moves.end());
    // A press beside the list leaves it only where that was asked for.
    play({"click left 20 20", "key Escape"});
    EXPECT_EQ(list.run({}), ListOutcome::Left);
    play({"click left 20 20"});
    EXPECT_EQ(list.run({.pressOutsideLeaves = true}), ListOutcome::Left);
    // Held below the rows, the selection walks down one row per report.
    play({"wait 500", "press left 200 200", "move 200 275", "wait 1000", "release left 200 275",
          "key Escape"});
    EXPECT_EQ(list.run({}), ListOutcome::Left);
    EXPECT_GT(list.selection(), 9);
    EXPECT_EQ(list.top(), list.selection() - 9);
}

TEST_F(Lists, BrowsingScrollsTheWindowWithoutAHighlight) {
    Words words(numbered(30));
    ListBox list({.bounds = kBox, .browse = true}, words);
    list.reset();
    list.draw(false);
    // Down at the top moves the window a row at once, not the selection through the rows.
    play({"key Down", "key Down", "key Escape"});
    EXPECT_EQ(list.run({}), ListOutcome::Left);
    EXPECT_EQ(list.top(), 2);
    EXPECT_EQ(list.selection(), 12);  // just below the window
    for (int k = 0; k < 10; ++k) EXPECT_EQ(rowColour(k), colour::kBlack) << k;
    play({"key Up", "key Escape"});
    list.run({});
    EXPECT_EQ(list.top(), 1);
    EXPECT_EQ(list.selection(), 0);
}

TEST_F(Lists, AnEmptyListIsLeftAtOnceAndAShortOneDoesNotScroll) {
    Words none({});
    ListBox empty({.bounds = kBox}, none);
    empty.reset();
    EXPECT_EQ(empty.run({}), ListOutcome::Left);
    Words five(numbered(5));
    ListBox list({.bounds = kBox, .rows = 15}, five);
    list.reset();
    list.draw(false);
    play({"key End", "key Down", "key Down", "key Escape"});
    list.run({});
    EXPECT_EQ(list.selection(), 4);
    EXPECT_EQ(list.top(), 0);
}

}  // namespace list_box_test
