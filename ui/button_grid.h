// A framed block of buttons in rows and columns. It draws them, offers events to them while it
// is closed (pollGrid) and runs a modal choice among them (runGrid), with an optional keyboard
// cursor and hot keys that work only while the grid is open.
#pragma once

#include <cstdint>

#include "ui/button.h"

// A grid described by name; what is left out gives a light grey grid with a light cyan cursor:
//
//   ButtonGrid box({.left = 579, .top = 9, .title = &menuTitle, .cells = items, .rows = 4,
//                   .cellHeight = 21, .cellWidth = 57});
//
// The fields keep the order in which designated initialisers must name them.
struct GridSpec {
    int left = 0, top = 0;
    Region* title = nullptr;   // the menu title that opens the grid, or none
    Button** cells = nullptr;  // rows x cols button pointers, row by row
    int rows = 1, cols = 1;
    int cellHeight = 0, cellWidth = 0;
    int face = colour::kLightGrey;
    int cursor = colour::kLightCyan;
};

class ButtonGrid {
  public:
    // cells: rows x cols button pointers, row by row; a null entry leaves the cell empty.
    ButtonGrid(int left, int top, Region* titleControl, Button** cellArray, int rowCount,
               int colCount, int cellH, int cellW, int face, int cursor);
    explicit ButtonGrid(const GridSpec& spec);

    void setMargins(int mx, int my);
    void setTitleHeight(int h);

    void drawGrid();
    // Offers the event to the buttons; returns chosen (1 when one took it).
    int pollGrid();
    // Modal choice: chosen is 1 when a button fired, 0 when cancelled.
    void runGrid();
    void showGridCursor(bool on);

    Button* cell(int row, int col) const;
    // Enables or disables every button's hot key and redraws its underline.
    void enableHotKeys(bool on);

    int16_t x, y;
    Region* title;
    Button** cells;
    int16_t rows, cols;
    int16_t cellHeight, cellWidth;
    int16_t faceColour, cursorColour;
    int16_t curRow = 0, curCol = 0;
    int16_t marginX = 6, marginY = 4;
    int16_t titleHeight;
    int16_t padX = 1, padY = 1;
    int16_t gap = 1;
    int16_t bevel = 1;
    int16_t width = 0, height = 0;
    int16_t keyNavigation = 0;
    int16_t showCursor = 0;
    int16_t hotKeysWhileOpen;
    int16_t chosen = 0;

  private:
    void computeSize();
    // The first present button (row by row) that consumes the event; -1 when none.
    int offerEvent();
    void makeCurrent(int index);
    bool moveCursor(int row, int col);
};
