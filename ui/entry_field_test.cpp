/*
 * Drives the line editors and the three kinds of field with scripted keys and hand-set mouse
 * events, then checks results, values and pixels on page 0. The editors block until an exit key
 * comes, so the keys are prepared before each call and every sequence has to end in such a key.
 * The fixture starts and ends the graphics around each test and diverts messages into a vector.
 */
#include "ui/entry_field.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/surface.h"
#include "tests/support/script_player.h"
#include "ui/graphics.h"
#include "ui/input.h"

namespace entry_field_test {

std::vector<std::string> messages;
// Stands in for the program's message display, so that a range message is recorded and a test can
// compare its text.
void recordMessage(const char* text) {
    messages.emplace_back(text);
}

class Fields : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::setClockMode(platform::ClockMode::Virtual);
        // An editor waiting for keys the script never sends would end the run.
        platform::setQuitHandler([](platform::QuitReason) {
            std::fputs("editor still waiting after the script ended\n", stderr);
            // Ends the process at once with a failure status, as the editor's loop would otherwise
            // go on waiting.
            std::_Exit(1);
        });
        startGraphics();
        // Keys left over from an earlier test would be read by the next editor as its first input.
        platform::biosClearKeys();
        messages.clear();
        // The hook is global, so the old one is kept for TearDown() to put back.
        savedHook_ = programHooks.showMessage;
        programHooks.showMessage = recordMessage;
    }
    void TearDown() override {
        programHooks.showMessage = savedHook_;
        endGraphics();
    }
    // Types the keys one at a time, as a person would.
    static void type(const std::vector<std::string>& keys) { playScript(script::keys(keys)); }
    // Counts the pixels of one colour in a rectangle, both edges included; each comparison adds 0
    // or 1.
    static int inkIn(int x1, int y1, int x2, int y2, int colour) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += platform::pagePixel(0, x, y) == colour;
        return n;
    }

  private:
    void (*savedHook_)(const char*) = nullptr;
};

TEST_F(Fields, TextEditorKeys) {
    // The first key decides: x at once replaces "ABC", while End or Home keeps it for editing.
    // "ABCD" with length 4 refuses a character at its end but takes one at its start. The last
    // three cases leave by Escape, Tab and #, and must keep the old value.
    struct Case {
        const char* start;
        int maxLength;
        std::vector<std::string> keys;
        int result;
        const char* value;
    } cases[] = {
        {"ABC", 20, {"End", "d", "e", "Enter"}, 0, "ABCde"},
        {"ABC", 20, {"x", "y", "Enter"}, 0, "xy"},
        {"ABC", 20, {"Home", "Ctrl+End", "Enter"}, 0, ""},
        {"one two three", 20, {"Home", "Ctrl+Right", "Del", "Enter"}, 0, "one wo three"},
        {"one two", 20, {"Ctrl+Left", "Backspace", "Enter"}, 0, "onetwo"},
        {"one", 20, {"Home", "Ctrl+Right", "x", "Enter"}, 0, "xone"},
        {"AB", 20, {"Left", "Left", "Backspace", "Right", "Enter"}, 0, "AB"},
        {"ABCD", 4, {"End", "x", "Enter"}, 0, "ABCD"},
        {"ABCD", 4, {"Home", "x", "Enter"}, 0, "xABC"},
        {"ABCDEF", 4, {"Enter"}, 0, "ABCD"},
        {"ABC", 20, {"z", "Esc"}, 1, "ABC"},
        {"ABC", 20, {"z", "Tab"}, 3, "ABC"},
        {"ABC", 20, {"z", "#"}, 2, "ABC"},
    };
    for (const Case& c : cases) {
        TextString value(c.start);
        type(c.keys);
        // Here # is the exit key with result 2 and 9, the Tab character, the one with result 3.
        const int result = editText("", value, c.maxLength, 15, 15, 0, false, 100, 100, false,
                                    EditKeys{13, '#', 9});
        EXPECT_EQ(result, c.result) << c.start << " then " << c.keys.front();
        EXPECT_STREQ(value.text(), c.value) << c.start << " then " << c.keys.front();
    }
}

TEST_F(Fields, TypingAtOnceReplacesTheShownText) {
    TextString value("ABCDEF");
    type({"x", "Enter"});
    editText("Name: ", value, 20, 14, 15, 1, false, 100, 100, false, EditKeys{});
    // The prompt has 6 characters of 8 pixels and fills 100 to 147, so x lands in the cell from
    // 148 to 155 and the old text's other letters would show from 156 on.
    EXPECT_GT(inkIn(100, 100, 147, 107, 14), 0);  // the prompt
    EXPECT_GT(inkIn(148, 100, 155, 107, 15), 0);  // x
    EXPECT_EQ(inkIn(156, 100, 200, 108, 15), 0);  // the rest of ABCDEF is gone
}

TEST_F(Fields, KeysTypedInQuickSuccessionAllArrive) {
    // A script types without waits: keys come while the field still redraws the last one.
    playScript("wait 30\ntype COPY.PNO\nkey Enter\n");
    TextString value("");
    EXPECT_EQ(editText("", value, 20, 15, 15, 1, false, 100, 100, false, EditKeys{}), 0);
    EXPECT_STREQ(value.text(), "COPY.PNO");
}

TEST_F(Fields, TextEditorRefusesLengthsOutsideOneToEighty) {
    TextString value("ABC");
    // 81 and 0 are the nearest lengths outside the range.
    EXPECT_EQ(editText("P", value, 81, 15, 15, 1, false, 100, 100, false, EditKeys{}), 1);
    EXPECT_EQ(editText("P", value, 0, 15, 15, 1, false, 100, 100, false, EditKeys{}), 1);
    // Looks for the background colour, which even blanks would have painted.
    EXPECT_EQ(inkIn(100, 100, 140, 108, 1), 0);  // nothing drawn
    EXPECT_STREQ(value.text(), "ABC");
}

TEST_F(Fields, IntegerEditorKeys) {
    // With limit 12 the editor still stops at 9 characters, so the tenth digit is dropped. A minus
    // after a digit is ignored, and one alone gives 0 where negative numbers are allowed but keeps
    // 42 where they are not.
    struct Case {
        int32_t start;
        int maxLength;
        bool negative;
        std::vector<std::string> keys;
        int result;
        int32_t value;
    } cases[] = {
        {42, 3, false, {"1", "2", "3", "4", "Enter"}, 0, 123},
        {42, 12, false, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "1", "Enter"}, 0, 123456789},
        {42, 5, true, {"1", "-", "2", "Enter"}, 0, 12},
        {42, 5, false, {"-", "Enter"}, 0, 42},
        {42, 5, true, {"-", "Enter"}, 0, 0},
        {42, 5, true, {"-", "5", "Enter"}, 0, -5},
        {42, 5, false, {"Enter"}, 0, 42},
        {42, 5, false, {"7", "Backspace", "9", "Enter"}, 0, 9},
        {42, 5, false, {"a", "3", "Enter"}, 0, 3},
        {42, 5, false, {"3", "Esc"}, 1, 42},
        {42, 5, false, {"3", "Tab"}, 3, 42},
    };
    for (const Case& c : cases) {
        int32_t value = c.start;
        type(c.keys);
        const int result = editInteger("", value, c.maxLength, 15, 15, 0, c.negative, 100, 100,
                                       false, EditKeys{13, 0, 9});
        EXPECT_EQ(result, c.result) << c.keys.front() << " then " << c.keys[1];
        EXPECT_EQ(value, c.value) << c.keys.front() << " then " << c.keys[1];
    }
}

TEST_F(Fields, RefusedMinusBlanksTheOldNumber) {
    int32_t value = 42;
    type({"-", "Enter"});
    editInteger("", value, 5, 15, 15, 0, false, 100, 100, false, EditKeys{});
    EXPECT_EQ(value, 42);
    // The two digits of 42 filled 100 to 115. They must be gone from the screen although the value
    // is kept.
    EXPECT_EQ(inkIn(100, 100, 115, 107, 15), 0);
}

TEST_F(Fields, SpinButtonsAndRangeCheck) {
    SpinField field(100, 100, 200, 125, "Bars ", 7, 0, 'B', 0, 1, 15, "16", 3, 0, 15, 1, 16, 0);
    field.draw();
    inputEvent.source = 1;
    mouseEvent = kMouseLeftPress;
    // The point lies just inside the plus button; its x is used again for minus below, which
    // relies on both buttons sharing a column.
    mouseX = static_cast<int16_t>(field.plus.x1 + 2);
    mouseY = static_cast<int16_t>(field.plus.y1 + 2);
    EXPECT_EQ(field.handleMouse(), 1);
    // The field starts at its maximum of 16, so plus must leave it there.
    EXPECT_STREQ(field.value.text(), "16");
    // Each press is followed by a release, so that the next press starts afresh.
    mouseEvent = kMouseLeftRelease;
    field.handleMouse();
    mouseEvent = kMouseLeftPress;
    mouseY = static_cast<int16_t>(field.minus.y1 + 2);
    EXPECT_EQ(field.handleMouse(), 1);
    EXPECT_STREQ(field.value.text(), "15");
    mouseEvent = kMouseLeftRelease;
    field.handleMouse();

    // 20 is out of range: the range is shown and the editor runs again; Escape keeps 15.
    type({"2", "0", "Enter", "Esc"});
    // From here the event is a key: the hot key B, set by hand, starts the editor through
    // handleKey().
    inputEvent.source = 0;
    inputEvent.code = 'B';
    inputEvent.kind = 1;
    EXPECT_EQ(field.handleKey(), 1);
    // The 1 comes from Escape in the second run; the first run ended with Enter but its 20 was
    // refused.
    EXPECT_EQ(field.lastResult, 1);
    // An ASSERT, because the next line reads messages[0] and must not run on an empty vector.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Acceptable range: 1 - 16");
    EXPECT_STREQ(field.value.text(), "15");

    type({"9", "Enter"});
    inputEvent.source = 1;
    mouseEvent = kMouseLeftPress;
    // A press on the value's first pixel must open the editor, where 9 replaces the shown 15.
    mouseX = static_cast<int16_t>(field.valueX);
    mouseY = static_cast<int16_t>(field.valueY);
    EXPECT_EQ(field.handleMouse(), 1);
    EXPECT_EQ(field.lastResult, 0);
    EXPECT_STREQ(field.value.text(), "9");
}

TEST_F(Fields, ChoiceCyclesBothWaysAndEscapeRestores) {
    const char* const names[] = {"Low", "Mid", "High"};
    struct Case {
        // Each key is a character and its scan code; character 0 marks an extended key.
        std::vector<std::pair<uint8_t, uint8_t>> keys;
        // Space and Up step forward, Down steps back, and both ends wrap: three spaces go 0, 1, 2,
        // 0 and one Down goes from 0 to 2. Escape after two steps returns to 0.
        int result, choice;
    } cases[] = {
        {{{' ', 0x39}, {13, 0x1C}}, 0, 1},
        {{{' ', 0x39}, {' ', 0x39}, {' ', 0x39}, {13, 0x1C}}, 0, 0},
        {{{0, kScanDown}, {13, 0x1C}}, 0, 2},
        {{{0, kScanDown}, {0, kScanDown}, {13, 0x1C}}, 0, 1},
        {{{0, kScanUp}, {13, 0x1C}}, 0, 1},
        {{{' ', 0x39}, {' ', 0x39}, {27, 0x01}}, 1, 0},
    };
    for (const Case& c : cases) {
        ChoiceField field(100, 100, 250, 125, "Level ", 7, 0, 'L', 0, 1, 15, 6, 0, 15, names, 3, 0);
        field.draw();
        // The keys wait in the BIOS buffer before edit() starts to read them.
        for (auto [character, scan] : c.keys) platform::biosPushKey(character, scan);
        EXPECT_EQ(field.edit(), c.result);
        EXPECT_EQ(field.choice, c.choice);
        EXPECT_STREQ(field.value.text(), names[c.choice]);
    }
}

TEST_F(Fields, ValueSitsInsideTheSunkenBox) {
    TextField field(166, 95, 466, 120, "Name ", 7, 0, 'N', 0, 1, 15, "SONG.PNO", 27, 0, 15);
    // The label "Name " is 5 characters of 8 pixels, hence 40; the rest is x1, the inset and the
    // fixed gap of 8 + 1.
    EXPECT_EQ(field.valueX, 40 + 166 + 10 + 8 + 1);
    EXPECT_EQ(field.valueY, 104);
    field.draw();
    // The box starts one pixel after the label, at 166 + 40 + 1 = 207, and the value background
    // after the inset of 10, at 217.
    EXPECT_EQ(platform::pagePixel(0, 207, 95), 8);   // the box's shaded top edge: sunken
    EXPECT_EQ(platform::pagePixel(0, 217, 100), 0);  // value background
    EXPECT_EQ(platform::pagePixel(0, 216, 100), 7);  // inset
    // "SONG.PNO" has 8 characters, so its ink lies within 64 pixels from valueX.
    EXPECT_GT(inkIn(field.valueX, field.valueY, field.valueX + 63, field.valueY + 7, 15), 0);
    EXPECT_TRUE(field.inEditArea(300, 110));
    // 180 lies on the label, which reaches to 206.
    EXPECT_FALSE(field.inEditArea(180, 110));
}

}  // namespace entry_field_test
