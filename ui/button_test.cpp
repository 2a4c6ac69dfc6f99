/*
 * Checks how panels and the button kinds look and react, by feeding them one event at a time and
 * reading back pixels, state and action counts. The virtual clock makes delays measurable and lets
 * the repeat test advance time itself. Most buttons share the action count(), which records the
 * number of calls, one face pixel and the time. That pixel has a fixed position, so the tests that
 * rely on it place their button at (100, 100).
 */
#include "ui/button.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/clock.h"
#include "platform/far_heap.h"
#include "platform/surface.h"
#include "tests/support/input_events.h"
#include "ui/button_arrow.h"
#include "ui/button_sprite.h"
#include "ui/graphics.h"
#include "ui/input.h"

namespace button_test {

constexpr uint64_t kTick = 54926;  // one BIOS tick in microseconds

class Buttons : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::setClockMode(platform::ClockMode::Virtual);
        startGraphics();
        fired = 0;
        pressedAtAction = -1;
    }
    void TearDown() override { endGraphics(); }

    static void mouse(int event, int x, int y) { setMouseInput(event, x, y); }
    static void key(int code, int kind) { setKeyInput(code, kind); }

    // Static because the action is a plain function pointer and cannot reach the fixture object.
    static int fired;
    static int pressedAtAction;  // pixel inside the button when the action ran
    static uint64_t actionTime;
    static void count() {
        ++fired;
        // Inside the left part of the face, clear of the bevel and of a short centred caption, so
        // it gives the face colour at the moment of the action.
        pressedAtAction = platform::pagePixel(0, 105, 112);
        actionTime = platform::clockMicros();
    }
};
int Buttons::fired = 0;
int Buttons::pressedAtAction = -1;
uint64_t Buttons::actionTime = 0;

int countColour(int x1, int y1, int x2, int y2, int colour) {
    // Both corners belong to the area: 0..7 covers 8 pixels.
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += platform::pagePixel(0, x, y) == colour;
    return n;
}

TEST_F(Buttons, PanelCentresCaptionAndBevelsEdges) {
    Panel panel(100, 100, 140, 120, "OK", 2, 14, 1);
    // Characters are 8 pixels wide, so "OK" takes 16: centre 120 - 8 + 1 = 113. Vertically it is
    // 110 - 4 + 1 = 107.
    EXPECT_EQ(panel.textX, 113);
    EXPECT_EQ(panel.textY, 107);
    panel.draw();
    EXPECT_EQ(platform::pagePixel(0, 100, 100), 15);
    EXPECT_EQ(platform::pagePixel(0, 100, 119), 15);
    EXPECT_EQ(platform::pagePixel(0, 140, 120), 8);
    EXPECT_EQ(platform::pagePixel(0, 139, 120), 8);
    EXPECT_EQ(platform::pagePixel(0, 105, 105), 2);
    EXPECT_GT(countColour(113, 107, 128, 114, 14), 0);
    // The strips on either side of the 16 caption pixels must hold none of its colour.
    EXPECT_EQ(countColour(101, 101, 112, 119, 14), 0);
    EXPECT_EQ(countColour(129, 101, 139, 119, 14), 0);

    panel.pressed = 1;
    panel.draw();
    EXPECT_EQ(platform::pagePixel(0, 100, 100), 8);
    EXPECT_EQ(platform::pagePixel(0, 140, 120), 15);

    panel.setText("Cancel");
    // Six letters take 48 pixels, so the text starts at 120 - 24 + 1 = 97, left of the panel's
    // edge at 100.
    EXPECT_EQ(panel.textX, 97);
}

TEST_F(Buttons, WideBevelIsBandsOfLitAndShadedEdges) {
    Panel panel(200, 200, 260, 240, "", 7, 0, 3);
    panel.draw();
    EXPECT_EQ(platform::pagePixel(0, 230, 201), 15);  // top band
    EXPECT_EQ(platform::pagePixel(0, 202, 220), 15);  // left band
    EXPECT_EQ(platform::pagePixel(0, 230, 239), 8);   // bottom band
    EXPECT_EQ(platform::pagePixel(0, 258, 220), 8);   // right band
    EXPECT_EQ(platform::pagePixel(0, 230, 220), 7);   // face
    // The left band covers 200 to 202, so 203 is the first column of the face.
    EXPECT_EQ(platform::pagePixel(0, 203, 220), 7);
    panel.pressed = 1;
    panel.draw();
    EXPECT_EQ(platform::pagePixel(0, 230, 201), 8);
    EXPECT_EQ(platform::pagePixel(0, 230, 239), 15);
}

TEST_F(Buttons, MouseClickShowsPressedFor200MsBeforeTheAction) {
    PushButton button(100, 100, 160, 120, "Go", 2, 15, 1, count, 13, -1, 1, 10, 15);
    button.draw();
    mouse(kMouseLeftPress, 120, 110);
    const uint64_t start = platform::clockMicros();
    EXPECT_EQ(button.handleMouse(), 1);
    EXPECT_EQ(fired, 1);
    // 10 is the pressed face, so the button was already redrawn when the action ran.
    EXPECT_EQ(pressedAtAction, 10);
    EXPECT_GE(actionTime - start, 200000u);
    EXPECT_EQ(platform::pagePixel(0, 105, 112), 2);  // released again

    // The right edge is 160, which makes 161 the nearest column outside.
    mouse(kMouseLeftPress, 161, 110);  // outside
    EXPECT_EQ(button.handleMouse(), 0);
    mouse(kMouseLeftRelease, 120, 110);
    EXPECT_EQ(button.handleMouse(), 0);
    button.mouseEnabled = 0;
    // Position and event would both be accepted, so only mouseEnabled can refuse this one.
    mouse(kMouseLeftDouble, 120, 110);
    EXPECT_EQ(button.handleMouse(), 0);
    EXPECT_EQ(fired, 1);
}

TEST_F(Buttons, HotKeyNeedsItsKindAndEnabledKeys) {
    PushButton button(100, 100, 160, 120, "Go", 2, 15, 1, count, 13, -1, 1, 10, 15);
    // The code matches but the kind does not: 13 as a scan code is a different key from the
    // character 13.
    key(13, 2);
    EXPECT_EQ(button.handleKey(), 0);
    key(13, 1);
    const uint64_t start = platform::clockMicros();
    EXPECT_EQ(button.handleKey(), 1);
    EXPECT_LT(actionTime - start, 200000u);  // no wait on the key route
    button.keyEnabled = 0;
    EXPECT_EQ(button.handleKey(), 0);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(dispatch(button), 0);
}

TEST_F(Buttons, UnderlineFollowsKeyEnabled) {
    PushButton button(100, 100, 180, 120, "File", 7, 0, 1, nullptr, 'F', 1, 1, 7, 15);
    button.draw();
    // The underline lies just below the 8-pixel characters, and index 1 puts it one character to
    // the right of textX.
    const int y = button.textY + 8;
    const int x = button.textX + 8;
    EXPECT_EQ(countColour(x, y, x + 7, y, 0), 8);
    EXPECT_EQ(countColour(x - 8, y, x - 1, y, 0), 0);
    button.keyEnabled = 0;
    button.drawUnderline();
    // Disabling paints the line in the face colour, so all 8 pixels change to 7.
    EXPECT_EQ(countColour(x, y, x + 7, y, 7), 8);

    highlightHotKey(button, 1, 14);
    EXPECT_GT(countColour(x, button.textY, x + 7, button.textY + 7, 14), 0);
    highlightHotKey(button, 0, 14);
    EXPECT_EQ(countColour(x, button.textY, x + 7, button.textY + 7, 14), 0);
}

TEST_F(Buttons, ToggleStaysInItsNewState) {
    ToggleButton button(100, 100, 160, 120, "T", 7, 0, 1, count, 'T', 0, 1, 15, 0);
    key('T', 1);
    EXPECT_EQ(button.handleKey(), 1);
    EXPECT_EQ(button.pressed, 1);
    EXPECT_EQ(platform::pagePixel(0, 105, 112), 15);
    // The second flip comes by mouse, which shows that both routes share one state.
    mouse(kMouseLeftPress, 110, 110);
    EXPECT_EQ(button.handleMouse(), 1);
    EXPECT_EQ(button.pressed, 0);
    EXPECT_EQ(fired, 2);
}

TEST_F(Buttons, RepeatFiresAtPressThenAfterTenTicksOnEachHeldReport) {
    RepeatButton button(100, 100, 120, 120, "+", 7, 0, 1, count, 0, -1, 1, 7, 0);
    mouse(kMouseLeftPress, 110, 110);
    EXPECT_EQ(button.handleMouse(), 1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(button.pressed, 1);
    // One tick short of the first delay, so the held report must not fire yet.
    platform::advanceClock(9 * kTick);
    mouse(kMouseLeftHeld, 110, 110);
    EXPECT_EQ(button.handleMouse(), 0);
    EXPECT_EQ(fired, 1);
    platform::advanceClock(kTick);
    EXPECT_EQ(button.handleMouse(), 1);
    // The clock has not moved since the previous call: once the delay is over, each held report
    // fires without a further wait. That makes 1 + 2 = 3 actions.
    EXPECT_EQ(button.handleMouse(), 1);
    EXPECT_EQ(fired, 3);
    mouse(kMouseLeftRelease, 110, 110);
    EXPECT_EQ(button.handleMouse(), 0);
    EXPECT_EQ(button.pressed, 0);
    // A held report after the release belongs to no press.
    platform::advanceClock(20 * kTick);
    mouse(kMouseLeftHeld, 110, 110);
    EXPECT_EQ(button.handleMouse(), 0);
    EXPECT_EQ(fired, 3);
}

TEST_F(Buttons, ArrowHitTestIsTheTriangle) {
    // Right arrow, point (16, 2): t = (16 - 20) / -20 = 0.2, so the edges lie at 8 and 12 and y =
    // 2 is outside. At the base t is 1 and the full side from 0 to 20 counts, corners included.
    struct Case {
        int direction, x, y, inside;
    } cases[] = {
        {kArrowLeft, 0, 10, 1},   {kArrowLeft, 20, 0, 1},  {kArrowLeft, 10, 10, 1},
        {kArrowLeft, 0, 0, 0},    {kArrowLeft, 4, 2, 0},   {kArrowLeft, 21, 10, 0},
        {kArrowRight, 20, 10, 1}, {kArrowRight, 0, 20, 1}, {kArrowRight, 16, 2, 0},
        {kArrowUp, 10, 0, 1},     {kArrowUp, 0, 20, 1},    {kArrowUp, 2, 4, 0},
        {kArrowUp, 18, 3, 0},     {kArrowDown, 10, 20, 1}, {kArrowDown, 20, 0, 1},
        {kArrowDown, 2, 16, 0},
    };
    for (const Case& c : cases) {
        ArrowButton arrow(0, 0, 20, 20, "", 7, 0, 1, nullptr, 0, -1, 2, 7, 0, c.direction);
        EXPECT_EQ(arrow.contains(c.x, c.y), c.inside)
            << "direction " << c.direction << " at " << c.x << "," << c.y;
    }
}

TEST_F(Buttons, ArrowDrawsTriangleWithShadedEdge) {
    ArrowButton arrow(300, 100, 320, 120, "", 7, 0, 1, nullptr, 72, -1, 2, 7, 0, kArrowUp);
    arrow.draw();
    EXPECT_EQ(platform::pagePixel(0, 310, 112), 7);  // inside
    // The bounding rectangle covers this point but the triangle does not, so the background must
    // show.
    EXPECT_EQ(platform::pagePixel(0, 301, 101), 0);  // corner beside the tip stays
    EXPECT_EQ(platform::pagePixel(0, 310, 120), 8);  // shaded base
    key(72, 2);
    EXPECT_EQ(arrow.handleKey(), 1);
    // The key route leaves the button released, with no release event needed.
    EXPECT_EQ(arrow.pressed, 0);
}

TEST_F(Buttons, SecondTextEndsWithTheCaption) {
    TwoTextButton button(100, 100, 200, 120, "Tempo", 7, 0, 1, nullptr, 0, -1, 1, 7, 0, "99", 4);
    button.draw();
    // Five caption letters of 8 pixels end at textX + 40; "99" must fill the last 16 of them and
    // nothing before.
    const int end = button.textX + 8 * 5;
    EXPECT_GT(countColour(end - 16, button.textY, end - 1, button.textY + 7, 4), 0);
    EXPECT_EQ(countColour(button.textX, button.textY, end - 17, button.textY + 7, 4), 0);
}

TEST_F(Buttons, KeyButtonIsInvisibleButFires) {
    KeyButton button(100, 100, 160, 120, "", 0, 0, 0, count, 0x3B, -1, 2, 0, 0);
    button.draw();
    // 100..160 by 100..120 with both ends included is 61 x 21 pixels, all still background.
    EXPECT_EQ(countColour(100, 100, 160, 120, 0), 61 * 21);
    key(0x3B, 2);
    EXPECT_EQ(dispatch(button), 1);
    EXPECT_EQ(fired, 1);
}

TEST_F(Buttons, SpriteButtonDrawsItsPictureInTheCaptionColour) {
    Sprite corner;  // an 8 x 8 picture: the top row and the left column
    corner.widthBytes = 1;
    corner.heightBands = 1;
    corner.bits = static_cast<uint8_t*>(platform::farMalloc(8));
    // One byte is a row of 8 pixels with the highest bit leftmost, so 0xFF fills the top row and
    // 0x80 sets just the left column.
    const uint8_t rows[8] = {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
    std::copy(rows, rows + 8, corner.bits);
    // Bevel 0 leaves no edge lines, so the pixels around the picture show the plain face.
    SpriteButton button(100, 100, 130, 120, "", 7, 1, 0, count, 'S', -1, 1, 7, 4, corner);
    button.draw();
    EXPECT_EQ(platform::pagePixel(0, 107, 100), 1);
    EXPECT_EQ(platform::pagePixel(0, 100, 107), 1);
    // A clear bit of the picture leaves the face visible.
    EXPECT_EQ(platform::pagePixel(0, 101, 101), 7);
    EXPECT_EQ(platform::pagePixel(0, 108, 100), 7);
    key('S', 1);
    EXPECT_EQ(button.handleKey(), 1);
    EXPECT_EQ(fired, 1);
    // Set by hand because a key press has released the button again by the time it returns.
    button.pressed = 1;
    button.draw();
    EXPECT_EQ(platform::pagePixel(0, 107, 100), 4);
}

}  // namespace button_test
