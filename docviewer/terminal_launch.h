#pragma once

#include <optional>

namespace korvadoc {

// Started without a terminal (from a desktop, or by KORVA running in a window), the viewer runs
// itself again inside a terminal window when there is a display and a terminal emulator, and
// waits for it. Returns the exit status of that run, or nothing when no window could be opened.
std::optional<int> runInTerminalWindow(int argc, char** argv);

// In the run inside the window: hands the exit status back to the waiting program.
void reportStatusToLauncher(int status);

}  // namespace korvadoc
