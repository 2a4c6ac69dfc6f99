/*
 * Exercises grid layout, cursor movement, cancelling and menus opened through a title. Tests of
 * the modal loop queue their keys first, because runGrid returns only after a choice or a cancel.
 * Results are read from the grid's fields, from screen pixels and from globals that the button
 * actions set.
 */
#include "ui/button_grid.h"

#include <gtest/gtest.h>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "ui/graphics.h"
#include "ui/input.h"
#include "ui/menu_button.h"

namespace button_grid_test {

// A ButtonAction is a plain function pointer without a context argument, so the actions report
// through globals.
int lastFired = -1;
int underlineAtAction = -1;
PushButton* watched = nullptr;

void fire0() {
    lastFired = 0;
}
void fire1() {
    lastFired = 1;
    // Samples the underline row, 8 pixels below the top of the text, while the action is still
    // running.
    if (watched != nullptr)
        underlineAtAction = platform::pagePixel(0, watched->textX, watched->textY + 8);
}
void fire3() {
    lastFired = 3;
}

// A 2 x 2 grid whose cell (1, 0) is empty.
class Grid : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::setClockMode(platform::ClockMode::Virtual);
        startGraphics();
        // Keys left in the queue would be read by the next modal loop.
        platform::biosClearKeys();
        lastFired = -1;
        underlineAtAction = -1;
        watched = nullptr;
    }
    void TearDown() override { endGraphics(); }

    // The rectangles stay empty until drawGrid places the buttons; fire3 is named after the index
    // of d in the array.
    PushButton a{0, 0, 0, 0, "Aa", 7, 0, 1, fire0, 'A', 0, 1, 15, 0};
    PushButton b{0, 0, 0, 0, "Bb", 7, 0, 1, fire1, 'B', 0, 1, 15, 0};
    PushButton d{0, 0, 0, 0, "Dd", 7, 0, 1, fire3, 'D', 0, 1, 15, 0};
    Button* cells[4] = {&a, &b, nullptr, &d};
};

void pushScan(uint8_t scan) {
    // A zero character with a scan code is how the BIOS reports keys that have no character.
    platform::biosPushKey(0, scan);
}

TEST_F(Grid, LaysOutCellsAndSkipsEmptyOnes) {
    ButtonGrid grid(100, 50, nullptr, cells, 2, 2, 20, 40, 7, 11);
    EXPECT_EQ(grid.width, 2 * 6 + 2 + 2 * 40 + 1);
    EXPECT_EQ(grid.height, 2 * 4 + 2 + 2 * 20 + 1);
    grid.drawGrid();
    EXPECT_EQ(a.x1, 107);
    EXPECT_EQ(a.y1, 55);
    EXPECT_EQ(b.x1, 148);
    // One row below the first: 55 + 20 + 1 = 76.
    EXPECT_EQ(d.y1, 76);
    EXPECT_EQ(d.x2, 188);
    // The empty cell shows the sunken inner panel's face.
    EXPECT_EQ(platform::pagePixel(0, 120, 85), 7);
}

TEST_F(Grid, ArrowKeysNeverEnterAnEmptyCellAndEnterFiresTheCurrent) {
    ButtonGrid grid(100, 50, nullptr, cells, 2, 2, 20, 40, 7, 11);
    grid.keyNavigation = 1;
    grid.drawGrid();
    pushScan(kScanDown);   // onto the empty cell: refused
    pushScan(kScanRight);  // to b
    pushScan(kScanDown);   // to d
    pushScan(kScanLeft);   // onto the empty cell: refused
    // Enter on d at (1, 1), the cell reached by the two accepted moves.
    platform::biosPushKey(13, 0x1C);
    grid.runGrid();
    EXPECT_EQ(grid.chosen, 1);
    EXPECT_EQ(lastFired, 3);
    EXPECT_EQ(grid.curRow, 1);
    EXPECT_EQ(grid.curCol, 1);
}

TEST_F(Grid, EscapeKeepsThePreviousCell) {
    ButtonGrid grid(100, 50, nullptr, cells, 2, 2, 20, 40, 7, 11);
    grid.keyNavigation = 1;
    grid.drawGrid();
    pushScan(kScanRight);
    platform::biosPushKey(27, 0x01);
    grid.runGrid();
    EXPECT_EQ(grid.chosen, 0);
    // The move to b had made the column 1; cancelling restores 0.
    EXPECT_EQ(grid.curCol, 0);
    EXPECT_EQ(lastFired, -1);
    // The cursor frame drawn on b while moving is gone again.
    EXPECT_EQ(platform::pagePixel(0, b.x1 + 1, b.y1 + 10), 7);
}

TEST_F(Grid, TitledGridShowsHotKeysOnlyWhileOpen) {
    MenuButton title(0, 0, 0, 0, "Menu", 3, 0, 1, nullptr, 0x71, -1, 2, 11, 0);
    ButtonGrid grid(100, 50, &title, cells, 2, 2, 20, 40, 7, 11);
    // Title and grid point at each other, so one link can be set only after both exist.
    title.menu = &grid;
    EXPECT_EQ(grid.titleHeight, 11);
    EXPECT_EQ(grid.hotKeysWhileOpen, 1);
    grid.drawGrid();
    // The title ends titleHeight below the inner panel's top edge: 54 + 11 = 65.
    EXPECT_EQ(title.y2, 50 + 4 + 11);
    EXPECT_EQ(platform::pagePixel(0, b.textX, b.textY + 8), 7);  // underline hidden

    // Closed: the cells' hot keys do nothing.
    inputEvent = InputEvent{};
    inputEvent.code = 'B';
    inputEvent.kind = 1;
    EXPECT_EQ(dispatch(title), 0);
    EXPECT_EQ(lastFired, -1);

    // Opened by its hot key, B fires with its underline showing.
    watched = &b;
    // Queued before the dispatch, which opens the grid and waits for a key inside the call. The
    // lower-case letter fires the button whose hot key is 'B'.
    platform::biosPushKey('b', 0x30);
    inputEvent.code = 0x71;
    inputEvent.kind = 2;
    EXPECT_EQ(dispatch(title), 1);
    EXPECT_EQ(lastFired, 1);
    // 0 is the caption colour, so the underline was visible during the action; below, 7 is the
    // face colour that hides it again.
    EXPECT_EQ(underlineAtAction, 0);
    EXPECT_EQ(platform::pagePixel(0, b.textX, b.textY + 8), 7);
    EXPECT_EQ(grid.curCol, 1);
}

TEST_F(Grid, ClosedMenuStillTakesClicksOnItsCells) {
    MenuButton title(0, 0, 0, 0, "Menu", 3, 0, 1, nullptr, 0x71, -1, 2, 11, 0);
    ButtonGrid grid(100, 50, &title, cells, 2, 2, 20, 40, 7, 11);
    title.menu = &grid;
    grid.drawGrid();
    inputEvent.source = 1;
    mouseEvent = kMouseLeftPress;
    mouseX = static_cast<int16_t>(d.x1 + 5);
    mouseY = static_cast<int16_t>(d.y1 + 5);
    // The point lies on d and not on the title, so the title has to pass the click on to its
    // menu's cells.
    EXPECT_EQ(title.handleMouse(), 1);
    EXPECT_EQ(lastFired, 3);
    EXPECT_EQ(grid.chosen, 1);
    mouseEvent = kMouseLeftRelease;
    EXPECT_EQ(title.handleMouse(), 0);
}

}  // namespace button_grid_test
