// Entry fields: a label and a sunken box showing a value. A click or the label's hot key
// starts the kind's editor: free text (TextField), a number with spin buttons and a range
// (SpinField), or one of fixed texts (ChoiceField).
#pragma once

#include <cstdint>

#include "ui/button.h"
#include "ui/entry_field_editor.h"

// An entry field described by name; what is left out takes the program's usual look (a light
// grey label in black, white while its editor runs, white value text on black):
//
//   TextField name({.bounds = {166, 95, 466, 120}, .label = "Name ", .key = 'N',
//                   .underline = 0, .maxLength = 27});
//
// The fields keep the order in which designated initialisers must name them.
struct FieldSpec {
    Bounds bounds{};
    const char* label = "";
    int labelFace = colour::kLightGrey;
    int labelText = colour::kBlack;
    int key = 0;                  // hot key of the label
    int keyKind = kKeyCharacter;  // a KeyKind
    int underline = -1;           // index of the marked letter of the label, -1 for none
    int labelPressedText = colour::kWhite;
    const char* value = "";
    int maxLength = 0;
    int valueBackground = colour::kBlack;
    int valueColour = colour::kWhite;
};

class TextField : public Button {
  public:
    TextField(int left, int top, int right, int bottom, const char* label, int labelFace,
              int labelText, int key, int underlineIndex, int keyKind, int labelPressedText,
              const char* initialValue, int maxLen, int valueBack, int valueCol);
    explicit TextField(const FieldSpec& spec);

    void setRect(int left, int top, int right, int bottom) override;
    void draw() override;
    int handleMouse() override;
    int handleKey() override;
    // Runs the kind's editor; 0 accepted, 1 cancelled, 2 and 3 the exit keys.
    virtual int16_t edit();
    // Nonzero inside the value area.
    virtual int inEditArea(int x, int y) const;

    void setHint(int x, int y, const char* hintText, int colour, int background);
    void setInsets(int ix, int iy);
    // Writes the value into its area.
    void drawValue();
    // The same after a change, blanking what a longer old value left behind.
    void drawValueOver(int oldLength);

    TextString value;
    int16_t maxLength;
    int16_t valueBackground;
    int16_t valueColour;
    int16_t valueX = 0, valueY = 0;
    int16_t insetX = 10, insetY = 5;
    TextString hint;
    int16_t hintX = 0, hintY = 0;
    int16_t hintColour = 0, hintBackground = 0;
    // A hint is written only where its dialog placed it: unplaced, it would land on the top line.
    bool hintPlaced = false;
    int16_t clickValue = 13;
    int16_t exitKey2 = 0, exitKey3 = 0;
    int16_t lastResult = 0;

  protected:
    int labelWidth() const { return captionWidth(text.text()); }
    void placeValue();
    void drawLabel();
    void showHint();
    void eraseHint();
    // The editor run of a click or the hot key: label pressed, edit, field redrawn.
    int runEditor();
    EditKeys editKeys() const { return EditKeys{clickValue, exitKey2, exitKey3}; }
};

class SpinField : public TextField {
  public:
    SpinField(int left, int top, int right, int bottom, const char* label, int labelFace,
              int labelText, int key, int underlineIndex, int keyKind, int labelPressedText,
              const char* initialValue, int maxLen, int valueBack, int valueCol, int low, int high,
              int negativeAllowed);
    // A number from low to high (negative numbers only with allowNegative).
    SpinField(const FieldSpec& spec, int low, int high, bool negativeAllowed = false);

    void setRect(int left, int top, int right, int bottom) override;
    void draw() override;
    int handleMouse() override;
    int16_t edit() override;

    int32_t number() const;
    void setNumber(int32_t n);

    int16_t minimum, maximum, allowNegative;
    RepeatButton plus, minus;

  private:
    int spinRight() const;
    void placeSpinButtons();
};

class ChoiceField : public TextField {
  public:
    ChoiceField(int left, int top, int right, int bottom, const char* label, int labelFace,
                int labelText, int key, int underlineIndex, int keyKind, int labelPressedText,
                int maxLen, int valueBack, int valueCol, const char* const* choiceTexts, int count,
                int initialChoice);
    // The spec's value is not used: the field shows choiceTexts[initialChoice].
    ChoiceField(const FieldSpec& spec, const char* const* choiceTexts, int count,
                int initialChoice);

    int16_t edit() override;
    void setChoice(int index);

    const char* const* choices;
    int16_t choiceCount;
    int16_t choice;
};
