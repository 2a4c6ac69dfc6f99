/*
 * Drives the mouse through mouseInterrupt, as a program would, and through the host calls, then
 * checks the returned registers and the internal counters. The driver keeps one state for the
 * whole process, so the fixture brings it to a known start before each test.
 */
#include <gtest/gtest.h>

#include "platform/host/mouse_internal.h"
#include "platform/mouse.h"

namespace platform {
namespace mouse_driver_test {

// Passes zero in the registers not given and returns the whole set, so a test can also see what
// was left alone.
MouseRegisters call(int16_t ax, int16_t cx = 0, int16_t dx = 0) {
    MouseRegisters regs{};
    regs.ax = ax;
    regs.cx = cx;
    regs.dx = dx;
    mouseInterrupt(regs);
    return regs;
}

class MouseDriver : public ::testing::Test {
  protected:
    void SetUp() override {
        // Presence comes first, as a reset without a driver changes no state; the buttons are
        // cleared by hand because a reset keeps them.
        mouseSetPresent(true);
        mouseHostButtons(0);
        call(0);
    }
    // Undoes the absence a test may have set, which would otherwise outlive it.
    void TearDown() override { mouseSetPresent(true); }
};

TEST_F(MouseDriver, ResetReportsTwoButtonsAndCentresThePointer) {
    MouseRegisters regs = call(0);
    // ax is signed and holds -1, so it is compared as unsigned.
    EXPECT_EQ(static_cast<uint16_t>(regs.ax), 0xFFFF);
    EXPECT_EQ(regs.bx, 2);
    regs = call(3);
    EXPECT_EQ(regs.cx, 320);
    EXPECT_EQ(regs.dx, 175);
}

TEST_F(MouseDriver, LimitsClampThePointer) {
    call(7, 0, 632);  // the shell's limits: maxx - 8, maxy - 8
    call(8, 0, 342);
    call(4, 700, 400);
    MouseRegisters regs = call(3);
    EXPECT_EQ(regs.cx, 632);
    EXPECT_EQ(regs.dx, 342);
    mouseHostMove(-3, 10);
    regs = call(3);
    EXPECT_EQ(regs.cx, 0);
    EXPECT_EQ(regs.dx, 10);
    // The pointer stood at 0, so the new range 100 to 300 moves it to 100.
    call(7, 300, 100);  // min above max: swapped, as the driver does
    regs = call(3);
    EXPECT_EQ(regs.cx, 100);
    call(0);  // a reset lifts the limits
    call(4, 639, 349);
    regs = call(3);
    EXPECT_EQ(regs.cx, 639);
    EXPECT_EQ(regs.dx, 349);
}

TEST_F(MouseDriver, ShowAndHideNestLikeTheDriversCounter) {
    EXPECT_FALSE(mouseCursorVisible());
    call(1);
    EXPECT_TRUE(mouseCursorVisible());
    call(1);  // showing twice needs only one hide
    call(2);
    EXPECT_FALSE(mouseCursorVisible());
    call(2);
    call(1);  // hidden twice: one show is not enough
    EXPECT_FALSE(mouseCursorVisible());
    call(1);
    EXPECT_TRUE(mouseCursorVisible());
}

TEST_F(MouseDriver, StatusCountsPollsAndReportsButtons) {
    // A reset does not zero the count, so the test measures the difference.
    uint64_t polls = mouseStatusPolls();
    mouseHostButtons(1 | 2);
    EXPECT_EQ(call(3).bx, 3);
    EXPECT_EQ(mouseStatusPolls(), polls + 1);
    mouseHostButtons(0);
}

TEST_F(MouseDriver, WithoutADriverOnlyResetAnswers) {
    mouseSetPresent(false);
    MouseRegisters regs = call(0);
    EXPECT_EQ(regs.ax, 0);
    EXPECT_EQ(regs.bx, 0);
    regs = call(3, 11, 22);
    EXPECT_EQ(regs.ax, 3);  // registers come back untouched
    EXPECT_EQ(regs.cx, 11);
    EXPECT_EQ(regs.dx, 22);
    EXPECT_FALSE(mouseCursorVisible());
}

}  // namespace mouse_driver_test
}  // namespace platform
