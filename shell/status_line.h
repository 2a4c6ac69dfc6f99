// The status line at the bottom of the screen: messages that wait for a key, and notices.
#pragma once

// Text in the status line, bell, wait for a key or click, then the normal status line again.
void statusMessage(const char* text);
// The same text without bell or wait; the caller restores the status line when done.
void statusNotice(const char* text);
// A conversion's progress as a notice: a heading, the step at x 112 and, when not negative, a
// number at x 264. Only the number is written again while heading and step stay.
void statusProgress(const char* heading, const char* step, int number);

// The normal status line: the function-key bar once the controls exist, an empty raised panel
// before.
void drawStatusLine();
// The same panel with the Ctrl function keys (while Ctrl is held).
void drawCtrlStatusLine();
// The edit-key legend shown while Shift is held in Editor mode.
void drawEditKeyLegend();
// Whether the note-entry window is open (it never is until note entry exists).
bool entryWindowIsOpen();
