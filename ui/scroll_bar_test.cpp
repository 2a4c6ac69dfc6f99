/*
 * Drives ScrollBar with simulated mouse and key input and checks its value, its thumb rectangle
 * and, in places, the pixels drawn. The fixture selects the virtual clock and starts graphics for
 * each test. The helpers set an event, and the test then calls the bar's handler directly, without
 * an event loop. For the fixture's list bar the thumb's leading edge runs from 157 to 177, ten
 * pixels for each value.
 */
#include "ui/scroll_bar.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "platform/surface.h"
#include "tests/support/input_events.h"
#include "ui/graphics.h"
#include "ui/input.h"

namespace scroll_bar_test {

constexpr uint64_t kTick = 54926;

class Bar : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::setClockMode(platform::ClockMode::Virtual);
        startGraphics();
    }
    void TearDown() override {
        // Leave no drag or held arrow behind for the next test.
        mouse(kMouseLeftRelease, 0, 0);
        // The drag flag is shared by all bars, so list can end a drag that a test began on another
        // one.
        list.handleMouse();
        endGraphics();
    }
    static void mouse(int event, int x, int y) { setMouseInput(event, x, y); }
    // Kind 2 is what handleKey accepts for Home, End and the page keys; kind 1 marks a character.
    static void key(int code, int kind) { setKeyInput(code, kind); }
    // The list bar beside the directory dialog's file list.
    ScrollBar list{307, 145, 323, 265, 1, 3, 10, 1, 7, 7, 7, 7, 1, 1};
};

TEST_F(Bar, ShortRangeGivesThumbPositionsOneThumbApart) {
    const int e = list.arrowSize();
    EXPECT_EQ(e, 10);
    EXPECT_EQ(list.channel.y1, 145 + 1 + e + 1);
    EXPECT_EQ(list.channel.y2 - list.channel.y1, 2 * e);
    list.draw();
    for (int value = 1; value <= 3; ++value) {
        // Setting current moves nothing by itself; placeThumb then puts the edge at 157, 167 and
        // 177 in turn.
        list.current = static_cast<int16_t>(value);
        list.placeThumb();
        const int top = list.channel.y1 + (value - 1) * e;
        EXPECT_EQ(list.thumb.y1, top);
        EXPECT_EQ(platform::pagePixel(0, 315, top), 15) << value;     // lit top edge
        EXPECT_EQ(platform::pagePixel(0, 315, top + e), 8) << value;  // shaded bottom edge
        // Just above the first place lies the dark lower edge of the top arrow, which covers 146
        // to 156; above the other places there is bare track.
        EXPECT_EQ(platform::pagePixel(0, 315, top - 1), value == 1 ? 8 : 7) << value;
    }
    // The old thumb was erased to the track's face.
    EXPECT_EQ(platform::pagePixel(0, 315, list.channel.y1 + 2), 7);
}

TEST_F(Bar, EmptyRangeKeepsTheThumbAtTheStart) {
    ScrollBar bar(307, 145, 323, 265, 4, 4, 10, 1, 7, 7, 7, 7, 1, 1);
    EXPECT_EQ(bar.scale, 0.0f);
    // With minimum and maximum equal the channel shrinks to a single position, so 200 is clamped
    // to the start and the value stays 4.
    bar.moveThumbTo(200);
    EXPECT_EQ(bar.current, 4);
    bar.placeThumb();
    EXPECT_EQ(bar.thumb.y1, bar.channel.y1);
}

TEST_F(Bar, MeasureThumbWidensForItsNumbersAndListThumbDropsDigits) {
    // The measure bar's thumb shows every number of its range whole, and at the maximum it
    // still stands clear of the right arrow.
    ScrollBar measures(100, 300, 400, 316, 1, 999, 10, 0, 7, 7, 3, 0, 1, 0);
    measures.draw();
    EXPECT_GE(measures.thumb.x2 - measures.thumb.x1, 3 * 8 + 2);
    for (int value : {123, 999, 7}) {
        measures.current = static_cast<int16_t>(value);
        measures.placeThumb();
        EXPECT_STREQ(measures.thumb.text.text(), std::to_string(value).c_str());
        // The channel's end leaves room for the whole thumb, so at 999 its right edge is
        // firstArrow.x1 - 1.
        EXPECT_LT(measures.thumb.x2, measures.firstArrow.x1) << value;
    }
    // Up to two digits it keeps the arrows' size.
    ScrollBar twoDigits(100, 300, 400, 316, 1, 99, 10, 0, 7, 7, 3, 0, 1, 0);
    // 99 needs 2 * 8 + 2 = 18 pixels, which is no more than the arrow size here.
    EXPECT_EQ(twoDigits.thumb.x2 - twoDigits.thumb.x1, twoDigits.arrowSize());
    // A grown range widens the thumb; the next placing erases the narrow one where it stood.
    twoDigits.draw();
    twoDigits.current = 99;
    twoDigits.placeThumb();
    const int oldRight = twoDigits.thumb.x2;
    twoDigits.maximum = 150;
    // Gives the thumb a wider rectangle at the start but draws nothing, so the narrow thumb stays
    // on the screen until placeThumb runs.
    twoDigits.layout();
    twoDigits.current = 1;
    twoDigits.placeThumb();
    // The thumb's face is 3 and the track's 7, so a 7 here shows that the old thumb is gone up to
    // its right edge.
    EXPECT_EQ(platform::pagePixel(0, oldRight, 308), 7);
    // The vertical thumb cannot widen: it drops the leading digit (its number is hidden).
    ScrollBar list(307, 145, 323, 265, 1, 999, 10, 1, 7, 7, 7, 7, 1, 1);
    list.current = 123;
    list.placeThumb();
    // 123 needs 24 pixels and the thumb is 14 wide, so 123 % 100 is shown.
    EXPECT_STREQ(list.thumb.text.text(), "23");
}

TEST_F(Bar, KeysStepPageAndJumpWithinTheRange) {
    ScrollBar bar(307, 145, 323, 265, 1, 40, 10, 1, 7, 7, 7, 7, 1, 1);
    struct Case {
        int start, code, kind, expected, back, forward;
    } cases[] = {
        {5, kScanPageUp, 2, 1, 0, 0},     {5, kScanPageDown, 2, 15, 0, 0},
        {35, kScanPageDown, 2, 40, 0, 0}, {20, kScanHome, 2, 1, 0, 0},
        {20, kScanEnd, 2, 40, 0, 0},      {20, kScanUp, 2, 19, 1, 0},
        {1, kScanUp, 2, 1, 1, 0},         {20, kScanDown, 2, 21, 0, 1},
    };
    // Page steps stop at the ends: 5 - 10 becomes 1 and 35 + 10 becomes 40. Up at 1 leaves the
    // value alone but still sets steppedBack. The handler resets both flags, so one bar can serve
    // all cases.
    for (const Case& c : cases) {
        bar.current = static_cast<int16_t>(c.start);
        key(c.code, c.kind);
        EXPECT_EQ(bar.handleKey(), 1);
        EXPECT_EQ(bar.current, c.expected) << "key " << c.code << " from " << c.start;
        EXPECT_EQ(bar.steppedBack, c.back);
        EXPECT_EQ(bar.steppedForward, c.forward);
    }
    key(kScanHome, 1);  // a character 71 is not Home
    EXPECT_EQ(bar.handleKey(), 0);
}

TEST_F(Bar, ClickBeyondTheShortChannelSetsTheMaximum) {
    list.draw();
    // The last thumb place covers 177 to 187, so 177 + 10 + 3 = 190 lies past it, yet above the
    // lower arrow, which starts at 254.
    mouse(kMouseLeftPress, 315, list.channel.y2 + list.arrowSize() + 3);
    EXPECT_EQ(list.handleMouse(), 1);
    EXPECT_EQ(list.current, 3);
    mouse(kMouseLeftRelease, 315, 200);
    list.handleMouse();
    // A click in the channel moves the thumb there at once.
    mouse(kMouseLeftPress, 315, list.channel.y1 + 2);
    EXPECT_EQ(list.handleMouse(), 1);
    // Two pixels into the channel is 2 / 10 + 0.5 = 0.7, cut to 0 steps above the minimum.
    EXPECT_EQ(list.current, 1);
}

TEST_F(Bar, DraggedThumbChangesTheValueOnlyAtRelease) {
    ScrollBar bar(307, 145, 323, 265, 1, 100, 10, 1, 7, 7, 7, 7, 1, 1);
    bar.draw();
    mouse(kMouseLeftPress, 315, bar.thumb.y1 + 2);
    EXPECT_EQ(bar.handleMouse(), 1);
    EXPECT_TRUE(ScrollBar::dragging());
    mouse(kMouseLeftHeld, 315, bar.channel.y2);
    EXPECT_EQ(bar.handleMouse(), 1);
    // The thumb already stands at the far end while current keeps its value from before the press.
    EXPECT_EQ(bar.current, 1);
    EXPECT_EQ(bar.thumb.y1, bar.channel.y2);
    mouse(kMouseLeftRelease, 315, bar.channel.y2);
    EXPECT_EQ(bar.handleMouse(), 1);
    EXPECT_FALSE(ScrollBar::dragging());
    // The channel is 86 pixels long for 99 steps, so the thumb at its end means 99 steps above 1.
    EXPECT_EQ(bar.current, 100);
}

TEST_F(Bar, HeldArrowStepsAtPressThenAfterHalfASecond) {
    ScrollBar bar(307, 145, 323, 265, 1, 100, 10, 1, 7, 7, 7, 7, 1, 1);
    bar.draw();
    // The middle of the arrow is clear of the thumb and channel, which handleMouse tests before
    // the arrows.
    const int x = 315, y = bar.secondArrow.y1 + bar.arrowSize() / 2;
    mouse(kMouseLeftPress, x, y);
    EXPECT_EQ(bar.handleMouse(), 1);
    EXPECT_EQ(bar.current, 2);
    EXPECT_EQ(bar.steppedForward, 1);
    platform::advanceClock(5 * kTick);
    mouse(kMouseLeftHeld, x, y);
    bar.handleMouse();
    EXPECT_EQ(bar.current, 2);
    platform::advanceClock(5 * kTick);
    bar.handleMouse();
    bar.handleMouse();
    // Ten ticks after the press each call steps once, even though the clock stands still between
    // the two: 2, 3, 4.
    EXPECT_EQ(bar.current, 4);
}

TEST_F(Bar, MeasureBarRightArrowCountsUp) {
    ScrollBar measures(100, 300, 400, 316, 1, 50, 10, 0, 7, 7, 3, 0, 1, 0);
    EXPECT_GT(measures.firstArrow.x1, measures.secondArrow.x1);
    key(kScanRight, 2);
    EXPECT_EQ(measures.handleKey(), 1);
    EXPECT_EQ(measures.current, 2);
    // The right arrow is firstArrow, so counting up sets steppedBack.
    EXPECT_EQ(measures.steppedBack, 1);
    key(kScanLeft, 2);
    measures.handleKey();
    EXPECT_EQ(measures.current, 1);
    EXPECT_EQ(measures.steppedForward, 1);
}

}  // namespace scroll_bar_test
