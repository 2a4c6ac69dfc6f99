// An auto-repeat button drawn and hit-tested as a triangle pointing left, right, up or down.
#pragma once

#include "ui/button.h"

enum ArrowDirection : int16_t { kArrowLeft = 0, kArrowRight = 1, kArrowUp = 2, kArrowDown = 3 };

class ArrowButton : public Button {
  public:
    ArrowButton() = default;
    ArrowButton(int left, int top, int right, int bottom, const char* caption, int face,
                int textCol, int bevelWidth, ButtonAction buttonAction, int key, int underlineIndex,
                int keyKind, int pressedFaceColour, int pressedTextColour, int arrowDirection);

    // Inside the bounding rectangle and between the two slanted edges.
    int contains(int x, int y) const override;
    void draw() override;
    int handleMouse() override { return repeatMouse(*this); }
    int handleKey() override { return clickKey(*this); }

    // The triangle's corners: x0, y0, x1, y1, x2, y2 (the tip last).
    void corners(int xy[6]) const;

    int16_t direction = kArrowLeft;
};
