// Choosing the display back end (KORVA_VIDEO), and snapshots of page 0.
#include "platform/display.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host/display_window.h"
#include "platform/host/png_write.h"
#include "platform/host/surface_state.h"
#include "platform/machine_settings.h"

namespace platform {

namespace {

struct DisplayState {
    VideoBackend backend = VideoBackend::Headless;
    bool open = false;
    std::string error;
    std::unique_ptr<WindowDisplay> window;
};

// Built on the first call, so the state is ready whichever function here is reached first.
DisplayState& display() {
    static DisplayState instance;
    return instance;
}

// A variable set to the empty string counts as missing, so an empty DISPLAY means no host display.
bool hasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

WindowDisplay* windowDisplay() {
    return display().window.get();
}

// An open display is closed first, so a second call starts afresh. backend and open are set only
// at the end: after a failure open is false, while displayBackend() still gives its earlier value.
bool displayOpen() {
    DisplayState& d = display();
    if (d.open) displayClose();
    d.error.clear();
    // A copy, so that the pointer taken from it holds until the function returns.
    const std::string setting = machineSettings().video;
    const char* video = setting.c_str();
    const bool hostDisplay = hasEnv("DISPLAY") || hasEnv("WAYLAND_DISPLAY");
    bool wantWindow = hostDisplay;
    if (video != nullptr && *video != '\0') {
        if (std::strcmp(video, "window") == 0) {
            wantWindow = true;
        } else if (std::strcmp(video, "headless") == 0) {
            wantWindow = false;
        } else {
            d.error = std::string("KORVA_VIDEO must be window or headless, not \"") + video + "\".";
            return false;
        }
    }
    if (wantWindow) {
        // Without a display SDL would quietly fall back to an invisible window; an explicit
        // SDL_VIDEODRIVER (tests use dummy) is taken as meant.
        if (!hostDisplay && !hasEnv("SDL_VIDEODRIVER")) {
            d.error =
                "No display for the KORVA window (set KORVA_VIDEO=headless to run without one).";
            return false;
        }
        d.window = WindowDisplay::open(d.error);
        if (!d.window) return false;
    }
    d.backend = wantWindow ? VideoBackend::Window : VideoBackend::Headless;
    d.open = true;
    return true;
}

// Destroying the window also shuts down SDL's video and resets the clock's wait settings. backend
// and the error text keep their last values.
void displayClose() {
    DisplayState& d = display();
    d.window.reset();
    d.open = false;
}

const char* displayError() {
    return display().error.c_str();
}

VideoBackend displayBackend() {
    return display().backend;
}

// Unforced: a change less than 16 ms after the last drawing stays pending for a later call.
void displayRefresh() {
    if (WindowDisplay* w = windowDisplay()) w->refresh(false);
}

void displaySetHidden(bool hidden) {
    if (WindowDisplay* w = windowDisplay()) w->setHidden(hidden);
}

// Reads the page and not the window, so it works headless as well. Each byte holds one pixel's
// palette index, row after row: x 10, y 2 lands at 2 * 640 + 10 = 1290.
bool writeSnapshot(const char* hostPath) {
    std::string pixels(static_cast<size_t>(kScreenWidth) * kScreenHeight, '\0');
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            pixels[static_cast<size_t>(y) * kScreenWidth + x] =
                static_cast<char>(surface_detail::pixelAt(0, x, y));
    uint32_t palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = paletteRgb(i);
    std::string error;
    if (!writeIndexedPng(hostPath, kScreenWidth, kScreenHeight,
                         reinterpret_cast<const uint8_t*>(pixels.data()), palette, 16, error)) {
        display().error = error;
        return false;
    }
    return true;
}

}  // namespace platform
