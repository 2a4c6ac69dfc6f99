// What a dialog of the MIDI commands changes around itself and puts back when it closes: the
// caller's input event, the viewport, the help context and the screen under the dialog.
#pragma once

#include <cstdint>

#include "platform/surface.h"
#include "ui/input.h"

class DialogState {
  public:
    DialogState(int x1, int y1, int x2, int y2, int16_t context);
    ~DialogState();
    DialogState(const DialogState&) = delete;
    DialogState& operator=(const DialogState&) = delete;

    // The help topic of the dialog over the saved screen, which it keeps.
    void help();

  private:
    int x1_, y1_;
    InputEvent event_;
    platform::Viewport viewport_;
    int16_t context_;
    void* saved_ = nullptr;
    uint16_t size_ = 0;
};
