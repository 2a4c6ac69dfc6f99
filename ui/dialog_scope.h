// What a modal dialog borrows and gives back. Opening it saves the screen under the dialog's
// rectangle (when far memory allows), the viewport (and switches to the whole screen, so that
// the dialog draws in screen coordinates), the help context (and sets the dialog's own) and the
// caller's input event; closing it restores all four, in the reverse order. A dialog is one
// scope on its stack:
//
//   int songSettingsDialog() {
//       DialogScope scope({.x1 = 120, .y1 = 75, .x2 = 560, .y2 = 280, .helpContext = 14});
//       dialogFrame(120, 75, 560, 280, "Song Settings", true, true, true);
//       for (;;) {
//           waitEvent();
//           if (dispatch(okButton) != 0) return 0;
//           if (dispatch(cancelButton) != 0) return 1;
//           if (dispatch(helpButton) != 0) scope.showHelp();
//           ...
//       }
//   }  // the screen, help context, viewport and event are back here, on every way out
//
// The help context goes back to what it was when the dialog opened: 0 for a dialog of the
// main screen, the opener's own for a dialog opened from another (a list from the settings).
#pragma once

#include <cstdint>

#include "platform/surface.h"
#include "ui/input.h"

// A dialog that leaves the help context alone (the message boxes have no Help button).
constexpr int16_t kNoHelpContext = -1;

struct DialogPlace {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the rectangle the dialog covers
    int16_t helpContext = kNoHelpContext;
    // Repaints what the dialog covered when there was no memory to save it; redrawMainScreen
    // when left out.
    void (*repaint)() = nullptr;
    // When the first try finds no memory for the screen, ask releaseMemory and try once more.
    bool retryAfterRelease = false;
};

class DialogScope {
  public:
    explicit DialogScope(const DialogPlace& place);
    ~DialogScope();
    DialogScope(const DialogScope&) = delete;
    DialogScope& operator=(const DialogScope&) = delete;

    // Whether the screen under the dialog is held (else closing repaints it).
    bool savedScreen() const { return image_ != nullptr; }
    // The Help button: the on-line help of the dialog's context, with the saved screen handed
    // to the help viewer meanwhile (the viewer may give back a new block, or none).
    void showHelp();
    // Closes now instead of at the end of the scope; later calls do nothing.
    void close();
    // Closes without repainting: for a dialog that gave up before it drew anything.
    void closeUndrawn();

  private:
    void restore(bool repaint);

    DialogPlace place_;
    void* image_ = nullptr;
    uint16_t imageSize_ = 0;
    platform::Viewport viewport_{};
    int16_t helpContext_ = 0;
    InputEvent event_;
    bool open_ = true;
};
