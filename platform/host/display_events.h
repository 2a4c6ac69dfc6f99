// Inside the display: host window events turned into host input, through a sink that tests can
// replace (the default one hands everything to host_input.h).
#pragma once

#include <SDL.h>

namespace platform {

class HostInputSink {
  public:
    virtual ~HostInputSink() = default;
    virtual void keyDown(int scancode, int keycode, unsigned mod) = 0;
    virtual void keyUp(int scancode, int keycode, unsigned mod) = 0;
    virtual void textInput(const char* utf8) = 0;
    virtual void modifiers(unsigned mod) = 0;
    virtual void mouseMotion(int x, int y) = 0;
    virtual void mouseButton(int button, bool down, int x, int y) = 0;
    virtual void windowClosed() = 0;
};

// Where displayPumpHostEvents sends input; null restores host_input.h.
void setHostInputSink(HostInputSink* sink);
HostInputSink& hostInputSink();

// Window mouse position, in the 640 x 480 picture the renderer scales to the window, to screen
// coordinates (640 x 350), clamped to the screen.
int pictureToScreenX(int x);
int pictureToScreenY(int y);

enum class EventEffect { None, Redraw };
// Hands one SDL event to the sink; says whether the window must be drawn again.
EventEffect translateHostEvent(const SDL_Event& event, HostInputSink& sink);

}  // namespace platform
