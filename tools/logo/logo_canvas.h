// A 16-colour canvas in the Windows palette order, shapes filled by coverage, text from the
// program's 8 x 8 font, and the 4-bit bitmap file it is saved as.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace logo {

// Windows 16-colour palette indices.
enum WinColour : uint8_t {
    kBlack = 0,
    kDarkRed = 1,
    kDarkGreen = 2,
    kOlive = 3,
    kDarkBlue = 4,
    kPurple = 5,
    kTeal = 6,
    kGray = 7,
    kSilver = 8,
    kRed = 9,
    kGreen = 10,
    kYellow = 11,
    kBlue = 12,
    kMagenta = 13,
    kCyan = 14,
    kWhite = 15,
};

struct Point {
    double x, y;
};

// Screen pixels are taller than wide (350 lines shown at 4:3): one row is this many columns.
constexpr double kRowHeight = 1.3714;

class Canvas {
  public:
    Canvas(int width, int height, uint8_t background);

    int width() const { return width_; }
    int height() const { return height_; }
    uint8_t at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    void set(int x, int y, uint8_t colour);
    void rect(int x1, int y1, int x2, int y2, uint8_t colour);

    // Paints every pixel of the rectangle whose 4 x 4 samples are at least half inside.
    // The test gets x in columns and y in rows.
    void fill(int x1, int y1, int x2, int y2, uint8_t colour,
              const std::function<bool(double, double)>& inside);

    // Text of the 8 x 8 font, each glyph row drawn `rowScale` times; `bold` adds a pixel to
    // the right of every ink pixel.
    void text(int x, int y, const std::string& text, uint8_t colour, int rowScale, bool bold);
    static int textWidth(const std::string& text) { return static_cast<int>(text.size()) * 8; }

    // The 4-bit uncompressed Windows bitmap, rows bottom-up, standard palette.
    std::vector<uint8_t> bmpFile() const;

  private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
};

// Shape tests, in columns and rows; physical distances scale rows by kRowHeight.
bool inPolygon(const std::vector<Point>& polygon, double x, double y);
bool inEllipse(double cx, double cy, double rx, double ryRows, double x, double y);
// Inside a stroke along a smooth curve through the points, half width w(t) in columns, t 0..1.
bool inStroke(const std::vector<Point>& curve, const std::function<double(double)>& halfWidth,
              double x, double y);
// Catmull-Rom curve through the points, `steps` points a segment.
std::vector<Point> smoothCurve(const std::vector<Point>& points, int steps);

}  // namespace logo
