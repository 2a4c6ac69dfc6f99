// Every control of the main screen: the mode box and the pull-down boxes, the tool bars of the
// three modes, the left panel, the function-key bars and the measure scroll bar. Created once
// at start-up (createControls) and freed at shut-down.
#pragma once

#include <cstdint>

#include "ui/button.h"
#include "ui/button_grid.h"
#include "ui/button_sprite.h"
#include "ui/entry_field.h"
#include "ui/menu_button.h"

struct MainControls {
    // Titles of the pull-downs.
    MenuButton menuTitle, chordTitle, measureTitle, noteTitle, restTitle;
    PushButton restNoteSwitch;

    ToggleButton modeItems[4];
    Button* modeCells[4];
    ButtonGrid* modeBox = nullptr;

    // Editor tool row.
    PushButton windowButton;
    PushButton editorPlayButton;
    SpriteButton cutIcon, copyIcon, pasteIcon;
    PushButton chordItems[2];
    Button* chordCells[2];
    ButtonGrid* chordBox = nullptr;
    PushButton measureItems[5];
    Button* measureCells[5];
    ButtonGrid* measureBox = nullptr;

    SpriteButton noteItems[10];
    Button* noteCells[10];
    ButtonGrid* noteBar = nullptr;
    SpriteButton restItems[8];
    Button* restCells[8];
    ButtonGrid* restBar = nullptr;
    bool restsEntered = false;   // the rest tool bar is shown instead of the note tool bar
    int16_t chosenNoteItem = 2;  // the highlighted note item (the quarter at start)

    TwoTextButton playerItems[3];
    Button* playerCells[3];
    ButtonGrid* playerBar = nullptr;

    SpriteButton tutorChordButton;
    RepeatButton tutorStepButton;
    PushButton tutorHomeButton, tutorAutoButton;
    TwoTextButton tutorPlayButton;
    Button* tutorCells[5];
    ButtonGrid* tutorBar = nullptr;

    // Left panel.
    PushButton hotKeyButton;
    SpriteButton viewLeft, viewRight;
    SpriteButton trebleClefButton, bassClefButton;
    PushButton sightReadButton;
    SpinField* mesField = nullptr;

    TwoTextButton functionKeys[8];
    TwoTextButton ctrlFunctionKeys[3];

    KeyButton spaceKeyControl;
};

// Null before createControls and after freeControls.
extern MainControls* controls;

// The tutor's measure count ("Mes").
extern int16_t tutorMeasureCount;

void createControls();
void freeControls();
// The space key control, made last at start-up.
void createSpaceKeyControl();

// The mode box shows the cell of currentMode pressed and the others released.
void selectModeCell(int16_t mode);
// Shows (on) or removes the hot-letter marks of the mode box and, in Editor mode, of the
// pull-down titles and the "Rest"/"Note" switch.
void markHotLetters(bool on);
// Writes the tutor's measure count into the "Mes" field.
void showTutorMeasureCount();
