// Opening and closing the surface, its error reporting, the viewport and the drawing styles.
#include <cstring>
#include <string>

#include "platform/display.h"
#include "platform/host/surface_state.h"

namespace platform {

using surface_detail::fail;
using surface_detail::state;
using surface_detail::SurfaceState;

namespace {

// Why the last graphInit failed, in the display's words.
std::string& initFailure() {
    // Built on first use and kept until the program ends, so graphErrorText can hand out a pointer
    // into it.
    static std::string text;
    return text;
}

bool validColour(int colour) {
    return colour >= 0 && colour <= 15;
}

}  // namespace

// Puts pages, palette, viewport and styles back to their defaults before trying the display, so
// they hold known values even when opening fails. Only a successful open sets the open flag, and
// the returned code is also left for graphResult.
int graphInit() {
    SurfaceState& s = state();
    s.open = false;
    // Each entry is a 6-bit value for egaToRgb. Entry 6 holds 20, bits 2 and 4: two thirds of red
    // plus one third of green, 0xAA5500.
    const uint8_t palette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    std::memcpy(s.palette, palette, sizeof palette);
    std::memset(s.planes, 0, sizeof s.planes);
    s.activePage = 0;
    s.visualPage = 0;
    s.viewport = {0, 0, kScreenWidth - 1, kScreenHeight - 1, true};
    s.colour = 15;
    s.fillPattern = SOLID_FILL;
    s.fillColour = 15;
    std::memset(s.userPattern, 0xFF, sizeof s.userPattern);
    s.lineStyle = SOLID_LINE;
    s.linePattern = 0xFFFF;
    s.thickness = NORM_WIDTH;
    s.justifyH = LEFT_TEXT;
    s.justifyV = TOP_TEXT;
    // Counted up rather than reset, so a number remembered from before this call no longer
    // matches.
    for (uint32_t& v : s.pageVersion) ++v;
    ++s.paletteVersion;
    if (!displayOpen()) {
        initFailure() = displayError();
        s.result = grNotDetected;
        return grNotDetected;
    }
    initFailure().clear();
    s.open = true;
    s.result = grOk;
    return grOk;
}

// Returns early when nothing is open, so a second call does not reach displayClose. Pages and
// styles keep their contents.
void graphClose() {
    if (!state().open) return;
    displayClose();
    state().open = false;
}

bool graphIsOpen() {
    return state().open;
}

// Reading the code resets it to grOk. Since fail overwrites it, only the latest failure is
// reported.
int graphResult() {
    const int code = state().result;
    state().result = grOk;
    return code;
}

// For grNotDetected the pointer may lead into the initFailure string, so use or copy it before the
// next graphInit changes that text.
const char* graphErrorText(int code) {
    switch (code) {
        case grOk:
            return "No error";
        case grNoInitGraph:
            return "Graphics not initialized (call graphInit first)";
        case grNotDetected:
            return initFailure().empty() ? "Graphics display not detected" : initFailure().c_str();
        case grInvalidMode:
            return "Invalid graphics mode";
        case grError:
            return "Graphics error (a value out of range)";
        case grNoLoadMem:
            return "Not enough memory for the graphics display";
        default:
            return "Unknown graphics error";
    }
}

// Corners are inclusive screen coordinates, not relative to the current viewport. A refused call
// keeps the old viewport, and the ranges checked here keep clipRect inside the screen.
void setViewport(int x1, int y1, int x2, int y2, bool clip) {
    if (x1 < 0 || y1 < 0 || x2 >= kScreenWidth || y2 >= kScreenHeight || x1 > x2 || y1 > y2) {
        fail(grError);
        return;
    }
    state().viewport = {x1, y1, x2, y2, clip};
}

Viewport getViewport() {
    return state().viewport;
}

void setColour(int colour) {
    if (!validColour(colour)) return fail(grError);
    state().colour = colour;
}

int getColour() {
    return state().colour;
}

// Both arguments are checked before either is stored, so a refused call changes neither.
void setFillStyle(int pattern, int colour) {
    if (!validColour(colour) ||
        (pattern != EMPTY_FILL && pattern != SOLID_FILL && pattern != USER_FILL))
        return fail(grError);
    state().fillPattern = pattern;
    state().fillColour = colour;
}

// The eight bytes are copied, so the caller may reuse the array afterwards.
void setFillPattern(const uint8_t pattern[8], int colour) {
    if (!validColour(colour) || pattern == nullptr) return fail(grError);
    std::memcpy(state().userPattern, pattern, 8);
    state().fillPattern = USER_FILL;
    state().fillColour = colour;
}

void setLineStyle(int style, uint16_t userPattern, int thickness) {
    // The patterns of the predefined styles, first pixel in the top bit.
    static constexpr uint16_t kPatterns[] = {0xFFFF, 0xCCCC, 0xF8E7, 0xF8F8};
    if (style < SOLID_LINE || style > USERBIT_LINE ||
        (thickness != NORM_WIDTH && thickness != THICK_WIDTH))
        return fail(grError);
    SurfaceState& s = state();
    s.lineStyle = style;
    // userPattern counts only for USERBIT_LINE. The other styles index the table directly, so
    // their constants must follow its order from 0.
    s.linePattern = style == USERBIT_LINE ? userPattern : kPatterns[style];
    s.thickness = thickness;
}

}  // namespace platform
