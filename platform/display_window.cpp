// The window back end: an SDL window titled "KORVA" showing the visual page as a 640 x 480
// picture (4:3, as the monitor showed the 350-line mode), scaled by whole steps and letterboxed.
#include "platform/host/display_window.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/host/clock_internal.h"
#include "platform/host/surface_state.h"

namespace platform {

using namespace surface_detail;

namespace {

constexpr uint64_t kFrameMs = 16;  // about 60 pictures a second

// The largest whole multiple of the picture that fits the desktop with room to spare.
int initialScale() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    const int scale =
        std::min(usable.w * 9 / 10 / kPictureWidth, usable.h * 9 / 10 / kPictureHeight);
    return std::max(scale, 1);
}

// The eight bits of a plane byte spread to the low bit of eight bytes, bit 7 to byte 0.
uint64_t spreadBits(uint8_t bits) {
    static const auto table = [] {
        std::array<uint64_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            for (int k = 0; k < 8; ++k)
                if (b & (0x80 >> k)) t[b] |= uint64_t{1} << (8 * k);
        return t;
    }();
    return table[bits];
}

// The event that ends the window's wait from another thread; the pump passes it over.
Uint32 wakeEventType = static_cast<Uint32>(-1);

void waitForWindowEvent(int ms) {
    SDL_WaitEventTimeout(nullptr, ms);
}

void wakeWindowWait() {
    SDL_Event event{};
    event.type = wakeEventType;
    SDL_PushEvent(&event);
}

// Only drivers that sleep on the display's connection until an event or a wake-up comes;
// SDL's others (and its wait while no window is shown) look every millisecond, and then the
// plain wait with a 10 ms limit costs less.
bool driverWaitsForEvents() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr &&
           (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

}  // namespace

void WindowDisplay::chooseWait() {
    if (!hidden_ && waitsForEvents_) {
        setClockIdleLimit(0);
        setClockWindowWait({waitForWindowEvent, wakeWindowWait});
    } else {
        setClockWindowWait({});
        // The window's events are polled, so waiting loops look at least every 10 ms.
        setClockIdleLimit(10000);
    }
}

std::unique_ptr<WindowDisplay> WindowDisplay::open(std::string& error) {
    // The machine layer has its own SIGINT and SIGTERM handlers.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("No display for the KORVA window (") + SDL_GetError() +
                "; set KORVA_VIDEO=headless to run without one).";
        return nullptr;
    }
    std::unique_ptr<WindowDisplay> display(new WindowDisplay);
    const int scale = initialScale();
    display->window_ =
        SDL_CreateWindow("KORVA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         kPictureWidth * scale, kPictureHeight * scale, SDL_WINDOW_RESIZABLE);
    if (display->window_) display->renderer_ = SDL_CreateRenderer(display->window_, -1, 0);
    if (display->renderer_) {
        SDL_RenderSetLogicalSize(display->renderer_, kPictureWidth, kPictureHeight);
        SDL_RenderSetIntegerScale(display->renderer_, SDL_TRUE);
        display->texture_ =
            SDL_CreateTexture(display->renderer_, SDL_PIXELFORMAT_ARGB8888,
                              SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
    }
    if (!display->texture_) {
        error = std::string("Cannot open the KORVA window: ") + SDL_GetError();
        return nullptr;  // the destructor closes what was opened
    }
    SDL_SetWindowMinimumSize(display->window_, kPictureWidth, kPictureHeight);
    SDL_ShowCursor(SDL_ENABLE);
    SDL_StartTextInput();
    display->refresh(true);
    if (wakeEventType == static_cast<Uint32>(-1)) wakeEventType = SDL_RegisterEvents(1);
    display->waitsForEvents_ = driverWaitsForEvents() && wakeEventType != static_cast<Uint32>(-1);
    display->chooseWait();
    return display;
}

WindowDisplay::~WindowDisplay() {
    setClockWindowWait({});
    setClockIdleLimit(0);
    if (sharp_) SDL_DestroyTexture(sharp_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) {
        SDL_StopTextInput();
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowDisplay::refresh(bool force) {
    if (hidden_) return;
    const SurfaceState& s = state();
    const int page = s.visualPage;
    const bool changed = stale_ || shownPage_ != static_cast<uint32_t>(page) ||
                         shownVersion_ != s.pageVersion[page] || shownPalette_ != s.paletteVersion;
    if (!changed && !force) return;
    const uint64_t now = SDL_GetTicks64();
    if (!force && now - lastDrawMs_ < kFrameMs) return;  // shown by a later call
    lastDrawMs_ = now;
    shownPage_ = page;
    shownVersion_ = s.pageVersion[page];
    shownPalette_ = s.paletteVersion;
    stale_ = false;
    draw();
}

void WindowDisplay::draw() {
    const SurfaceState& s = state();
    uint32_t colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = 0xFF000000u | egaToRgb(s.palette[i]);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
        const auto& planes = s.planes[s.visualPage];
        for (int y = 0; y < kScreenHeight; ++y) {
            auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
            const int row = y * kRowBytes;
            for (int c = 0; c < kRowBytes; ++c) {
                // Eight colour indices, one a byte, leftmost pixel in the lowest byte.
                const uint64_t indices =
                    spreadBits(planes[0][row + c]) | spreadBits(planes[1][row + c]) << 1 |
                    spreadBits(planes[2][row + c]) << 2 | spreadBits(planes[3][row + c]) << 3;
                for (int k = 0; k < 8; ++k) *out++ = colours[(indices >> (8 * k)) & 15];
            }
        }
        SDL_UnlockTexture(texture_);
    }
    SDL_Texture* picture = sharpPicture();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, picture ? picture : texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

// The 350 rows cannot be spread evenly over the picture's 480 (or 960 ...) rows. Scaled up by
// whole pixels first and then smoothly down to the window, every row shows equally tall and
// only the edges between rows blend. Without render targets the page is stretched directly.
SDL_Texture* WindowDisplay::sharpPicture() {
    if (!SDL_RenderTargetSupported(renderer_)) return nullptr;
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0) return nullptr;
    const int scale = std::max(1, std::min(outW / kPictureWidth, outH / kPictureHeight));
    const int width = kScreenWidth * scale;
    const int height =
        kScreenHeight * ((kPictureHeight * scale + kScreenHeight - 1) / kScreenHeight);
    if (!sharp_ || sharpW_ != width || sharpH_ != height) {
        if (sharp_) SDL_DestroyTexture(sharp_);
        sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   width, height);
        if (!sharp_) return nullptr;
        SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
        sharpW_ = width;
        sharpH_ = height;
    }
    if (SDL_SetRenderTarget(renderer_, sharp_) != 0) return nullptr;
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    return sharp_;
}

void WindowDisplay::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    chooseWait();
    if (hidden) {
        SDL_HideWindow(window_);
    } else {
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
        stale_ = true;
        refresh(true);
    }
}

bool WindowDisplay::readPixels(std::vector<uint32_t>& pixels, int& width, int& height) {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
    std::vector<uint32_t> argb(static_cast<size_t>(width) * height);
    // The logical size would scale the rectangle; read the whole output as it is.
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_RenderSetViewport(renderer_, nullptr);
    const int result =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), width * 4);
    SDL_RenderSetLogicalSize(renderer_, kPictureWidth, kPictureHeight);
    if (result != 0) return false;
    pixels.resize(argb.size());
    for (size_t i = 0; i < argb.size(); ++i) pixels[i] = argb[i] & 0xFFFFFF;
    return true;
}

}  // namespace platform
