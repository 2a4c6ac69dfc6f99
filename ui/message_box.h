// The program's modal boxes: a message with OK, several lines with OK, the OK/Cancel and
// Yes/No/Cancel questions and the one-key prompt. Each saves the screen under itself and the
// caller's input event, and puts both back when it closes.
#pragma once

#include <cstdint>

#include "core/hooks.h"

// Closes on OK (Enter or a click on it) or Escape. Without room to save the screen it shows
// the text in the status line instead.
void showMessage(const char* text);
void showLines(const char* const* lines, int lineCount);
// 0 OK, 1 Cancel.
int16_t askOkCancel(const char* text);
// 0 Yes, 1 No, 2 Cancel.
int16_t askYesNoCancel(const char* text);
// Waits for a key of the set (any key when null; a click stands for Enter).
void promptBox(KeyResult& result, const char* text, const char* keys);
