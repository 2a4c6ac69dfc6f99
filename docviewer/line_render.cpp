/*
 * Turns the bytes of one text line into screen cells, carrying a current colour and a column from
 * left to right. Control bytes change the colour or vanish, and what is drawn goes through emit,
 * which stops at the last text column and picks the highlight by source byte, not by column.
 */
#include "docviewer/line_render.h"

namespace korvadoc {

namespace {

constexpr char kColourByte = 0x03;
constexpr char kBlackByte = 0x04;
constexpr char kHiddenByte = 0x01;
constexpr char kTabByte = 0x09;
constexpr int kTabWidth = 8;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

void renderLine(TextScreen& screen, int row, std::string_view line, Highlight highlight) {
    std::uint8_t colour = kBlack;
    int col = kTextFirstCol;
    auto emit = [&](std::size_t source, std::uint8_t ch) {
        if (col > kTextLastCol) return;
        // Testing the start first keeps the unsigned subtraction from wrapping; a length of 0
        // highlights nothing.
        bool found = source >= highlight.start && source - highlight.start < highlight.length;
        screen.put(row, col++, ch, found ? kFoundAttr : makeAttr(colour, kCyan));
    };
    for (std::size_t i = 0; i < line.size() && col <= kTextLastCol; ++i) {
        char c = line[i];
        if (c == kColourByte) {
            // Digits "20" give 20 & 15 = 4. Without two digits only the 0x03 is dropped and the
            // bytes after it are drawn.
            if (i + 2 < line.size() && isDigit(line[i + 1]) && isDigit(line[i + 2])) {
                // Only the low four bits make a text colour; the blink bit is not used.
                colour = static_cast<std::uint8_t>(
                    ((line[i + 1] - '0') * 10 + (line[i + 2] - '0')) & 0x0F);
                i += 2;
            }
        } else if (c == kBlackByte) {
            colour = kBlack;
        } else if (c == kHiddenByte) {
            // not shown
        } else if (c == kTabByte) {
            for (int n = 0; n < kTabWidth; ++n) emit(i, ' ');
        } else {
            emit(i, static_cast<std::uint8_t>(c));
        }
    }
}

}  // namespace korvadoc
