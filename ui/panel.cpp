/*
 * Keeps the caption's position in textX and textY instead of working it out at each draw, so a new
 * rectangle or caption has to come through setRect or setText, which centre it again.
 */
#include "ui/panel.h"

#include <cstring>

#include "platform/surface.h"
#include "ui/bevel.h"
#include "ui/graphics.h"

int captionWidth(const char* text) {
    return 8 * static_cast<int>(std::strlen(text));
}

Panel::Panel(int left, int top, int right, int bottom, const char* caption, int face, int textCol,
             int bevelWidth)
    : Region(left, top, right, bottom),
      text(caption),
      faceColour(static_cast<int16_t>(face)),
      textColour(static_cast<int16_t>(textCol)),
      bevel(static_cast<int16_t>(bevelWidth)) {
    centreText();
}

void Panel::centreText() {
    // Half the spare width goes to the left: "OK" is 16 wide, so in a box from 10 to 50 it starts
    // at (40 - 16) / 2 + 10 + 1 = 23.
    textX = static_cast<int16_t>((x2 - x1 - captionWidth(text.text())) / 2 + x1 + 1);
    textY = static_cast<int16_t>((y2 - y1 - kCaptionHeight) / 2 + y1 + 1);
}

void Panel::setRect(int left, int top, int right, int bottom) {
    Region::setRect(left, top, right, bottom);
    centreText();
}

void Panel::setText(const char* caption) {
    text = caption;
    centreText();
}

void Panel::drawFace(int face, int captionColour) {
    if (transparent == 0) {
        platform::setFillStyle(platform::SOLID_FILL, face);
        platform::bar(x1, y1, x2, y2);
        drawText(textX, textY, text.text(), captionColour, face, false);
    } else {
        // No bar is filled here, so whatever was under the box, an older caption included, stays
        // visible.
        platform::setColour(captionColour);
        platform::outTextXY(textX, textY, text.text());
    }
    drawBevel(x1, y1, x2, y2, bevel, pressed != 0, lightColour, darkColour);
}

void Panel::draw() {
    drawFace(faceColour, textColour);
}
