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
void tutorAuto();
void spacePlay();

// Playing: the Editor's "Play " (to the end and back), the Player's PLAY (to the end), the
// Tutor's Play (its number of measures and back) and the chord of the current column.
void editorPlay();
void playerPlay();
void tutorPlay();
void tutorChord();
// Sounds the column the Tutor stands on (the entry column in Editor mode); non-zero when the
// user stopped it.
int16_t soundColumn();

// The note-entry window and the column clipboard (entry_links.cpp).
void windowButton();
void cutColumn();
void copyColumn();
void pasteColumn();
void chooseRestItem();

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
