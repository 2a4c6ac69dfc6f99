// Host window events to host input: keys, typed text, mouse, window close. Kept apart from
// the window's drawing so that a program that never pumps events needs no host input.
#include <algorithm>

#include "platform/host/display_events.h"
#include "platform/host/display_window.h"
#include "platform/host/host_input.h"
#include "platform/surface.h"

namespace platform {
namespace {

class HostInputForwarder final : public HostInputSink {
  public:
    void keyDown(int scancode, int keycode, unsigned mod) override {
        hostKeyDown(scancode, keycode, mod);
    }
    void keyUp(int scancode, int keycode, unsigned mod) override {
        hostKeyUp(scancode, keycode, mod);
    }
    void textInput(const char* utf8) override { hostTextInput(utf8); }
    void modifiers(unsigned mod) override { hostModifiers(mod); }
    void mouseMotion(int x, int y) override { hostMouseMotion(x, y); }
    void mouseButton(int button, bool down, int x, int y) override {
        hostMouseButton(button, down, x, y);
    }
    void windowClosed() override { hostRequestQuit(QuitReason::WindowClosed); }
};

HostInputSink* replacement = nullptr;

}  // namespace

void setHostInputSink(HostInputSink* sink) {
    replacement = sink;
}

HostInputSink& hostInputSink() {
    static HostInputForwarder forwarder;
    return replacement ? *replacement : forwarder;
}

int pictureToScreenX(int x) {
    return std::clamp(x, 0, kScreenWidth - 1);
}

int pictureToScreenY(int y) {
    return std::clamp(y * kScreenHeight / kPictureHeight, 0, kScreenHeight - 1);
}

EventEffect translateHostEvent(const SDL_Event& event, HostInputSink& sink) {
    switch (event.type) {
        case SDL_KEYDOWN:
            // Held keys repeat as the host repeats them, like a PC keyboard's typematic keys.
            sink.keyDown(event.key.keysym.scancode, event.key.keysym.sym, event.key.keysym.mod);
            break;
        case SDL_KEYUP:
            sink.keyUp(event.key.keysym.scancode, event.key.keysym.sym, event.key.keysym.mod);
            break;
        case SDL_TEXTINPUT:
            sink.textInput(event.text.text);
            break;
        case SDL_MOUSEMOTION:
            sink.mouseMotion(pictureToScreenX(event.motion.x), pictureToScreenY(event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT ||
                event.button.button == SDL_BUTTON_MIDDLE || event.button.button == SDL_BUTTON_RIGHT)
                sink.mouseButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN,
                                 pictureToScreenX(event.button.x),
                                 pictureToScreenY(event.button.y));
            break;
        // SDL_QUIT follows the window's close, and may also stand for a signal that SDL caught
        // before the machine layer's handlers were in place: the close alone says the user
        // closed the window.
        case SDL_QUIT:
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    sink.windowClosed();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    // Modifiers pressed or let go while another window had the keyboard.
                    sink.modifiers(SDL_GetModState());
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    return EventEffect::Redraw;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    return EventEffect::None;
}

void WindowDisplay::pumpEvents() {
    SDL_Event event;
    HostInputSink& sink = hostInputSink();
    while (SDL_PollEvent(&event)) {
        if (translateHostEvent(event, sink) == EventEffect::Redraw) stale_ = true;
    }
}

void displayPumpHostEvents() {
    if (WindowDisplay* w = windowDisplay()) w->pumpEvents();
}

}  // namespace platform
