#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvadoc {

// The 16 colours of the PC text screen.
enum Colour : std::uint8_t {
    kBlack = 0,
    kBlue = 1,
    kGreen = 2,
    kCyan = 3,
    kRed = 4,
    kMagenta = 5,
    kBrown = 6,
    kLightGrey = 7,
    kDarkGrey = 8,
    kLightBlue = 9,
    kLightGreen = 10,
    kLightCyan = 11,
    kLightRed = 12,
    kLightMagenta = 13,
    kYellow = 14,
    kWhite = 15,
};

// A text attribute as the PC keeps it: background in the high nibble, foreground in the low.
constexpr std::uint8_t makeAttr(std::uint8_t fg, std::uint8_t bg) {
    return static_cast<std::uint8_t>(((bg & 0x0F) << 4) | (fg & 0x0F));
}
constexpr std::uint8_t attrFg(std::uint8_t attr) {
    return attr & 0x0F;
}
constexpr std::uint8_t attrBg(std::uint8_t attr) {
    return attr >> 4;
}

struct Cell {
    std::uint8_t ch = ' ';  // code page 437
    std::uint8_t attr = makeAttr(kLightGrey, kBlack);
    bool operator==(const Cell&) const = default;
};

// The 80 x 25 colour text screen, held in memory like the PC's text page. Rows and columns
// are counted from 1, as the viewer's layout gives them.
class TextScreen {
  public:
    static constexpr int kCols = 80;
    static constexpr int kRows = 25;

    TextScreen() { clear(makeAttr(kLightGrey, kBlack)); }

    void clear(std::uint8_t attr);
    void clearRows(int first, int last, std::uint8_t attr);
    // Writes bytes from (row, col) on, cut at the right edge.
    void write(int row, int col, std::string_view text, std::uint8_t attr);
    void put(int row, int col, std::uint8_t ch, std::uint8_t attr);
    void setAttr(int row, int col, std::uint8_t attr);
    // Moves rows first..last-1 down by one and blanks row first (insert a line).
    void insertRow(int first, int last, std::uint8_t attr);
    // Moves rows first+1..last up by one and blanks row last (delete a line).
    void deleteRow(int first, int last, std::uint8_t attr);

    const Cell& at(int row, int col) const { return cells_[index(row, col)]; }
    // The characters of one row as bytes, for tests and diagnostics.
    std::string rowText(int row) const;

    void setCursor(int row, int col, bool visible) {
        cursorRow_ = row;
        cursorCol_ = col;
        cursorVisible_ = visible;
    }
    int cursorRow() const { return cursorRow_; }
    int cursorCol() const { return cursorCol_; }
    bool cursorVisible() const { return cursorVisible_; }

  private:
    static int index(int row, int col) { return (row - 1) * kCols + (col - 1); }
    static bool inside(int row, int col) {
        return row >= 1 && row <= kRows && col >= 1 && col <= kCols;
    }

    std::array<Cell, kCols * kRows> cells_;
    int cursorRow_ = 1;
    int cursorCol_ = 1;
    bool cursorVisible_ = false;
};

}  // namespace korvadoc
