/*
 * Draws shapes and text into a buffer of colour indices and turns it into a 16-colour BMP file.
 * The free functions answer whether a point lies in a polygon, an ellipse or a stroke, and fill
 * can take such a test to decide each pixel; smoothCurve supplies the dense points that make a
 * stroke look round. The drawing methods here all go through set, which clips, so shapes may reach
 * over the edge.
 */
#include "tools/logo/logo_canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/font.h"

namespace logo {

Canvas::Canvas(int width, int height, uint8_t background)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * height, background) {}

void Canvas::set(int x, int y, uint8_t colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = colour;
}

// Both corners are included, so equal corners paint one pixel; corners in reverse order paint
// nothing.
void Canvas::rect(int x1, int y1, int x2, int y2, uint8_t colour) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) set(x, y, colour);
}

// Tests 16 points per pixel, at 0.125, 0.375, 0.625 and 0.875 in each direction, and colours the
// pixel when at least 8 are inside. Edges are thus rounded to the nearest pixel, without blending.
void Canvas::fill(int x1, int y1, int x2, int y2, uint8_t colour,
                  const std::function<bool(double, double)>& inside) {
    constexpr int kSamples = 4;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            int hits = 0;
            for (int i = 0; i < kSamples; ++i)
                for (int j = 0; j < kSamples; ++j)
                    hits += inside(x + (i + 0.5) / kSamples, y + (j + 0.5) / kSamples) ? 1 : 0;
            if (hits * 2 >= kSamples * kSamples) set(x, y, colour);
        }
    }
}

void Canvas::text(int x, int y, const std::string& text, uint8_t colour, int rowScale, bool bold) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast keeps characters above 127 from becoming negative indices.
        const auto& glyph = platform::kFont8x8[static_cast<uint8_t>(text[i])];
        for (int row = 0; row < 8; ++row) {
            for (int bit = 0; bit < 8; ++bit) {
                if ((glyph[row] & (0x80 >> bit)) == 0) continue;
                // rowScale stretches glyphs in height only; characters stay 8 pixels apart.
                for (int k = 0; k < rowScale; ++k) {
                    const int px = x + static_cast<int>(i) * 8 + bit;
                    set(px, y + row * rowScale + k, colour);
                    // Bold repeats each pixel one column to the right, so column 7 spills into the
                    // next character's cell.
                    if (bold) set(px + 1, y + row * rowScale + k, colour);
                }
            }
        }
    }
}

std::vector<uint8_t> Canvas::bmpFile() const {
    // Two pixels share a byte, and rows are padded to a multiple of 4 bytes: width 9 needs 5 bytes
    // and takes 8.
    const int rowBytes = ((width_ + 1) / 2 + 3) / 4 * 4;
    // File header, info header and 16 palette entries: 118 bytes before the pixels.
    const uint32_t dataOffset = 14 + 40 + 16 * 4;
    const uint32_t fileSize = dataOffset + static_cast<uint32_t>(rowBytes) * height_;
    std::vector<uint8_t> out;
    // BMP fields are little-endian, so the low byte goes first.
    auto put16 = [&](uint32_t v) {
        out.push_back(v & 0xFF);
        out.push_back((v >> 8) & 0xFF);
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    out.push_back('B');
    out.push_back('M');
    put32(fileSize);
    put32(0);
    put32(dataOffset);
    put32(40);
    put32(static_cast<uint32_t>(width_));
    put32(static_cast<uint32_t>(height_));
    put16(1);  // planes
    put16(4);  // bits per pixel
    put32(0);  // no compression
    put32(static_cast<uint32_t>(rowBytes) * height_);
    put32(2835);  // 72 dots per inch
    put32(2835);
    put32(16);
    put32(16);
    static const uint32_t kPalette[16] = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
        0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (uint32_t rgb : kPalette) {
        out.push_back(rgb & 0xFF);  // blue, green, red, reserved
        out.push_back((rgb >> 8) & 0xFF);
        out.push_back((rgb >> 16) & 0xFF);
        out.push_back(0);
    }
    // A positive height in the header means that rows are stored from bottom to top.
    for (int y = height_ - 1; y >= 0; --y) {
        std::vector<uint8_t> row(static_cast<std::size_t>(rowBytes), 0);
        for (int x = 0; x < width_; ++x) {
            const uint8_t v = at(x, y) & 0x0F;
            // The left pixel of a pair takes the high half: colours 5 and 3 give 0x53.
            row[x / 2] |= (x % 2 == 0) ? static_cast<uint8_t>(v << 4) : v;
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// Counts the edges crossed by a ray to the right of the point; an odd count means inside. j starts
// at the last point, which closes the outline.
bool inPolygon(const std::vector<Point>& polygon, double x, double y) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point& a = polygon[i];
        const Point& b = polygon[j];
        // The first test skips horizontal edges, so the division never sees equal heights.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool inEllipse(double cx, double cy, double rx, double ryRows, double x, double y) {
    const double dx = (x - cx) / rx;
    const double dy = (y - cy) / ryRows;
    return dx * dx + dy * dy <= 1.0;
}

// Heights are scaled by kRowHeight so that distances are the same in both directions. halfWidth
// receives the position along the curve as 0..1 by point number: halfway through segment 1 of five
// points it gets 1.5 / 4 = 0.375.
bool inStroke(const std::vector<Point>& curve, const std::function<double(double)>& halfWidth,
              double x, double y) {
    const double py = y * kRowHeight;
    const std::size_t n = curve.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double x1 = curve[i].x, y1 = curve[i].y * kRowHeight;
        const double x2 = curve[i + 1].x, y2 = curve[i + 1].y * kRowHeight;
        const double dx = x2 - x1, dy = y2 - y1;
        const double len = dx * dx + dy * dy;
        double t = len == 0 ? 0 : ((x - x1) * dx + (py - y1) * dy) / len;
        // Clamping keeps the nearest point on the segment, which gives the stroke round ends and
        // joints.
        t = std::clamp(t, 0.0, 1.0);
        const double qx = x1 + t * dx - x, qy = y1 + t * dy - py;
        const double r = halfWidth((static_cast<double>(i) + t) / static_cast<double>(n - 1));
        if (qx * qx + qy * qy <= r * r) return true;
    }
    return false;
}

// A Catmull-Rom spline, which passes through the given points; the end points stand in for their
// missing neighbours. Three points with 8 steps give 2 * 8 + 1 = 17 points.
std::vector<Point> smoothCurve(const std::vector<Point>& points, int steps) {
    std::vector<Point> out;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Point& p0 = points[i == 0 ? 0 : i - 1];
        const Point& p1 = points[i];
        const Point& p2 = points[i + 1];
        const Point& p3 = points[i + 2 < n ? i + 2 : n - 1];
        for (int k = 0; k < steps; ++k) {
            const double t = static_cast<double>(k) / steps, t2 = t * t, t3 = t2 * t;
            auto mix = [&](double a, double b, double c, double d) {
                return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                              (-a + 3 * b - 3 * c + d) * t3);
            };
            out.push_back({mix(p0.x, p1.x, p2.x, p3.x), mix(p0.y, p1.y, p2.y, p3.y)});
        }
    }
    // Each segment stops one step short of its end, so the last point is added here. points must
    // not be empty.
    out.push_back(points.back());
    return out;
}

}  // namespace logo
