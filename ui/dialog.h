// The window frame of the larger dialogs, the frame and layout shared by the modal boxes, the
// OK / Cancel / Help prototype buttons that dialogs copy, the help context, and the hooks
// through which closed dialogs have the main screen repainted.
#pragma once

#include <cstdint>

#include "ui/button.h"

// Prototype buttons, filled by buildDialogButtons at start-up; dialogFrame places them.
extern PushButton okButton;
extern PushButton cancelButton;
extern PushButton helpButton;
void buildDialogButtons();

// The help context of the open dialog (0 when none).
extern int16_t helpContext;

// What the main screen and the help viewer fill in. Until then the repaint hooks do nothing
// and showHelp hands the saved screen back unchanged.
struct DialogHooks {
    // Repaints the main screen under a closed dialog.
    void (*redrawMainScreen)();
    // Repaints the areas a prompt box covers.
    void (*redrawAfterPrompt)();
    // Repaints the score view.
    void (*redrawScore)();
    // Shows the help topic of helpContext. Gets the screen saved under the calling dialog (a
    // platform::farMalloc block, may be null) and its size; returns the block the dialog keeps
    // from now on (a farMalloc block of the same size, or null when it is lost).
    void* (*showHelp)(void* savedScreen, uint16_t size);
};
extern DialogHooks dialogHooks;

void redrawMainScreen();
void redrawAfterPrompt();

struct BoxLayout {
    int16_t x1, y1, x2, y2;
    int16_t width;
    // Left edges of the buttons; all share buttonTop..buttonBottom and are 60 wide.
    int16_t buttonX[3];
    int16_t buttonTop, buttonBottom;
};

// Geometry of a modal box of lineCount lines (widest line widestChars characters) and
// buttonCount buttons (at most three).
BoxLayout layoutBox(int widestChars, int lineCount, int buttonCount);
// Black outline, raised face panel, a beep, and the lines centred as a block.
void drawBoxFrame(int x1, int y1, int x2, int y2, const char* const* lines, int lineCount,
                  int textColour, int faceColour);
// Frame, sunken inset, title bar and body of a larger dialog; places and draws the requested
// prototype buttons at the bottom right in the order OK, Cancel, Help.
void dialogFrame(int x1, int y1, int x2, int y2, const char* title, bool withOk, bool withCancel,
                 bool withHelp);
