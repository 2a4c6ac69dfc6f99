// The VGA text mode: a program of the run folder runs on a terminal of 80 columns and 25 rows
// that is shown in place of the graphics pages, as on a PC that left its graphics mode for the
// text mode to run a child program.
//
// The screen uses the 16 text colours and the VGA text font in cells of 8 x 14 pixels, so
// that 80 x 25 cells fill the 640 x 350 screen; window and headless runs show it alike, and
// snapshots taken meanwhile show it. Keys typed in the window or by an input script go to the
// program. When it ends, the graphics pages, the visual page and the palette are as they were.
#pragma once

namespace platform {

// Runs the program (a DOS name such as KORVADOC.EXE) with one argument and waits for it;
// returns its exit status, or -1 when it could not be started (dosLastError says why).
int runInTextMode(const char* dosProgram, const char* argument);

}  // namespace platform
