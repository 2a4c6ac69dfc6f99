#pragma once

namespace korvadoc {

// True when the program has a terminal to draw in (standard input and output).
bool haveTerminal();

// Prints a start-up message on the terminal as it stands and waits for a key. Returns the key's
// character code as the PC keyboard gives it (13 for Enter, 27 for Esc, 0 for keys without a
// character such as the arrows).
int printAndWaitKey(const char* message);

}  // namespace korvadoc
