#include "shell/controls.h"

#include <cstdio>
#include <new>

#include "core/far_list.h"
#include "shell/actions.h"
#include "shell/modes.h"
#include "core/far_list.h"
#include "ui/input.h"
#include "ui/sprite.h"
#include "views/screen_layout.h"

MainControls* controls = nullptr;
int16_t tutorMeasureCount = 1;

namespace {

const char kIcons[] = "iconctrl.spr";

Sprite icon(int number) {
    Sprite sprite;
    loadSprite(sprite, kIcons, number, true);
    return sprite;
}

// A cell of a tool bar: face 7, ink 0, pressed in the same colours the toolkit shows.
SpriteButton spriteCell(int number, ButtonAction action) {
    return SpriteButton(0, 0, 0, 0, "", 7, 0, 1, action, 0, -1, 1, 7, 15, icon(number));
}

PushButton titleSwitch(const char* text, int scan) {
    return PushButton(581, 261, 637, 275, text, 3, 0, 1, shellActions::toggleRestNote, scan, 0, 2,
                      11, 0);
}

MenuButton menuTitle(const char* text, int scan, int mark) {
    return MenuButton(0, 0, 0, 0, text, 3, 0, 1, nullptr, scan, mark, 2, 11, 0);
}

ButtonGrid* grid(int left, int top, Region* title, Button** cells, int rows, int cols, int cellH,
                 int cellW, int face, int cursor, int titleHeight) {
    ButtonGrid* g = new (std::nothrow)
        ButtonGrid(left, top, title, cells, rows, cols, cellH, cellW, face, cursor);
    requireMemory(g);
    g->setMargins(0, 0);
    g->setTitleHeight(titleHeight);
    // A titled grid's cells answer their keys only while it runs.
    if (title != nullptr)
        for (int i = 0; i < rows * cols; ++i) cells[i]->keyEnabled = 0;
    return g;
}

void createModeBox(MainControls& c) {
    c.menuTitle = menuTitle("Menu", kScanAltF10, -1);
    static const char* const texts[4] = {"Editor", "Player", "Tutor", "Quit"};
    static const char keys[4] = {'E', 'P', 'T', 'Q'};
    static const ButtonAction actions[4] = {shellActions::modeEditor, shellActions::modePlayer,
                                            shellActions::modeTutor, shellActions::modeQuit};
    for (int i = 0; i < 4; ++i) {
        c.modeItems[i] =
            ToggleButton(0, 0, 0, 0, texts[i], 7, 0, 1, actions[i], keys[i], 0, 1, 7, 15);
        c.modeCells[i] = &c.modeItems[i];
    }
    c.modeItems[0].pressed = 1;
    c.modeBox = grid(579, 9, &c.menuTitle, c.modeCells, 4, 1, 21, 57, 7, 11, 17);
    c.menuTitle.menu = c.modeBox;
}

void createEditorRow(MainControls& c) {
    c.windowButton =
        PushButton(7, 248, 57, 268, "Window", 7, 0, 1, shellActions::pending, 13, -1, 1, 7, 15);
    c.editorPlayButton = PushButton(58, 248, 108, 268, "Play \x10", 7, 0, 1,
                                    shellActions::editorPlay, 'P', 0, 1, 7, 15);
    c.cutIcon = SpriteButton(116, 245, 141, 270, "", 7, 0, 1, shellActions::pending, 0, -1, 1, 7,
                             15, icon(22));
    c.copyIcon = SpriteButton(142, 245, 167, 270, "", 7, 0, 1, shellActions::pending, 0, -1, 1, 7,
                              15, icon(23));
    c.pasteIcon = SpriteButton(168, 245, 193, 270, "", 7, 0, 1, shellActions::pending, 0, -1, 1, 7,
                               15, icon(24));

    c.chordTitle = menuTitle("Chord", kScanAltC, 0);
    c.chordItems[0] =
        PushButton(0, 0, 0, 0, "Label", 7, 0, 1, shellActions::pending, 'L', 0, 1, 7, 15);
    c.chordItems[1] =
        PushButton(0, 0, 0, 0, "Create", 7, 0, 1, shellActions::pending, 'C', 0, 1, 7, 15);
    for (int i = 0; i < 2; ++i) c.chordCells[i] = &c.chordItems[i];
    c.chordBox = grid(202, 241, &c.chordTitle, c.chordCells, 1, 2, 15, 50, 7, 11, 14);
    c.chordTitle.menu = c.chordBox;

    c.measureTitle = menuTitle("Measure", kScanAltM, 0);
    static const char* const texts[5] = {"Key", "Time", "End", "Lyric", "Edit"};
    static const char keys[5] = {'K', 'T', 'E', 'L', 'I'};
    static const int marks[5] = {0, 0, 0, 0, 2};
    for (int i = 0; i < 5; ++i) {
        c.measureItems[i] = PushButton(0, 0, 0, 0, texts[i], 7, 0, 1, shellActions::pending,
                                       keys[i], marks[i], 1, 7, 15);
        c.measureCells[i] = &c.measureItems[i];
    }
    c.measureBox = grid(314, 241, &c.measureTitle, c.measureCells, 1, 5, 15, 50, 7, 11, 14);
    c.measureTitle.menu = c.measureBox;
}

void createNoteAndRestBars(MainControls& c) {
    // Row by row, left then right: the icon and the duration it chooses.
    static const int noteIcons[10] = {1, 6, 2, 7, 3, 8, 4, 9, 0, 10};
    for (int i = 0; i < 10; ++i) {
        c.noteItems[i] = spriteCell(noteIcons[i], shellActions::chooseNoteItem);
        c.noteCells[i] = &c.noteItems[i];
    }
    c.noteTitle = menuTitle("Note", kScanAltN, 0);
    c.noteBar = grid(579, 118, &c.noteTitle, c.noteCells, 5, 2, 24, 28, 7, 11, 16);
    c.noteBar->keyNavigation = 1;
    c.noteBar->curRow = 1;
    c.noteBar->curCol = 0;
    c.noteTitle.menu = c.noteBar;

    static const int restIcons[8] = {11, 14, 12, 15, 13, 16, 25, 26};
    for (int i = 0; i < 8; ++i) {
        c.restItems[i] = spriteCell(restIcons[i], shellActions::pending);
        c.restCells[i] = &c.restItems[i];
    }
    c.restTitle = menuTitle("Rest", kScanAltR, 0);
    c.restBar = grid(579, 118, &c.restTitle, c.restCells, 4, 2, 24, 28, 7, 11, 16);
    c.restBar->keyNavigation = 1;
    c.restTitle.menu = c.restBar;

    c.restNoteSwitch = titleSwitch("Rest", kScanAltR);
    c.chosenNoteItem = 2;
    shellActions::highlightNoteItem(2, true);
}

void createPlayerBar(MainControls& c) {
    c.playerItems[0] = TwoTextButton(0, 0, 0, 0, "PLAY ", 7, 0, 1, shellActions::playerPlay, 'P', 0,
                                     1, 7, 15, "\x10", 10);
    c.playerItems[1] = TwoTextButton(0, 0, 0, 0, "REW  ", 7, 0, 1, shellActions::rewind, 'W', 2, 1,
                                     7, 15, "\x11\x11", 10);
    // Playback stops on any key or click; outside playback STOP has nothing to do.
    c.playerItems[2] =
        TwoTextButton(0, 0, 0, 0, "STOP ", 7, 0, 1, nullptr, 'S', 0, 1, 7, 15, "\x0A", 8);
    for (int i = 0; i < 3; ++i) c.playerCells[i] = &c.playerItems[i];
    c.playerBar = grid(579, 118, nullptr, c.playerCells, 3, 1, 30, 57, 7, 11, 0);
}

void createTutorBar(MainControls& c) {
    c.tutorChordButton =
        SpriteButton(0, 0, 0, 0, "", 7, 0, 1, shellActions::tutorChord, 13, -1, 1, 7, 15, icon(21));
    c.tutorStepButton = RepeatButton(0, 0, 0, 0, "-\x10", 7, 0, 1, shellActions::tutorStep,
                                     kScanRight, -1, 2, 7, 15);
    c.tutorHomeButton =
        PushButton(0, 0, 0, 0, "Home", 7, 0, 1, shellActions::tutorHome, kScanHome, -1, 2, 7, 15);
    c.tutorAutoButton =
        PushButton(0, 0, 0, 0, "Auto", 7, 0, 1, shellActions::tutorAuto, 'A', 0, 1, 7, 15);
    c.tutorPlayButton = TwoTextButton(0, 0, 0, 0, "Play ", 7, 0, 1, shellActions::tutorPlay, 'P', 0,
                                      1, 7, 15, "\x10", 10);
    c.tutorCells[0] = &c.tutorChordButton;
    c.tutorCells[1] = &c.tutorStepButton;
    c.tutorCells[2] = &c.tutorHomeButton;
    c.tutorCells[3] = &c.tutorAutoButton;
    c.tutorCells[4] = &c.tutorPlayButton;
    c.tutorBar = grid(579, 118, nullptr, c.tutorCells, 5, 1, 22, 57, 7, 11, 0);
}

void createLeftPanel(MainControls& c) {
    c.hotKeyButton =
        PushButton(2, 8, 103, 28, "(?)Hot-Key", 7, 0, 1, shellActions::pending, '?', -1, 1, 7, 15);
    c.viewLeft = SpriteButton(2, 8, 52, 28, "", 7, 0, 1, shellActions::previousKeyboardView, 'L',
                              -1, 1, 7, 15, icon(19));
    c.viewRight = SpriteButton(53, 8, 103, 28, "", 7, 0, 1, shellActions::nextKeyboardView, 'R', -1,
                               1, 7, 15, icon(20));
    c.trebleClefButton = SpriteButton(8, 44, 35, 100, "", 7, 0, 1, shellActions::switchClef, 9, -1,
                                      1, 7, 0, icon(17));
    c.bassClefButton = SpriteButton(8, 140, 35, 196, "", 7, 0, 1, shellActions::switchClef, 9, -1,
                                    1, 7, 0, icon(18));
    c.sightReadButton =
        PushButton(8, 101, 95, 117, "Sight-Read", 7, 0, 1, shellActions::pending, 'S', 0, 1, 7, 15);
    c.mesField = new (std::nothrow)
        SpinField(8, 119, 78, 139, "Mes", 7, 0, 'M', 0, 1, 15, "1", 3, 15, 0, 1, 999, 0);
    requireMemory(c.mesField);
}

void createFunctionKeys(MainControls& c) {
    struct Key {
        const char* text;
        const char* word;
        int scan;
        ButtonAction action;
    };
    const Key keys[8] = {
        {"F1     ", "Help", kScanF1, shellActions::pending},
        {"F2     ", "Save", kScanF2, shellActions::saveSong},
        {"F3     ", "File", kScanF3, shellActions::fileFunctions},
        {"F4      ", "Stats", kScanF4, shellActions::pending},
        {"F5     ", "Song", kScanF5, shellActions::pending},
        {"F6       ", "Global", kScanF6, shellActions::pending},
        {"F7     ", "Zoom", kScanF7, shellActions::zoom},
        {"F10     ", "Menu", kScanF10, shellActions::openMenu},
    };
    for (int i = 0; i < 8; ++i) {
        const int x = 80 * i;
        c.functionKeys[i] =
            TwoTextButton(x, 336, x + 79, 348, keys[i].text, 7, 4, 1, keys[i].action, keys[i].scan,
                          -1, 2, 7, 15, keys[i].word, 0);
    }
    const Key ctrlKeys[3] = {
        {"F1       ", "", kScanCtrlF1, shellActions::pending},
        {"F2       ", "", kScanCtrlF2, shellActions::pending},
        {"F3    ", "RAM", kScanCtrlF3, shellActions::pending},
    };
    for (int i = 0; i < 3; ++i) {
        const int x = 80 * i;
        c.ctrlFunctionKeys[i] =
            TwoTextButton(x, 336, x + 79, 348, ctrlKeys[i].text, 7, 4, 1, ctrlKeys[i].action,
                          ctrlKeys[i].scan, -1, 2, 7, 15, ctrlKeys[i].word, 0);
    }
}

}  // namespace

void createControls() {
    controls = new (std::nothrow) MainControls;
    requireMemory(controls);
    MainControls& c = *controls;
    shellActions::createMeasureScrollBar();
    createModeBox(c);
    createEditorRow(c);
    createNoteAndRestBars(c);
    createPlayerBar(c);
    createTutorBar(c);
    createLeftPanel(c);
    createFunctionKeys(c);
}

void createSpaceKeyControl() {
    if (controls == nullptr) return;
    controls->spaceKeyControl =
        KeyButton(0, 0, 0, 0, "", 0, 0, 0, shellActions::spacePlay, ' ', -1, 1, 0, 0);
}

void freeControls() {
    if (controls == nullptr) return;
    shellActions::freeMeasureScrollBar();
    delete controls->modeBox;
    delete controls->chordBox;
    delete controls->measureBox;
    delete controls->noteBar;
    delete controls->restBar;
    delete controls->playerBar;
    delete controls->tutorBar;
    delete controls->mesField;
    delete controls;
    controls = nullptr;
}

void selectModeCell(int16_t mode) {
    if (controls == nullptr) return;
    for (int i = 0; i < 4; ++i) {
        ToggleButton& item = controls->modeItems[i];
        const int16_t wanted = i == mode ? 1 : 0;
        if (item.pressed != wanted) {
            item.pressed = wanted;
            item.draw();
        }
    }
}

void markHotLetters(bool on) {
    if (controls == nullptr) return;
    MainControls& c = *controls;
    for (ToggleButton& item : c.modeItems) highlightHotKey(item, on ? 1 : 0, on ? 15 : 0);
    if (currentMode != kModeEditor) return;
    highlightHotKey(c.chordTitle, on ? 1 : 0, on ? 11 : 0);
    highlightHotKey(c.measureTitle, on ? 1 : 0, on ? 11 : 0);
    highlightHotKey(c.restsEntered ? c.restTitle : c.noteTitle, on ? 1 : 0, on ? 11 : 0);
    highlightHotKey(c.restNoteSwitch, on ? 1 : 0, on ? 11 : 0);
}

void showTutorMeasureCount() {
    if (controls == nullptr) return;
    char text[8];
    std::snprintf(text, sizeof text, "%d", tutorMeasureCount);
    controls->mesField->value = text;
}
