// The 16-colour graphics surface: the VGA 640 x 350 mode with two pages of four bit planes,
// drawn with a small set of operations in the manner of the classic graphics libraries.
//
// Owner: the surface owns both pages and the palette. The display back end (display.h) only
// reads page 0 (or the visual page) to show it. Coordinates are viewport-relative unless a
// function says otherwise; drawing is clipped to the viewport when clipping is on.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 350;
constexpr int kPageCount = 2;
constexpr int kRowBytes = 80;                           // bytes of one row in one plane
constexpr int kPlaneBytes = kRowBytes * kScreenHeight;  // 28000

// Error codes, as graphResult() reports them.
enum GraphicsError : int {
    grOk = 0,
    grNoInitGraph = -1,
    grNotDetected = -2,
    grInvalidMode = -10,
    grError = -11,
    grNoLoadMem = -5,
};

enum FillPattern : int { EMPTY_FILL = 0, SOLID_FILL = 1, USER_FILL = 12 };
enum LineStyle : int {
    SOLID_LINE = 0,
    DOTTED_LINE = 1,
    CENTER_LINE = 2,
    DASHED_LINE = 3,
    USERBIT_LINE = 4
};
enum LineThickness : int { NORM_WIDTH = 1, THICK_WIDTH = 3 };
enum TextJustify : int {
    LEFT_TEXT = 0,
    CENTER_TEXT = 1,
    RIGHT_TEXT = 2,
    BOTTOM_TEXT = 0,
    TOP_TEXT = 2
};
enum PutOp : int { COPY_PUT = 0, XOR_PUT = 1 };

struct Viewport {
    int x1, y1, x2, y2;
    bool clip;
};

// Opens the surface and its display back end (KORVA_VIDEO: window or headless). Both pages are
// cleared, page 0 active and visual, the viewport the whole screen, the default palette set.
// Returns grOk or an error code; the error text says why (for example no display).
int graphInit();
// Closes the display back end. The pages stay readable until the next graphInit.
void graphClose();
bool graphIsOpen();
// Last error code, reset to grOk by the call.
int graphResult();
const char* graphErrorText(int code);

void setViewport(int x1, int y1, int x2, int y2, bool clip);
Viewport getViewport();
void clearViewport();  // fills the viewport of the active page with colour 0

void setColour(int colour);
int getColour();
void setFillStyle(int pattern, int colour);
void setFillPattern(const uint8_t pattern[8], int colour);  // user 8 x 8 pattern, MSB leftmost
void setLineStyle(int style, uint16_t userPattern, int thickness);

void line(int x1, int y1, int x2, int y2);
void rectangle(int x1, int y1, int x2, int y2);
void bar(int x1, int y1, int x2, int y2);  // filled with the fill style, no outline
void bar3d(int x1, int y1, int x2, int y2, int depth, bool top);
void drawPoly(int pointCount, const int* xy);  // xy holds x0, y0, x1, y1, ...
void fillPoly(int pointCount, const int* xy);  // outline in the drawing colour, inside filled
void ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
void putPixel(int x, int y, int colour);
int getPixel(int x, int y);

// 8 x 8 code page 437 text in the drawing colour, size 1, horizontal.
void setTextJustify(int horizontal, int vertical);
void outTextXY(int x, int y, const char* text);
int textWidth(const char* text);
int textHeight(const char* text);

// Captured images: uint16 width-1, uint16 height-1, then for each row the four planes
// (0 to 3) of (width+7)/8 bytes each, leftmost pixel in the high bit. Picture files store
// this layout, so it never changes. imageSize returns 0xFFFF (and sets grError) when the
// image would not fit in 65535 bytes.
unsigned imageSize(int x1, int y1, int x2, int y2);
void getImage(int x1, int y1, int x2, int y2, void* buffer);
void putImage(int x, int y, const void* buffer, int op);
// Whether `bytes` bytes at `buffer` hold a whole image: its header's width and height need no
// more than that. Check an image read from a file before putting it.
bool imageFits(const void* buffer, size_t bytes);

void setActivePage(int page);
void setVisualPage(int page);
int getActivePage();
int getVisualPage();
void clearPage();  // clears the active page to colour 0 and resets the viewport

// Palette register (0..15) to a 6-bit EGA colour value (bits 0-2 blue/green/red 2/3,
// bits 3-5 blue/green/red 1/3).
void setPalette(int entry, int egaValue);
int getPalette(int entry);
uint32_t egaToRgb(int egaValue);  // 0xRRGGBB
uint32_t paletteRgb(int entry);   // current colour of a palette entry

// Direct display memory, as the page copy uses it: row y of one plane of one page, 80 bytes.
uint8_t* planeRow(int page, int plane, int y);
// Colour index of a pixel of a page, ignoring the viewport (snapshots, tests).
int pagePixel(int page, int x, int y);
// Tells the display back end that a page changed outside the drawing functions.
void markPageDirty(int page);

}  // namespace platform
