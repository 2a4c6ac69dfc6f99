// Start-up and shut-down of the program.
#pragma once

// The program: start-up, then the main loop; never returns (the end is abortProgram).
[[noreturn]] void runProgram(int argc, const char* const* argv);

// The shut-down: undoes the start-up stages from startupPhase down, then ends the program with
// the closing text (printed after the screen is back in text mode) and exit status 0.
[[noreturn]] void shutDown(const char* text);

// Fills the program-wide hook table with the shell's functions.
void installProgramHooks();

// The mouse reset, its double-click time and its ranges (start-up, back from text mode).
void setUpMouse();
