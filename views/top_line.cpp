/*
 * Paints the information line at the top of the screen. drawTopLine fills the bar and writes
 * everything; showModifiedMark and showMemory can later refresh their own cells alone. The last
 * figures written are remembered, so an idle call with unchanged memory draws no text.
 */
#include "views/top_line.h"

#include <cstdio>
#include <cstring>

#include "platform/far_heap.h"
#include "platform/surface.h"
#include "song/song.h"
#include "ui/graphics.h"

namespace {

constexpr int kTopColour = 1;
int64_t lastFree = -1;
int64_t lastBuffer = -1;

// A byte count in five places: thousands with "K", or the bytes themselves.
void writeFigure(int cell, unsigned long bytes, bool redWhenLow) {
    char text[24];
    int background = kTopColour;
    if (bytes >= 1000) {
        // Rounds to the nearest thousand: 12345 gives 12.845, cut to "   12K". Both formats fill
        // six cells, so a new figure covers the old one.
        std::snprintf(text, sizeof text, "%5luK", static_cast<unsigned long>(bytes / 1000.0 + 0.5));
    } else {
        std::snprintf(text, sizeof text, "%5lu ", bytes);
        if (redWhenLow) background = 4;
    }
    drawCellText(cell, 0, text, 15, background, false);
}

}  // namespace

void drawTopLine() {
    setFullScreenViewport();
    platform::setFillStyle(platform::SOLID_FILL, kTopColour);
    platform::bar(0, 0, platform::kScreenWidth - 1, 7);
    if (theSong != nullptr) drawCellText(1, 0, theSong->fileName, 15, kTopColour, false);
    showModifiedMark();
    drawCellText(27, 0, "KORVA v1.1a  Tamsel Software", 11, kTopColour, false);
    showMemory(true);
}

void showModifiedMark() {
    if (theSong == nullptr) return;
    setFullScreenViewport();
    // The position follows the name's length, so after a change of name the whole line has to be
    // redrawn to clear the old mark.
    const int cell = static_cast<int>(std::strlen(theSong->fileName)) + 2;
    drawCellText(cell, 0, theSong->modified ? "\x0E" : " ", 10, kTopColour, false);
}

void showMemory(bool all) {
    setFullScreenViewport();
    if (all) {
        drawCellText(57, 0, "free:", 7, kTopColour, false);
        drawCellText(69, 0, "buf:", 7, kTopColour, false);
    }
    const int64_t free = static_cast<int64_t>(platform::farCoreLeft());
    // The remembered values start at -1, which no real figure equals, so the first call writes
    // both.
    if (all || free != lastFree) {
        writeFigure(62, static_cast<unsigned long>(free), true);
        lastFree = free;
    }
    const int64_t buffer = theSong != nullptr ? theSong->bufferMemorySize() : 0;
    if (all || buffer != lastBuffer) {
        writeFigure(73, static_cast<unsigned long>(buffer), false);
        lastBuffer = buffer;
    }
}
