/*
 * Checks the mouse classification and the key polling against a simulated mouse, BIOS key queue
 * and virtual clock. The step helper sets up one poll and returns its event, so each test reads as
 * a sequence of states. Button state and press times are globals that outlast a test, which is why
 * the tests begin with idle ticks and end with the buttons up.
 */
#include <gtest/gtest.h>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/mouse.h"
#include "ui/input.h"

namespace mouse_test {

// One BIOS tick on the virtual clock, in microseconds.
constexpr uint64_t kTick = 54926;

class Mouse : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::setClockMode(platform::ClockMode::Virtual);
        platform::mouseSetPresent(true);
        mouseReset();
        mouseSetRangeX(0, 631);
        mouseSetRangeY(0, 341);
        platform::mouseHostButtons(0);
        platform::mouseHostMove(100, 100);
        // This poll's event is ignored; it makes the released buttons and the position 100, 100
        // the state the first step is compared with.
        classifyMouse();
        doubleClickTicks = 6;
    }
    // Sets the buttons, lets whole ticks pass, and classifies.
    int16_t step(int buttons, uint64_t ticks = 0, int x = -1, int y = -1) {
        // Time passes before the buttons change, so the new state is classified at the later tick.
        platform::advanceClock(ticks * kTick);
        if (x >= 0) platform::mouseHostMove(x, y);
        platform::mouseHostButtons(buttons);
        classifyMouse();
        return mouseEvent;
    }
};

TEST_F(Mouse, DoubleClickWithinSixTicks) {
    step(0, 20);
    EXPECT_EQ(step(1), kMouseLeftPress);
    EXPECT_EQ(step(0), kMouseLeftRelease);
    EXPECT_EQ(step(1, 6), kMouseLeftDouble);
    EXPECT_EQ(step(0), kMouseLeftRelease);
    // The gap runs from the double click, not from the first press: 7 ticks is one over the limit.
    EXPECT_EQ(step(1, 7), kMouseLeftPress);
    EXPECT_EQ(step(0), kMouseLeftRelease);
    EXPECT_EQ(step(2, 20), kMouseRightPress);
    EXPECT_EQ(step(0), kMouseRightRelease);
    EXPECT_EQ(step(2, 3), kMouseRightDouble);
    step(0);
}

TEST_F(Mouse, HeldReportsEveryTwoTicksStillAndEveryMove) {
    step(0, 20);
    EXPECT_EQ(step(1), kMouseLeftPress);
    EXPECT_EQ(step(1, 1), kMouseNothing);
    EXPECT_EQ(step(1, 1), kMouseLeftHeld);
    EXPECT_EQ(step(1), kMouseNothing);
    EXPECT_EQ(step(1, 0, 110, 100), kMouseLeftHeld);
    EXPECT_EQ(step(1, 0, 120, 100), kMouseLeftHeld);
    EXPECT_EQ(mouseX, 120);
    step(0);
}

TEST_F(Mouse, BothButtonsPressAndRelease) {
    step(0, 20);
    EXPECT_EQ(step(1), kMouseLeftPress);
    EXPECT_EQ(step(3), kMouseBothPress);
    EXPECT_EQ(step(3, 0, 130, 130), kMouseBothHeld);
    // Both buttons held still never repeat, even after 5 ticks; only a move reports them.
    EXPECT_EQ(step(3, 5), kMouseNothing);
    EXPECT_EQ(step(0), kMouseBothRelease);
    // From both down to the left alone counts as a left press.
    step(3, 20);
    EXPECT_EQ(step(1), kMouseLeftPress);
    EXPECT_EQ(step(4), kMouseOther);
    step(0);
}

TEST_F(Mouse, PositionIsClampedToTheLimits) {
    platform::mouseHostMove(700, 400);
    mouseStatus();
    EXPECT_EQ(mouseX, 631);
    EXPECT_EQ(mouseY, 341);
}

TEST(Keyboard, ExtendedKeysAndHighCharacters) {
    platform::biosClearKeys();
    platform::biosPushKey(0, 0x48);
    platform::biosPushKey(0x81, 0x1A);  // a character above 127
    platform::biosPushKey('q', 0x10);
    KeyResult up = pollKey();
    EXPECT_EQ(up.kind, 2);
    EXPECT_EQ(up.code, kScanUp);
    KeyResult high = pollKey();
    EXPECT_EQ(high.kind, 1);
    EXPECT_EQ(high.code, 0x81);
    // The q is still queued, so the first call has something to discard and the second finds
    // nothing.
    EXPECT_TRUE(discardKeys());
    EXPECT_FALSE(discardKeys());
    EXPECT_EQ(pollKey().kind, 0);
}

}  // namespace mouse_test
