// Buttons: a panel with an action, a hot key and pressed colours. The kinds differ only in how
// they draw and react: push (pressed for 200 ms on a click), key-only (invisible), toggle,
// auto-repeat and two-text. Arrow, sprite and menu buttons have headers of their own.
#pragma once

#include <cstdint>

#include "core/hooks.h"
#include "ui/colours.h"
#include "ui/panel.h"

using ButtonAction = void (*)();

// A button described by name; what is left out takes the look of the program's ordinary
// buttons (light grey with black text, white text while pressed, bevel 1, no hot key):
//
//   PushButton cancel({.bounds = {x, y, x + 60, y + 20}, .caption = "Cancel",
//                      .face = colour::kRed, .text = colour::kWhite, .key = kKeyEscape,
//                      .pressedFace = colour::kLightRed});
//
// The fields keep the order in which designated initialisers must name them.
struct ButtonSpec {
    Bounds bounds{};  // (0, 0, 0, 0) for a button that setRect places later
    const char* caption = "";
    int face = colour::kLightGrey;
    int text = colour::kBlack;
    int bevel = 1;
    ButtonAction action = nullptr;
    int key = 0;                  // hot key: a character, or a scan code with kKeyExtended
    int keyKind = kKeyCharacter;  // a KeyKind
    int underline = -1;           // index of the marked letter of the caption, -1 for none
    int pressedFace = colour::kLightGrey;
    int pressedText = colour::kWhite;
};

class Button : public Panel {
  public:
    Button() = default;
    Button(int left, int top, int right, int bottom, const char* caption, int face, int textCol,
           int bevelWidth, ButtonAction buttonAction, int key, int underlineIndex, int keyKind,
           int pressedFaceColour, int pressedTextColour);
    explicit Button(const ButtonSpec& spec);

    // The panel in the pressed colours while pressed, then the hot-key underline.
    void draw() override;
    // Press: the mouse route shows the button pressed for 200 ms before the action runs.
    int handleMouse() override;
    int handleKey() override;

    // The hot-key underline, visible only while the hot key works.
    void drawUnderline();
    // A left press or double click inside the control, with the mouse enabled.
    bool clicked() const;
    // The current key event is this button's hot key, with keys enabled.
    bool hotKeyPressed() const;
    int16_t currentFace() const { return pressed != 0 ? pressedFace : faceColour; }
    int16_t currentTextColour() const { return pressed != 0 ? pressedText : textColour; }

    ButtonAction action = nullptr;
    int16_t hotKey = 0;
    int16_t underline = -1;
    int16_t hotKeyKind = kKeyCharacter;
    int16_t pressedFace = 0;
    int16_t pressedText = 0;
    int16_t keyEnabled = 1;
    int16_t mouseEnabled = 1;

  protected:
    // pressed, draw, (200 ms), action, released, draw.
    int press(bool waitPressed);
    void runAction() const {
        if (action != nullptr) action();
    }
};

// Writes the hot-key character again in the given colour (on = 1) or the caption colour.
void highlightHotKey(Button& button, int on, int colour);

// Shows the button pressed for a moment and released again, without running its action: the
// OK of a dialog when a choice was made another way (a double click, Enter in a field).
void flashButton(Button& button, int milliseconds = 200);

class PushButton : public Button {
  public:
    using Button::Button;
};

// Turns a key into an action; draws nothing.
class KeyButton : public Button {
  public:
    using Button::Button;
    void draw() override {}
};

// Each click or hot key flips the pressed state and runs the action.
class ToggleButton : public Button {
  public:
    using Button::Button;
    int handleMouse() override;
    int handleKey() override;
};

// Fires at the press and, while held, repeatedly after a first delay of 10 ticks.
class RepeatButton : public Button {
  public:
    using Button::Button;
    int handleMouse() override;
    int handleKey() override;
};

// Held-button state shared by every repeat button (only one can be held at a time).
int repeatMouse(Button& button);
int clickKey(Button& button);

// A second text right-aligned with the caption's last character.
class TwoTextButton : public Button {
  public:
    TwoTextButton() = default;
    TwoTextButton(int left, int top, int right, int bottom, const char* caption, int face,
                  int textCol, int bevelWidth, ButtonAction buttonAction, int key,
                  int underlineIndex, int keyKind, int pressedFaceColour, int pressedTextColour,
                  const char* secondText, int secondColour);
    TwoTextButton(const ButtonSpec& spec, const char* secondText, int secondColour);
    void draw() override;

    TextString text2;
    int16_t text2Colour = 0;
};
