/*
 * Changes the cells of a text page held in memory; showing it is left to others. Clearing and
 * writing text go through one checked cell write, which drops positions outside the screen, while
 * the row moves check their range first and then copy cells directly.
 */
#include "docviewer/text_screen.h"

#include <string>

namespace korvadoc {

void TextScreen::clear(std::uint8_t attr) {
    clearRows(1, kRows, attr);
}

void TextScreen::clearRows(int first, int last, std::uint8_t attr) {
    for (int row = first; row <= last; ++row) {
        for (int col = 1; col <= kCols; ++col) put(row, col, ' ', attr);
    }
}

void TextScreen::write(int row, int col, std::string_view text, std::uint8_t attr) {
    for (char c : text) put(row, col++, static_cast<std::uint8_t>(c), attr);
}

void TextScreen::put(int row, int col, std::uint8_t ch, std::uint8_t attr) {
    if (!inside(row, col)) return;
    cells_[index(row, col)] = Cell{ch, attr};
}

void TextScreen::setAttr(int row, int col, std::uint8_t attr) {
    if (!inside(row, col)) return;
    cells_[index(row, col)].attr = attr;
}

void TextScreen::insertRow(int first, int last, std::uint8_t attr) {
    if (first < 1 || last > kRows || first > last) return;
    // From the bottom up, so that each row is copied before it is overwritten: for 2..24, row 24
    // takes row 23 first and row 3 takes row 2 last.
    for (int row = last; row > first; --row) {
        for (int col = 1; col <= kCols; ++col) cells_[index(row, col)] = at(row - 1, col);
    }
    clearRows(first, first, attr);
}

void TextScreen::deleteRow(int first, int last, std::uint8_t attr) {
    if (first < 1 || last > kRows || first > last) return;
    // From the top down for the same reason: row 2 takes row 3 before row 3 changes.
    for (int row = first; row < last; ++row) {
        for (int col = 1; col <= kCols; ++col) cells_[index(row, col)] = at(row + 1, col);
    }
    clearRows(last, last, attr);
}

// at() does not check its position, so row must be 1..25.
std::string TextScreen::rowText(int row) const {
    std::string text;
    for (int col = 1; col <= kCols; ++col) text += static_cast<char>(at(row, col).ch);
    return text;
}

}  // namespace korvadoc
