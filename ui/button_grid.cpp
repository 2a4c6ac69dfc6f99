/*
 * Lays out a block of buttons, frames it and routes events to its cells, once per call or in a
 * modal loop. drawGrid gives the cells their rectangles, so it has to run before clicks can be
 * matched to them. Both event routes go through offerEvent, whose index becomes the current row
 * and column. The cursor is drawn over the current cell and erased by redrawing that button, so it
 * must be hidden before the position changes.
 */
#include "ui/button_grid.h"

#include "platform/surface.h"
#include "ui/input.h"

ButtonGrid::ButtonGrid(int left, int top, Region* titleControl, Button** cellArray, int rowCount,
                       int colCount, int cellH, int cellW, int face, int cursor)
    : x(static_cast<int16_t>(left)),
      y(static_cast<int16_t>(top)),
      title(titleControl),
      cells(cellArray),
      rows(static_cast<int16_t>(rowCount)),
      cols(static_cast<int16_t>(colCount)),
      cellHeight(static_cast<int16_t>(cellH)),
      cellWidth(static_cast<int16_t>(cellW)),
      faceColour(static_cast<int16_t>(face)),
      cursorColour(static_cast<int16_t>(cursor)),
      titleHeight(titleControl != nullptr ? 11 : 0),
      hotKeysWhileOpen(titleControl != nullptr ? 1 : 0) {
    // Runs in the body because it needs the title height set above and the default margins,
    // padding and gap.
    computeSize();
}

ButtonGrid::ButtonGrid(const GridSpec& spec)
    : ButtonGrid(spec.left, spec.top, spec.title, spec.cells, spec.rows, spec.cols, spec.cellHeight,
                 spec.cellWidth, spec.face, spec.cursor) {}

// Two columns of 40 with the default spacing give 2 * 6 + 2 * 1 + 2 * 40 + 1 = 95. The spacing
// fields are public, but a direct change reaches width and height only through the next call of
// this method.
void ButtonGrid::computeSize() {
    width = static_cast<int16_t>(2 * marginX + 2 * padX + cols * cellWidth + (cols - 1) * gap);
    height = static_cast<int16_t>(2 * marginY + titleHeight + 2 * padY + rows * cellHeight +
                                  (rows - 1) * gap);
}

void ButtonGrid::setMargins(int mx, int my) {
    marginX = static_cast<int16_t>(mx);
    marginY = static_cast<int16_t>(my);
    computeSize();
}

void ButtonGrid::setTitleHeight(int h) {
    titleHeight = static_cast<int16_t>(h);
    computeSize();
}

Button* ButtonGrid::cell(int row, int col) const {
    // One null result covers no array, a position off the grid and an empty cell, so callers need
    // a single test.
    if (cells == nullptr || row < 0 || row >= rows || col < 0 || col >= cols) return nullptr;
    return cells[row * cols + col];
}

void ButtonGrid::enableHotKeys(bool on) {
    for (int i = 0; i < rows * cols; ++i) {
        if (cells[i] == nullptr) continue;
        cells[i]->keyEnabled = on ? 1 : 0;
        cells[i]->drawUnderline();
    }
}

void ButtonGrid::drawGrid() {
    // With both margins zero the two panels would coincide, so the outer one is left out.
    if (marginX != 0 || marginY != 0) {
        Panel outer(x, y, x + width, y + height, "", faceColour, faceColour, bevel);
        outer.draw();
    }
    const int innerX = x + marginX, innerY = y + marginY;
    const int innerRight = innerX + width - 2 * marginX;
    const int innerBottom = innerY + height - 2 * marginY;
    Panel inner(innerX, innerY, innerRight, innerBottom, "", faceColour, faceColour, bevel);
    // The pressed look swaps the bevel colours, which makes the inner panel appear sunken.
    inner.pressed = 1;
    inner.draw();
    if (title != nullptr) {
        title->setRect(innerX + bevel, innerY + bevel, innerRight - bevel, innerY + titleHeight);
        title->draw();
    }
    // At (100, 50) without a title the first cell starts at 100 + 6 + 1 = 107 and 50 + 4 + 0 + 1 =
    // 55; with 40-pixel cells the next column starts at 107 + 40 + 1 = 148.
    int rowY = y + marginY + titleHeight + padY;
    for (int r = 0; r < rows; ++r) {
        int colX = x + marginX + padX;
        for (int c = 0; c < cols; ++c) {
            if (Button* b = cell(r, c)) {
                b->setRect(colX, rowY, colX + cellWidth, rowY + cellHeight);
                b->draw();
            }
            // Advances past an empty cell too, which keeps the columns aligned.
            colX += cellWidth + gap;
        }
        rowY += cellHeight + gap;
    }
    // Comes after the cells are drawn and placed, as it repaints their underlines; the cursor goes
    // on top last.
    if (hotKeysWhileOpen == 1) enableHotKeys(false);
    if (showCursor == 1) showGridCursor(true);
}

void ButtonGrid::showGridCursor(bool on) {
    Button* b = cell(curRow, curCol);
    if (b == nullptr) return;
    if (on) {
        platform::setLineStyle(platform::SOLID_LINE, 0, platform::THICK_WIDTH);
        platform::setColour(cursorColour);
        platform::rectangle(b->x1 + 1, b->y1 + 1, b->x2 - 1, b->y2 - 1);
        // The line style is shared drawing state, so the normal width is put back for whatever
        // draws next.
        platform::setLineStyle(platform::SOLID_LINE, 0, platform::NORM_WIDTH);
    } else {
        b->draw();
    }
}

int ButtonGrid::offerEvent() {
    for (int i = 0; i < rows * cols; ++i) {
        // A button that takes the event has already run its action inside dispatch when the index
        // is returned.
        if (cells[i] != nullptr && dispatch(*cells[i]) != 0) return i;
    }
    return -1;
}

void ButtonGrid::makeCurrent(int index) {
    // With two columns, index 3 is row 1, column 1; empty cells count in the index.
    curRow = static_cast<int16_t>(index / cols);
    curCol = static_cast<int16_t>(index % cols);
}

int ButtonGrid::pollGrid() {
    chosen = 0;
    if (cells == nullptr) return 0;
    const int index = offerEvent();
    if (index >= 0) {
        if (showCursor == 1) showGridCursor(false);
        makeCurrent(index);
        if (showCursor == 1) showGridCursor(true);
        chosen = 1;
    }
    return chosen;
}

bool ButtonGrid::moveCursor(int row, int col) {
    if (cell(row, col) == nullptr) return false;
    showGridCursor(false);
    curRow = static_cast<int16_t>(row);
    curCol = static_cast<int16_t>(col);
    showGridCursor(true);
    return true;
}

void ButtonGrid::runGrid() {
    if (cells == nullptr || rows * cols == 0) return;
    // Moving the cursor changes the current cell, so a cancelled choice needs the old one back.
    const int16_t savedRow = curRow, savedCol = curCol;
    // keyNavigation shows the cursor during the choice; showCursor decides whether it stays
    // afterwards.
    if (keyNavigation == 1) showGridCursor(true);
    if (hotKeysWhileOpen == 1) enableHotKeys(true);
    chosen = 0;
    for (;;) {
        waitEvent();
        // The cells come before the cancel test, so a click on a button fires it and only a click
        // that none of them takes closes the grid.
        const int index = offerEvent();
        if (index >= 0) {
            showGridCursor(false);
            if (hotKeysWhileOpen == 1) enableHotKeys(false);
            makeCurrent(index);
            if (showCursor == 1) showGridCursor(true);
            chosen = 1;
            return;
        }
        const bool key = inputEvent.source == kEventKeyboard;
        if ((key && inputEvent.kind == kKeyCharacter && inputEvent.code == kKeyEscape) ||
            (!key && (mouseEvent == kMouseLeftPress || mouseEvent == kMouseRightPress))) {
            break;
        }
        if (keyNavigation != 1 || !key) continue;
        if (inputEvent.kind == kKeyExtended) {
            switch (inputEvent.code) {
                case kScanUp:
                    if (curRow >= 1) moveCursor(curRow - 1, curCol);
                    break;
                case kScanDown:
                    moveCursor(curRow + 1, curCol);
                    break;
                case kScanLeft:
                    moveCursor(curRow, curCol - 1);
                    break;
                case kScanRight:
                    moveCursor(curRow, curCol + 1);
                    break;
                default:
                    break;
            }
        } else if (inputEvent.kind == kKeyCharacter && inputEvent.code == kKeyEnter) {
            Button* b = cell(curRow, curCol);
            if (b != nullptr) {
                // Enter is replaced by the cell's own hot key, so the action runs by the usual key
                // route. The hot keys must therefore stay enabled until after the dispatch.
                setKeyEvent(b->hotKeyKind, b->hotKey);
                dispatch(*b);
            }
            if (hotKeysWhileOpen == 1) enableHotKeys(false);
            if (showCursor == 1) showGridCursor(true);
            chosen = 1;
            return;
        }
    }
    if (hotKeysWhileOpen == 1) enableHotKeys(false);
    // Erases the frame at the cell reached by moving, so it has to precede the restored position.
    if (keyNavigation == 1) showGridCursor(false);
    curRow = savedRow;
    curCol = savedCol;
    if (showCursor == 1) showGridCursor(true);
}
