// The status line at the bottom of the screen: messages that wait for a key, and notices.
#pragma once

// Text in the status line, bell, wait for a key or click, then the normal status line again.
void statusMessage(const char* text);
// The same text without bell or wait; the caller restores the status line when done.
void statusNotice(const char* text);

// The normal status line: the function-key bar once the main screen exists (it fills the hook),
// an empty raised panel before.
void drawStatusLine();
extern void (*drawStatusLineHook)();
