// Display back ends: show the visual page in a window (SDL2) or nowhere (headless), and write
// PNG snapshots of page 0 in exact palette colours.
//
// The surface opens and closes the display; the program never calls these directly except
// for snapshots and hiding the window while a child program runs.
#pragma once

namespace platform {

enum class VideoBackend { Window, Headless };

// Opens the back end chosen by KORVA_VIDEO (window when a display exists, else headless).
// Returns false with a reason in displayError() when the window cannot be opened.
bool displayOpen();
void displayClose();
const char* displayError();
VideoBackend displayBackend();

// Shows the visual page now when it changed (called from the event pump, rate-limited).
void displayRefresh();
void displaySetHidden(bool hidden);

// PNG of page 0 (indexed, the current palette). Returns false when the file cannot be written.
bool writeSnapshot(const char* hostPath);

}  // namespace platform

namespace platform {
// Reads pending host window events (keys, mouse, close) and hands them to host_input.h.
// The event pump calls it; headless it does nothing.
void displayPumpHostEvents();
}  // namespace platform
