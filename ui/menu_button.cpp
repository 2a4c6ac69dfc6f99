/*
 * Draws the title in its pressed colours while the grid runs, then restores it; events the title
 * does not take go to pollGrid, except that with the mouse enabled only left presses and double
 * clicks get that far.
 */
#include "ui/menu_button.h"

#include "platform/surface.h"
#include "ui/graphics.h"
#include "ui/input.h"

void MenuButton::drawInsetFace(bool pressedColours) {
    const int face = pressedColours ? pressedFace : faceColour;
    const int ink = pressedColours ? pressedText : textColour;
    platform::setFillStyle(platform::SOLID_FILL, face);
    platform::bar(x1 + bevel, y1 + bevel, x2 - bevel, y2 - bevel);
    drawText(textX, textY, text.text(), ink, face, false);
    if (text.length() > 1 && underline != -1) {
        // Underline 2 spans textX + 16 to textX + 23. With the key disabled the line takes the
        // face colour and so vanishes.
        platform::setColour(keyEnabled == 1 ? ink : face);
        platform::line(textX + 8 * underline, textY + 8, textX + 8 * underline + 7, textY + 8);
    }
}

int MenuButton::open() {
    drawInsetFace(true);
    if (menu != nullptr) menu->runGrid();
    drawInsetFace(false);
    return 1;
}

int MenuButton::handleMouse() {
    if (mouseEnabled == 1) {
        if (mouseEvent != kMouseLeftPress && mouseEvent != kMouseLeftDouble) return 0;
        if (contains(mouseX, mouseY) != 0) return open();
    }
    return menu != nullptr ? menu->pollGrid() : 0;
}

int MenuButton::handleKey() {
    if (hotKeyPressed()) return open();
    return menu != nullptr ? menu->pollGrid() : 0;
}
