// Inside the display: the SDL window that shows the visual page as a 4:3 picture.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The window shows the 640 x 350 page as a 4:3 picture of this size, or a whole multiple of it.
constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;

class WindowDisplay {
  public:
    // Opens the window; null with the reason in `error` when there is no display.
    static std::unique_ptr<WindowDisplay> open(std::string& error);
    ~WindowDisplay();
    WindowDisplay(const WindowDisplay&) = delete;
    WindowDisplay& operator=(const WindowDisplay&) = delete;

    // Draws the visual page when it or the palette changed since it was last drawn, at most
    // about 60 times a second; `force` draws it now whatever changed.
    void refresh(bool force);
    void setHidden(bool hidden);
    // Hands pending window events to the host input sink (display_events.cpp).
    void pumpEvents();
    // What the window shows now, 0xRRGGBB row by row (tests).
    bool readPixels(std::vector<uint32_t>& pixels, int& width, int& height);

  private:
    WindowDisplay() = default;
    void draw();
    SDL_Texture* sharpPicture();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;  // the page, one texel a pixel
    SDL_Texture* sharp_ = nullptr;    // the page scaled up by whole pixels
    int sharpW_ = 0;
    int sharpH_ = 0;
    bool hidden_ = false;
    bool waitsForEvents_ = false;  // the driver can sleep until the window's next event
    // The clock's waits: on the window's events while it is shown and can, else polled.
    void chooseWait();
    bool stale_ = true;  // must be drawn whatever the versions say
    uint32_t shownPage_ = ~0u;
    uint32_t shownVersion_ = 0;
    uint32_t shownPalette_ = 0;
    uint64_t lastDrawMs_ = 0;
};

// The open window, or null (headless, or closed).
WindowDisplay* windowDisplay();

}  // namespace platform
