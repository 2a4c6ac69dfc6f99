// The program's modes and the modifier keys as the main loop sees them.
#pragma once

#include <cstdint>

enum ProgramMode : int16_t { kModeEditor = 0, kModePlayer = 1, kModeTutor = 2, kModeQuit = 3 };

extern int16_t currentMode;    // 0 Editor, 1 Player, 2 Tutor; 3 only while Quit is handled
extern int16_t previousMode;   // the mode shown before the last change
extern int16_t quitCancelled;  // set by requestQuit when the user stays

extern int16_t shiftHeld, ctrlHeld, altHeld;

// The mode box actions: Editor, Player, Tutor and Quit (the quit dialogue).
void setMode(int16_t mode);

// The quit dialogue; returns when the user stays.
void requestQuit();

// The modifier actions: what the screen shows while Shift, Alt or Ctrl is held.
void onShiftChange(bool held);
void onAltChange(bool held);
void onCtrlChange(bool held);
