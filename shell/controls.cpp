/*
 * Builds the main screen's controls, keeps a few of them in step with the program's state, and
 * frees them. createControls allocates one MainControls and fills it part by part; buttons and
 * titles are stored inside it, while the grids and the measure field are separate allocations that
 * it points to. Grids reach their cells through pointer arrays in the same object, so it must stay
 * at one address while they exist. The remaining functions work through the global pointer and
 * return at once when it is null.
 */
#include "shell/controls.h"

#include <cstdio>
#include <new>

#include "core/far_list.h"
#include "shell/actions.h"
#include "shell/help_links.h"
#include "shell/modes.h"
#include "shell/settings_dialogs.h"
#include "shell/sight_read.h"
#include "ui/input.h"
#include "ui/sprite.h"
#include "views/screen_layout.h"

// Null before createControls and again after freeControls. Actions in shell/actions.cpp use it
// without a check, so they may run only in between.
MainControls* controls = nullptr;
// Starts at 1, the same value that the "Mes" field is created with; showTutorMeasureCount copies
// later values into the field.
int16_t tutorMeasureCount = 1;

namespace {

const char kIcons[] = "iconctrl.spr";

Sprite icon(int number) {
    Sprite sprite;
    loadSprite(sprite, kIcons, number, true);
    return sprite;
}

// A cell of a tool bar, in the ordinary button look; its grid places it.
SpriteButton spriteCell(int number, ButtonAction action) {
    return SpriteButton({.action = action}, icon(number));
}

// Sits below the note bar, which starts at row 118 and takes 16 rows of title and 5 * 24 of cells,
// ending near row 254. The text and key passed here are only the starting ones; toggleRestNote
// exchanges them.
PushButton titleSwitch(const char* text, int scan) {
    return PushButton({.bounds = {581, 261, 637, 275},
                       .caption = text,
                       .face = colour::kCyan,
                       .action = shellActions::toggleRestNote,
                       .key = scan,
                       .keyKind = kKeyExtended,
                       .underline = 0,
                       .pressedFace = colour::kLightCyan,
                       .pressedText = colour::kBlack});
}

// Makes the title of a drop-down grid. The title is needed to build the grid and the grid is
// needed for the title's menu field, so callers create the title, then the grid, then set menu.
// mark is the zero-based index of the underlined letter, or -1 for none, as for "Menu" with its
// Alt-F10 key.
MenuButton menuTitle(const char* text, int scan, int mark) {
    return MenuButton({.caption = text,
                       .face = colour::kCyan,
                       .key = scan,
                       .keyKind = kKeyExtended,
                       .underline = mark,
                       .pressedFace = colour::kLightCyan,
                       .pressedText = colour::kBlack});
}

// A grid without margins whose title takes titleHeight rows.
ButtonGrid* grid(const GridSpec& spec, int titleHeight) {
    // Titled grids need their cells' keys switched off because letters repeat across the screen:
    // 'P' is Player in the mode box and also Play in the editor row, and 'E' is both Editor and
    // End. Untitled grids, the Player's and the Tutor's bars, keep their cells' keys enabled.
    // spec.cells must hold rows * cols valid pointers before this call.
    ButtonGrid* g = new (std::nothrow) ButtonGrid(spec);
    requireMemory(g);
    g->setMargins(0, 0);
    g->setTitleHeight(titleHeight);
    // A titled grid's cells answer their keys only while it runs.
    if (spec.title != nullptr)
        for (int i = 0; i < spec.rows * spec.cols; ++i) spec.cells[i]->keyEnabled = 0;
    return g;
}

// The order of the four cells matters: selectModeCell compares a cell's index with the mode
// number, so a reordered list would light the wrong mode.
void createModeBox(MainControls& c) {
    c.menuTitle = menuTitle("Menu", kScanAltF10, -1);
    static const char* const texts[4] = {"Editor", "Player", "Tutor", "Quit"};
    static const char keys[4] = {'E', 'P', 'T', 'Q'};
    static const ButtonAction actions[4] = {shellActions::modeEditor, shellActions::modePlayer,
                                            shellActions::modeTutor, shellActions::modeQuit};
    for (int i = 0; i < 4; ++i) {
        c.modeItems[i] = ToggleButton(
            {.caption = texts[i], .action = actions[i], .key = keys[i], .underline = 0});
        c.modeCells[i] = &c.modeItems[i];
    }
    // Editor starts out pressed; from then on selectModeCell moves the mark.
    c.modeItems[0].pressed = 1;
    // Title and cells take 17 + 4 * 21 = 101 rows, so the box ends near row 110, above the tool
    // bars that start at row 118.
    c.modeBox = grid({.left = 579,
                      .top = 9,
                      .title = &c.menuTitle,
                      .cells = c.modeCells,
                      .rows = 4,
                      .cellHeight = 21,
                      .cellWidth = 57},
                     17);
    c.menuTitle.menu = c.modeBox;
}

// Fills the strip between the score and the function keys from left to right. The chord box starts
// at 202 and is 2 * 50 wide, ending near 302; the measure box runs from 314 to about 564, short of
// the right-hand column at 579. A wider cell or another column has to fit into these gaps.
void createEditorRow(MainControls& c) {
    c.windowButton = PushButton({.bounds = {7, 248, 57, 268},
                                 .caption = "Window",
                                 .action = shellActions::windowButton,
                                 .key = kKeyEnter});
    c.editorPlayButton = PushButton({.bounds = {58, 248, 108, 268},
                                     .caption = "Play \x10",
                                     .action = shellActions::editorPlay,
                                     .key = 'P',
                                     .underline = 0});
    c.cutIcon =
        SpriteButton({.bounds = {116, 245, 141, 270}, .action = shellActions::cutColumn}, icon(22));
    c.copyIcon = SpriteButton({.bounds = {142, 245, 167, 270}, .action = shellActions::copyColumn},
                              icon(23));
    c.pasteIcon = SpriteButton(
        {.bounds = {168, 245, 193, 270}, .action = shellActions::pasteColumn}, icon(24));

    c.chordTitle = menuTitle("Chord", kScanAltC, 0);
    c.chordItems[0] = PushButton(
        {.caption = "Label", .action = shellActions::pending, .key = 'L', .underline = 0});
    c.chordItems[1] = PushButton(
        {.caption = "Create", .action = shellActions::pending, .key = 'C', .underline = 0});
    for (int i = 0; i < 2; ++i) c.chordCells[i] = &c.chordItems[i];
    c.chordBox = grid({.left = 202,
                       .top = 241,
                       .title = &c.chordTitle,
                       .cells = c.chordCells,
                       .cols = 2,
                       .cellHeight = 15,
                       .cellWidth = 50},
                      14);
    c.chordTitle.menu = c.chordBox;

    c.measureTitle = menuTitle("Measure", kScanAltM, 0);
    static const char* const texts[5] = {"Key", "Time", "End", "Lyric", "Edit"};
    static const char keys[5] = {'K', 'T', 'E', 'L', 'I'};
    static const int marks[5] = {0, 0, 0, 0, 2};
    // The three tables are read in parallel. "Edit" answers 'I' because 'E' already belongs to
    // "End", and its mark 2 underlines that third letter.
    for (int i = 0; i < 5; ++i) {
        c.measureItems[i] = PushButton({.caption = texts[i],
                                        .action = shellActions::pending,
                                        .key = keys[i],
                                        .underline = marks[i]});
        c.measureCells[i] = &c.measureItems[i];
    }
    c.measureBox = grid({.left = 314,
                         .top = 241,
                         .title = &c.measureTitle,
                         .cells = c.measureCells,
                         .cols = 5,
                         .cellHeight = 15,
                         .cellWidth = 50},
                        14);
    c.measureTitle.menu = c.measureBox;
}

// Builds two bars at the same corner, 579 by 118, so they are alternatives for one place on the
// screen; restsEntered tells which is in use.
void createNoteAndRestBars(MainControls& c) {
    // Row by row, left then right: the icon and the duration it chooses.
    static const int noteIcons[10] = {1, 6, 2, 7, 3, 8, 4, 9, 0, 10};
    // A cell's index ties its icon to the duration table in chooseNoteItem, so both tables must
    // keep the same order. Index 2, for example, has icon 2 and stands for the quarter note.
    for (int i = 0; i < 10; ++i) {
        c.noteItems[i] = spriteCell(noteIcons[i], shellActions::chooseNoteItem);
        c.noteCells[i] = &c.noteItems[i];
    }
    c.noteTitle = menuTitle("Note", kScanAltN, 0);
    c.noteBar = grid({.left = 579,
                      .top = 118,
                      .title = &c.noteTitle,
                      .cells = c.noteCells,
                      .rows = 5,
                      .cols = 2,
                      .cellHeight = 24,
                      .cellWidth = 28},
                     16);
    c.noteBar->keyNavigation = 1;
    // The cursor starts on row 1, column 0, which is cell 1 * 2 + 0 = 2. It has to agree with
    // chosenNoteItem below, since chooseNoteItem falls back on the cursor when no cell is pressed.
    c.noteBar->curRow = 1;
    c.noteBar->curCol = 0;
    c.noteTitle.menu = c.noteBar;

    static const int restIcons[8] = {11, 14, 12, 15, 13, 16, 25, 26};
    for (int i = 0; i < 8; ++i) {
        c.restItems[i] = spriteCell(restIcons[i], shellActions::chooseRestItem);
        c.restCells[i] = &c.restItems[i];
    }
    c.restTitle = menuTitle("Rest", kScanAltR, 0);
    c.restBar = grid({.left = 579,
                      .top = 118,
                      .title = &c.restTitle,
                      .cells = c.restCells,
                      .rows = 4,
                      .cols = 2,
                      .cellHeight = 24,
                      .cellWidth = 28},
                     16);
    c.restBar->keyNavigation = 1;
    c.restTitle.menu = c.restBar;

    // At the start the note title has Alt-N and the switch Alt-R. After a toggle the switch takes
    // Alt-N, leaving Alt-R to the rest title, so each key leads to the same bar in either state.
    c.restNoteSwitch = titleSwitch("Rest", kScanAltR);
    c.chosenNoteItem = 2;
    // Must follow the loop that fills noteItems, because assigning the cells would replace the
    // highlight colours. It also reads the global controls pointer, which createControls has set
    // by this time.
    shellActions::highlightNoteItem(2, true);
}

// PLAY must stay at index 0: spacePlay picks playerItems[0] when the space bar is pressed in
// Player mode.
void createPlayerBar(MainControls& c) {
    c.playerItems[0] = TwoTextButton(
        {.caption = "PLAY ", .action = shellActions::playerPlay, .key = 'P', .underline = 0},
        "\x10", colour::kLightGreen);
    c.playerItems[1] = TwoTextButton(
        {.caption = "REW  ", .action = shellActions::rewind, .key = 'W', .underline = 2},
        "\x11\x11", colour::kLightGreen);
    // Playback stops on any key or click; outside playback STOP has nothing to do.
    c.playerItems[2] =
        TwoTextButton({.caption = "STOP ", .key = 'S', .underline = 0}, "\x0A", colour::kDarkGrey);
    for (int i = 0; i < 3; ++i) c.playerCells[i] = &c.playerItems[i];
    // Without a title the grid leaves the cells' keys enabled, so P, W and S need no menu to be
    // opened first.
    c.playerBar = grid({.left = 579,
                        .top = 118,
                        .cells = c.playerCells,
                        .rows = 3,
                        .cellHeight = 30,
                        .cellWidth = 57},
                       0);
}

// The cells are of four different button types, so they are separate members and their pointers
// are entered by hand. The order of tutorCells is the order from top to bottom; spacePlay finds
// the Play button by its member name and does not depend on that order.
void createTutorBar(MainControls& c) {
    c.tutorChordButton =
        SpriteButton({.action = shellActions::tutorChord, .key = kKeyEnter}, icon(21));
    c.tutorStepButton = RepeatButton({.caption = "-\x10",
                                      .action = shellActions::tutorStep,
                                      .key = kScanRight,
                                      .keyKind = kKeyExtended});
    c.tutorHomeButton = PushButton({.caption = "Home",
                                    .action = shellActions::tutorHome,
                                    .key = kScanHome,
                                    .keyKind = kKeyExtended});
    c.tutorAutoButton = PushButton(
        {.caption = "Auto", .action = shellActions::tutorAuto, .key = 'A', .underline = 0});
    c.tutorPlayButton = TwoTextButton(
        {.caption = "Play ", .action = shellActions::tutorPlay, .key = 'P', .underline = 0}, "\x10",
        colour::kLightGreen);
    c.tutorCells[0] = &c.tutorChordButton;
    c.tutorCells[1] = &c.tutorStepButton;
    c.tutorCells[2] = &c.tutorHomeButton;
    c.tutorCells[3] = &c.tutorAutoButton;
    c.tutorCells[4] = &c.tutorPlayButton;
    c.tutorBar = grid({.left = 579,
                       .top = 118,
                       .cells = c.tutorCells,
                       .rows = 5,
                       .cellHeight = 22,
                       .cellWidth = 57},
                      0);
}

// The hot-key button covers columns 2 to 103 of the top row, exactly the space of the two view
// arrows (2 to 52 and 53 to 103), so it and the arrows cannot be shown together.
void createLeftPanel(MainControls& c) {
    c.hotKeyButton = PushButton({.bounds = {2, 8, 103, 28},
                                 .caption = "(?)Hot-Key",
                                 .action = shellActions::hotKeys,
                                 .key = '?'});
    c.viewLeft = SpriteButton(
        {.bounds = {2, 8, 52, 28}, .action = shellActions::previousKeyboardView, .key = 'L'},
        icon(19));
    c.viewRight = SpriteButton(
        {.bounds = {53, 8, 103, 28}, .action = shellActions::nextKeyboardView, .key = 'R'},
        icon(20));
    // The clefs keep black ink while pressed.
    c.trebleClefButton = SpriteButton({.bounds = {8, 44, 35, 100},
                                       .action = shellActions::switchClef,
                                       .key = kKeyTab,
                                       .pressedText = colour::kBlack},
                                      icon(17));
    // Both clef buttons share one action and the Tab key, so the action is not told which of the
    // two was used.
    c.bassClefButton = SpriteButton({.bounds = {8, 140, 35, 196},
                                     .action = shellActions::switchClef,
                                     .key = kKeyTab,
                                     .pressedText = colour::kBlack},
                                    icon(18));
    c.sightReadButton = PushButton({.bounds = {8, 101, 95, 117},
                                    .caption = "Sight-Read",
                                    .action = shellActions::tutorSightRead,
                                    .key = 'S',
                                    .underline = 0});
    // Unlike the buttons around it, the field is allocated separately and freeControls has to
    // delete it. Three characters are enough for the upper limit of 999.
    c.mesField = new (std::nothrow) SpinField({.bounds = {8, 119, 78, 139},
                                               .label = "Mes",
                                               .key = 'M',
                                               .underline = 0,
                                               .value = "1",
                                               .maxLength = 3,
                                               .valueBackground = colour::kWhite,
                                               .valueColour = colour::kBlack},
                                              1, 999);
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
        {"F1     ", "Help", kScanF1, shellActions::documentation},
        {"F2     ", "Save", kScanF2, shellActions::saveSong},
        {"F3     ", "File", kScanF3, shellActions::fileFunctions},
        {"F4      ", "Stats", kScanF4, shellActions::songStatistics},
        {"F5     ", "Song", kScanF5, shellActions::songSettings},
        {"F6       ", "Global", kScanF6, shellActions::globalSettings},
        {"F7     ", "Zoom", kScanF7, shellActions::zoom},
        {"F10     ", "Menu", kScanF10, shellActions::openMenu},
    };
    for (int i = 0; i < 8; ++i) {
        // Eight slots of 80 pixels fill a width of 640: the last one, F10 at index 7, runs from
        // 560 to 639. F8 and F9 have no slot.
        const int x = 80 * i;
        c.functionKeys[i] = TwoTextButton({.bounds = {x, 336, x + 79, 348},
                                           .caption = keys[i].text,
                                           .text = colour::kRed,
                                           .action = keys[i].action,
                                           .key = keys[i].scan,
                                           .keyKind = kKeyExtended},
                                          keys[i].word, colour::kBlack);
    }
    const Key ctrlKeys[3] = {
        {"F1       ", "", kScanCtrlF1, shellActions::pending},
        {"F2       ", "", kScanCtrlF2, shellActions::pending},
        {"F3    ", "RAM", kScanCtrlF3, shellActions::availableMemory},
    };
    // These take the same places as the first three plain keys, at x = 0, 80 and 160, so the two
    // rows replace each other on the screen. The captions omit Ctrl; the scan codes make the
    // difference.
    for (int i = 0; i < 3; ++i) {
        const int x = 80 * i;
        c.ctrlFunctionKeys[i] = TwoTextButton({.bounds = {x, 336, x + 79, 348},
                                               .caption = ctrlKeys[i].text,
                                               .text = colour::kRed,
                                               .action = ctrlKeys[i].action,
                                               .key = ctrlKeys[i].scan,
                                               .keyKind = kKeyExtended},
                                              ctrlKeys[i].word, colour::kBlack);
    }
}

}  // namespace

// The global pointer has to be set before the parts are built, because highlightNoteItem works
// through it. A second call without freeControls in between would lose the first set of controls.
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

// Needs createControls to have run, otherwise it does nothing. The control has no caption and no
// bevel and is black in both states, so it serves as a key handler for the space bar, not as a
// visible button.
void createSpaceKeyControl() {
    if (controls == nullptr) return;
    controls->spaceKeyControl = KeyButton({.face = colour::kBlack,
                                           .bevel = 0,
                                           .action = shellActions::spacePlay,
                                           .key = kKeySpace,
                                           .pressedFace = colour::kBlack,
                                           .pressedText = colour::kBlack});
}

// The grids and the field go first, because their only pointers are kept in MainControls; their
// cells and titles are members of it and go with it. Clearing the global pointer turns a second
// call into a no-op.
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

// Redraws only the cells whose state changes: going from mode 0 to mode 2 redraws cells 0 and 2
// and leaves 1 and 3 alone. A mode outside 0 to 3 releases all four.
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
    for (ToggleButton& item : c.modeItems)
        highlightHotKey(item, on ? 1 : 0, on ? colour::kWhite : colour::kBlack);
    // The titles below belong to the Editor's screen, so in other modes only the mode letters are
    // marked.
    if (currentMode != kModeEditor) return;
    highlightHotKey(c.chordTitle, on ? 1 : 0, on ? colour::kLightCyan : colour::kBlack);
    highlightHotKey(c.measureTitle, on ? 1 : 0, on ? colour::kLightCyan : colour::kBlack);
    // The two bars share one place, so only the title of the bar in use may be touched; drawing
    // the other would put it over the visible one.
    highlightHotKey(c.restsEntered ? c.restTitle : c.noteTitle, on ? 1 : 0,
                    on ? colour::kLightCyan : colour::kBlack);
    highlightHotKey(c.restNoteSwitch, on ? 1 : 0, on ? colour::kLightCyan : colour::kBlack);
}

void showTutorMeasureCount() {
    if (controls == nullptr) return;
    // Large enough for any 16-bit value: "-32768" needs six characters and the terminator.
    char text[8];
    std::snprintf(text, sizeof text, "%d", tutorMeasureCount);
    controls->mesField->value = text;
}
