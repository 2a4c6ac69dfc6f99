// The graphics screen: switching into the program's one graphics mode, the screen geometry all
// layout arithmetic uses, page copies, text in pixel and text-cell coordinates, and the orderly
// end of the program.
#pragma once

#include <cstdint>

#include "platform/surface.h"

struct ScreenGeometry {
    float width = 640.0f;
    float height = 350.0f;
    int16_t maxX = 639;
    int16_t maxY = 349;
    float maxXf = 639.0f;
    float maxYf = 349.0f;
    uint16_t planeBytes = 28000;
    float aspect = 350.0f / 480.0f;
    bool graphicsActive = false;
};

extern ScreenGeometry screen;

enum class PageCopy { ToPage1, ToPage0 };  // page 0 to page 1, or page 1 to page 0

void startGraphics();
void applyProgramPalette();
void endGraphics();
[[noreturn]] void fatalExit(const char* message);
// Whether startGraphics ran (fatalExit consults it).
bool graphicsStarted();

// Copies the byte columns x1/8 up to x2/8 (exclusive) of rows y1..y2 between the pages; with
// allPlanes false every pixel becomes 0 or 15 from plane 0 (black-and-white areas).
void copyPageRect(int x1, int y1, int x2, int y2, PageCopy direction, bool allPlanes);

int16_t cellX(int column);
int16_t cellY(int row);

// Text on a solid background bar, to the line's end when toLineEnd is set.
void drawText(int x, int y, const char* text, int fg, int bg, bool toLineEnd);
void drawCellText(int column, int row, const char* text, int fg, int bg, bool toLineEnd);

// Value of up to four hexadecimal digits; 0 for any other character or an empty text.
int32_t parseHex(const char* text);
// The text after the letter (upper case first, then lower) in the environment variable, cut at
// the next blank; null when the variable is unset or has no such letter. Uses the buffer.
const char* findEnvOption(char* buffer, int bufferSize, const char* variable, char letter);

// The whole screen as the viewport, clipping on.
void setFullScreenViewport();

// Drawing in screen coordinates whatever viewport the caller left: switches to the whole screen
// and puts the caller's viewport back at the end of the scope.
class FullScreenViewport {
  public:
    FullScreenViewport();
    ~FullScreenViewport();
    FullScreenViewport(const FullScreenViewport&) = delete;
    FullScreenViewport& operator=(const FullScreenViewport&) = delete;

  private:
    platform::Viewport saved_;
};
