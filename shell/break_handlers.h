// Ctrl-Break and the DOS critical-error interrupt.
#pragma once

// During start-up: Ctrl-Break only lets the program continue.
void startupBreakHandler();
// From the end of start-up: repairs the top-left corner of the screen where the break is echoed.
void breakHandler();
// Turns a failing DOS call into an error result after telling the user what went wrong.
void criticalErrorHandler(int errorCode);
// The text of a critical-error code (0..15).
const char* criticalErrorText(int errorCode);
