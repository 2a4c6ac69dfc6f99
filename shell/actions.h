// The actions behind the main screen's controls.
#pragma once

#include <cstdint>

namespace shellActions {

// The control's command is not part of this program yet: it does nothing and changes nothing.
void pending();

void modeEditor();
void modePlayer();
void modeTutor();
void modeQuit();

void toggleRestNote();
void chooseNoteItem();
void highlightNoteItem(int index, bool on);

void rewind();
void tutorStep();
void tutorHome();
void spacePlay();

void previousKeyboardView();
void nextKeyboardView();
void switchClef();

void saveSong();
void fileFunctions();
void zoom();
void openMenu();

void createMeasureScrollBar();
void freeMeasureScrollBar();

}  // namespace shellActions
