/*
 * Draws the button first and the picture over it, since the face would otherwise cover the
 * picture. The colour is looked up at each draw, so the picture follows the pressed state.
 */
#include "ui/button_sprite.h"

SpriteButton::SpriteButton(int left, int top, int right, int bottom, const char* caption, int face,
                           int textCol, int bevelWidth, ButtonAction buttonAction, int key,
                           int underlineIndex, int keyKind, int pressedFaceColour,
                           int pressedTextColour, const Sprite& image)
    : Button(left, top, right, bottom, caption, face, textCol, bevelWidth, buttonAction, key,
             underlineIndex, keyKind, pressedFaceColour, pressedTextColour),
      picture(image) {}

void SpriteButton::draw() {
    Button::draw();
    drawSprite(picture, x1, y1, currentTextColour(), kSpriteSet);
}
