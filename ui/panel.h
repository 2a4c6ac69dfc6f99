// A bevelled box with a centred caption; also used alone as a frame, a caption or a display.
#pragma once

#include <cstdint>

#include "core/text_string.h"
#include "ui/region.h"

class Panel : public Region {
  public:
    Panel() = default;
    Panel(int left, int top, int right, int bottom, const char* caption, int face, int textCol,
          int bevelWidth);

    void setRect(int left, int top, int right, int bottom) override;
    void draw() override;
    int handleMouse() override { return 0; }
    int handleKey() override { return 0; }

    // Replaces the caption and centres it again.
    void setText(const char* caption);

    TextString text;
    int16_t faceColour = 0;
    int16_t textColour = 0;
    int16_t bevel = 0;
    int16_t pressed = 0;
    int16_t lightColour = 15;
    int16_t darkColour = 8;
    int16_t textX = 0, textY = 0;
    int16_t transparent = 0;

  protected:
    // The panel in the given colours: face, caption, bevel.
    void drawFace(int face, int captionColour);
    void centreText();
};

// Caption size in the 8 x 8 font.
int captionWidth(const char* text);
constexpr int kCaptionHeight = 8;
