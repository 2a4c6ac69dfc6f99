/*
 * Starts and ends the graphics mode, copies rectangles between pages 0 and 1, draws text on bars,
 * and parses hexadecimal text and environment options. startGraphics fills the global screen, from
 * which the cell and text functions compute their positions, so it has to run before they are used
 * with the real geometry. endGraphics clears graphicsActive, which together with started tells
 * fatalExit whether the mode still has to be closed.
 */
#include "ui/graphics.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/hooks.h"
#include "platform/dos.h"
#include "platform/surface.h"

ScreenGeometry screen;

namespace {
// Set on entry to startGraphics, even if graphInit then fails, and not reset by endGraphics,
// unlike screen.graphicsActive.
bool started = false;
}

bool graphicsStarted() {
    return started;
}

void startGraphics() {
    started = true;
    int code = platform::graphInit();
    if (code != platform::grOk) abortProgram(platform::graphErrorText(code));
    screen = ScreenGeometry{};
    screen.width = static_cast<float>(platform::kScreenWidth);
    screen.height = static_cast<float>(platform::kScreenHeight);
    screen.maxX = platform::kScreenWidth - 1;
    screen.maxY = platform::kScreenHeight - 1;
    screen.maxXf = static_cast<float>(screen.maxX);
    screen.maxYf = static_cast<float>(screen.maxY);
    screen.planeBytes = platform::kPlaneBytes;
    screen.aspect = screen.height / 480.0f;
    screen.graphicsActive = true;
    platform::setViewport(0, 0, screen.maxX, screen.maxY, true);
    // Page 1 is cleared first so that drawing ends up on page 0, the one shown.
    platform::setActivePage(1);
    platform::clearPage();
    platform::setActivePage(0);
    platform::clearPage();
    platform::setVisualPage(0);
    platform::setTextJustify(platform::LEFT_TEXT, platform::TOP_TEXT);
}

void applyProgramPalette() {
    platform::setPalette(5, 39);
    platform::setPalette(6, 60);
    platform::setPalette(9, 63);
    platform::setPalette(13, 57);
}

void endGraphics() {
    platform::setVisualPage(0);
    platform::setActivePage(0);
    platform::clearPage();
    platform::graphClose();
    screen.graphicsActive = false;
}

void fatalExit(const char* message) {
    if (started && screen.graphicsActive) endGraphics();
    if (message != nullptr) {
        platform::dosWriteConsole(message);
        platform::dosWriteConsole("\n");
    }
    platform::dosExit(0);
}

void copyPageRect(int x1, int y1, int x2, int y2, PageCopy direction, bool allPlanes) {
    if (platform::kPageCount < 2) return;
    int from = direction == PageCopy::ToPage0 ? 1 : 0;
    int to = 1 - from;
    // Whole bytes of eight pixels: x1 104 and x2 576 give firstByte 13 and 72 - 13 = 59 bytes,
    // pixels 104 to 575. The clamps keep the span inside the row, and an x2 left of x1 gives 0
    // bytes.
    int firstByte = std::clamp(x1 / 8, 0, platform::kRowBytes);
    int bytes = std::clamp(x2 / 8 - firstByte, 0, platform::kRowBytes - firstByte);
    int top = std::max(y1, 0);
    int bottom = std::min(y2, platform::kScreenHeight - 1);
    if (bytes == 0 || top > bottom) return;
    uint8_t buffer[platform::kRowBytes];
    for (int y = top; y <= bottom; ++y) {
        if (allPlanes) {
            for (int plane = 0; plane < 4; ++plane) {
                std::memcpy(buffer, platform::planeRow(from, plane, y) + firstByte, bytes);
                std::memcpy(platform::planeRow(to, plane, y) + firstByte, buffer, bytes);
            }
        } else {
            std::memcpy(buffer, platform::planeRow(from, 0, y) + firstByte, bytes);
            // Plane 0 goes into all four planes, so odd colours become 15 and even ones 0.
            for (int plane = 0; plane < 4; ++plane)
                std::memcpy(platform::planeRow(to, plane, y) + firstByte, buffer, bytes);
        }
    }
    platform::markPageDirty(to);
}

int16_t cellX(int column) {
    // The added 0.5 makes the cast round to the nearest pixel for columns from 0 up; column 79 at
    // width 640 gives 632.
    return static_cast<int16_t>(column * screen.width / 80.0f + 0.5f);
}
int16_t cellY(int row) {
    return static_cast<int16_t>(row * screen.height / 25.0f + 0.5f);
}

void drawText(int x, int y, const char* text, int fg, int bg, bool toLineEnd) {
    // Counts the cells from x to the edge: 320 at width 640 gives 80 - 40 = 40 cells, a bar from
    // 320 to 639.
    int n = toLineEnd ? 80 - static_cast<int>(x * 80 / screen.width)
                      : static_cast<int>(std::strlen(text));
    if (n > 0) {
        platform::setFillStyle(platform::SOLID_FILL, bg);
        platform::bar(x, y, x + n * 8 - 1, y + 7);
    }
    platform::setColour(fg);
    platform::outTextXY(x, y, text);
}

void drawCellText(int column, int row, const char* text, int fg, int bg, bool toLineEnd) {
    drawText(cellX(column), cellY(row), text, fg, bg, toLineEnd);
}

int32_t parseHex(const char* text) {
    int32_t value = 0;
    if (text == nullptr || *text == '\0') return 0;
    for (const char* p = text; *p != '\0'; ++p) {
        int digit;
        if (*p >= '0' && *p <= '9') {
            digit = *p - '0';
        } else if (*p >= 'A' && *p <= 'F') {
            digit = *p - 'A' + 10;
        } else if (*p >= 'a' && *p <= 'f') {
            digit = *p - 'a' + 10;
        } else {
            // One bad character voids the whole text: 2G gives 0, not 2.
            return 0;
        }
        value = ((value << 4) | digit) & 0xFFFF;  // only the last four digits count
    }
    return value;
}

const char* findEnvOption(char* buffer, int bufferSize, const char* variable, char letter) {
    const char* value = platform::dosGetEnv(variable);
    if (value == nullptr || bufferSize <= 0) return nullptr;
    // Works on a copy, since the blank is overwritten with a terminator below; a value too long
    // for the buffer is cut.
    std::snprintf(buffer, bufferSize, "%s", value);
    char upper = static_cast<char>(letter >= 'a' && letter <= 'z' ? letter - 32 : letter);
    char lower = static_cast<char>(letter >= 'A' && letter <= 'Z' ? letter + 32 : letter);
    char* at = std::strchr(buffer, upper);
    if (at == nullptr) at = std::strchr(buffer, lower);
    if (at == nullptr) return nullptr;
    char* blank = std::strchr(at, ' ');
    if (blank != nullptr) *blank = '\0';
    // Points into buffer, so the result lasts only until the buffer is reused. With A220 I5 D1 and
    // the letter i it is 5.
    return at + 1;
}

void setFullScreenViewport() {
    platform::setViewport(0, 0, screen.maxX, screen.maxY, true);
}

// The caller's viewport must be read before the body replaces it.
FullScreenViewport::FullScreenViewport() : saved_(platform::getViewport()) {
    setFullScreenViewport();
}

FullScreenViewport::~FullScreenViewport() {
    platform::setViewport(saved_.x1, saved_.y1, saved_.x2, saved_.y2, saved_.clip);
}
