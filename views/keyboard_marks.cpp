/*
 * Draws two kinds of decoration over the keyboard picture, marks on keys and a single arrow
 * pointer, and takes them away by putting back the pixels saved beneath them. Saving therefore
 * comes before drawing, and a flag set only once the decoration is drawn tells whether there is
 * anything to restore. Marks keep a flag and a saved area per note, so several can be shown
 * together, while the pointer has one buffer and must be removed before it can appear elsewhere.
 */
#include <algorithm>

#include "core/far_list.h"
#include "piano3d/key_positions.h"
#include "platform/surface.h"
#include "ui/graphics.h"
#include "views/keyboard_view.h"
#include "views/piano_files.h"

uint8_t keyMarkState[kTableNotes] = {};

namespace {

constexpr int kRestPitchCode = 128;

// The range test comes first so that the table is not indexed outside its notes; -1 in either
// coordinate means the note has no key in this table.
bool hasKey(const KeyPositionTable& table, int note) {
    return note >= 0 && note < kTableNotes && table.entry[note].x != -1 &&
           table.entry[note].y != -1;
}

// Where the pointer is drawn, so that removing it puts the background back at the same place.
struct PointerState {
    bool shown = false;
    int x = 0, y = 0;
    uint8_t background[512];  // a 17 x 17 image
} pointer;

void drawPlainPointer(int x, int y, int colour) {
    // A down arrow filling the 17 x 17 box: a stem and a head ending at the box's bottom.
    platform::setFillStyle(platform::SOLID_FILL, colour);
    platform::bar(x + 6, y, x + 10, y + 8);
    // Three corners, with the first repeated to close the outline; the tip is at (x + 8, y + 16).
    const int head[] = {x, y + 8, x + 16, y + 8, x + 8, y + 16, x, y + 8};
    platform::setColour(colour);
    platform::fillPoly(4, head);
}

}  // namespace

void drawKeyMark(int note, const KeyPositionTable& table, int fill, int outline, int finger) {
    // A second draw would save the mark itself as the background, and erasing would then leave it
    // on the key.
    if (!hasKey(table, note) || keyMarkState[note]) return;
    const int x = table.entry[note].x;
    const int y = table.entry[note].y;
    platform::setViewport(0, 0, screen.maxX, screen.maxY, true);
    ScreenArea& save = pianoFiles.markSave[note];
    save.setRect(x - kMarkLeft, y - kMarkUp, x + kMarkRight, y + kMarkDown);
    // Without the saved pixels the mark could not be taken away again: leave the key as it
    // is (farAllocFailed stays raised for the operation to report).
    if (!save.hasImage()) return;
    platform::setFillStyle(platform::SOLID_FILL, fill);
    platform::setColour(outline);
    platform::bar3d(x - kMarkLeft, y - kMarkUp, x + kMarkRight, y + kMarkDown, 0, false);
    if (finger >= 1 && finger <= 5) {
        const char digit[2] = {static_cast<char>('0' + finger), '\0'};
        platform::setColour(keyboardViewColours.fingerDigit);
        platform::outTextXY(x - 2, y - 3, digit);
    }
    keyMarkState[note] = 1;
}

void eraseKeyMark(int note) {
    if (note < 0 || note >= kTableNotes || !keyMarkState[note]) return;
    platform::setViewport(0, 0, screen.maxX, screen.maxY, true);
    ScreenArea& save = pianoFiles.markSave[note];
    save.show();
    save.clear();
    keyMarkState[note] = 0;
}

void markKey(int note, int clef, int finger, bool on) {
    if (note == kRestPitchCode || !hasKey(pianoFiles.flatMarks, note)) return;
    if (!on) {
        eraseKeyMark(note);
        return;
    }
    const KeyboardViewColours& c = keyboardViewColours;
    // Any clef other than 0 takes the bass colours.
    const bool bass = clef != 0;
    drawKeyMark(note, pianoFiles.flatMarks, bass ? c.bassMarkFill : c.trebleMarkFill,
                bass ? c.bassMarkOutline : c.trebleMarkOutline, finger);
}

int pointerNote(int naturalNote, int keyAlteration) {
    if (keyAlteration > 0) return std::min(naturalNote + 1, 127);
    if (keyAlteration < 0) return std::max(naturalNote - 1, 0);
    return naturalNote;
}

void showPointer(int note, bool on) {
    if (!on) {
        if (!pointer.shown) return;
        platform::putImage(pointer.x, pointer.y, pointer.background, platform::COPY_PUT);
        pointer.shown = false;
        return;
    }
    // While a pointer is shown another call is ignored, because the buffer still holds the
    // background of the first one.
    if (pointer.shown || !hasKey(pianoFiles.pointTable, note)) return;
    const int x = pianoFiles.pointTable.entry[note].x;
    const int y = pianoFiles.pointTable.entry[note].y;
    const int x2 = std::min(x + kPointerSize - 1, static_cast<int>(screen.maxX));
    const int y2 = std::min(y + kPointerSize - 1, static_cast<int>(screen.maxY));
    // The size is tested before the copy, since a larger image would run past the end of the
    // buffer.
    if (platform::imageSize(x, y, x2, y2) > sizeof pointer.background) return;
    platform::setViewport(0, 0, screen.maxX, screen.maxY, true);
    platform::getImage(x, y, x2, y2, pointer.background);
    const int colour = keyboardViewColours.pointer;
    if (keyboardViewHooks.drawPointerSprite)
        keyboardViewHooks.drawPointerSprite(x, y, colour);
    else
        drawPlainPointer(x, y, colour);
    pointer.shown = true;
    pointer.x = x;
    pointer.y = y;
}
