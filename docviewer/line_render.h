#pragma once

#include <string_view>

#include "docviewer/text_screen.h"

namespace korvadoc {

// Where the text window's lines go on the screen.
inline constexpr int kTextFirstCol = 2;
inline constexpr int kTextLastCol = 79;
inline constexpr std::uint8_t kTextAttr = makeAttr(kBlack, kCyan);
inline constexpr std::uint8_t kFoundAttr = makeAttr(kWhite, kMagenta);

// A run of bytes of the line to show as found text.
struct Highlight {
    std::size_t start = 0;
    std::size_t length = 0;
};

// Writes one line of the text into `row` from column 2 on, acting on its control bytes:
// 0x03 and two digits set the colour for the rest of the line, 0x04 sets black again, 0x01 is
// not shown, a tab is eight blanks. The cells made from the highlighted bytes are drawn white on
// magenta. The row is expected to be cleared to the window colour already.
void renderLine(TextScreen& screen, int row, std::string_view line, Highlight highlight = {});

}  // namespace korvadoc
