// A push button showing a picture from a sprite file in its caption colour.
#pragma once

#include "ui/button.h"
#include "ui/sprite.h"

class SpriteButton : public Button {
  public:
    SpriteButton() = default;
    SpriteButton(int left, int top, int right, int bottom, const char* caption, int face,
                 int textCol, int bevelWidth, ButtonAction buttonAction, int key,
                 int underlineIndex, int keyKind, int pressedFaceColour, int pressedTextColour,
                 const Sprite& image);
    SpriteButton(const ButtonSpec& spec, const Sprite& image) : Button(spec), picture(image) {}

    // The button, then the picture at (x1, y1).
    void draw() override;

    Sprite picture;
};
