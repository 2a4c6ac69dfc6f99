// Elliptical arcs in the drawing colour: angles in degrees counter-clockwise from 3 o'clock.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/host/surface_state.h"

namespace platform {

using namespace surface_detail;

namespace {

// Far beyond the screen, and small enough that the midpoint sums fit in 64 bits.
constexpr int kMaxRadius = 16383;

struct Arc {
    int cx, cy;  // centre, screen coordinates
    int rx, ry;
    double start, end;  // degrees, start in [0, 360), end >= start
    bool full;
    bool thick;
    int colour;
    Rect clip;
};

// Plots the point (dx, dy) from the centre (dy downwards) when it lies on the arc. The angle of
// a point is its angle on the circle the ellipse is squeezed from, so the ends of an arc fall
// where cos and sin of the given angles put them.
void plotArcPoint(const Arc& a, int dx, int dy) {
    if (!a.full) {
        double angle = std::atan2(-static_cast<double>(dy) * a.rx, static_cast<double>(dx) * a.ry) *
                       180.0 / std::numbers::pi;
        if (a.rx == 0 || a.ry == 0) angle = std::atan2(-dy, dx) * 180.0 / std::numbers::pi;
        if (angle < 0) angle += 360.0;
        constexpr double kSlack = 1e-9;
        const bool inside = (angle >= a.start - kSlack && angle <= a.end + kSlack) ||
                            (angle + 360.0 >= a.start - kSlack && angle + 360.0 <= a.end + kSlack);
        if (!inside) return;
    }
    const int x = a.cx + dx;
    const int y = a.cy + dy;
    plotClipped(x, y, a.colour, a.clip);
    if (a.thick) {
        plotClipped(x - 1, y, a.colour, a.clip);
        plotClipped(x + 1, y, a.colour, a.clip);
        plotClipped(x, y - 1, a.colour, a.clip);
        plotClipped(x, y + 1, a.colour, a.clip);
    }
}

void plotQuadrants(const Arc& a, int x, int y) {
    plotArcPoint(a, x, -y);
    plotArcPoint(a, -x, -y);
    plotArcPoint(a, -x, y);
    plotArcPoint(a, x, y);
}

// Midpoint ellipse, integer arithmetic scaled by 4 to keep the half steps exact.
void traceEllipse(const Arc& a) {
    const int64_t rx = a.rx, ry = a.ry;
    if (ry == 0) {
        for (int x = 0; x <= a.rx; ++x) plotQuadrants(a, x, 0);
        return;
    }
    const int64_t a2 = rx * rx, b2 = ry * ry;
    int64_t x = 0, y = ry;
    int64_t d = 4 * b2 - 4 * a2 * ry + a2;  // 4 * (b2 - a2 * ry + a2 / 4)
    while (b2 * x < a2 * y) {
        plotQuadrants(a, static_cast<int>(x), static_cast<int>(y));
        if (d < 0) {
            d += 4 * b2 * (2 * x + 3);
        } else {
            d += 4 * b2 * (2 * x + 3) - 8 * a2 * (y - 1);
            --y;
        }
        ++x;
    }
    // 4 * (b2 * (x + 1/2)^2 + a2 * (y - 1)^2 - a2 * b2)
    d = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    while (y >= 0) {
        plotQuadrants(a, static_cast<int>(x), static_cast<int>(y));
        if (d > 0) {
            d += 4 * a2 * (3 - 2 * y);
        } else {
            d += 8 * b2 * (x + 1) + 4 * a2 * (3 - 2 * y);
            ++x;
        }
        --y;
    }
}

}  // namespace

void ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
    if (xRadius < 0 || yRadius < 0) return fail(grError);
    const SurfaceState& s = state();
    Arc a{};
    a.cx = toScreenX(x);
    a.cy = toScreenY(y);
    a.rx = std::min(xRadius, kMaxRadius);
    a.ry = std::min(yRadius, kMaxRadius);
    int start = startAngle % 360;
    if (start < 0) start += 360;
    long end = static_cast<long>(endAngle) - (static_cast<long>(startAngle) - start);
    while (end < start) end += 360;
    a.full = end - start >= 360;
    a.start = start;
    a.end = static_cast<double>(end);
    a.thick = s.thickness == THICK_WIDTH;
    a.colour = s.colour;
    a.clip = clipRect();
    if (a.cx + a.rx + 1 < a.clip.x1 || a.cx - a.rx - 1 > a.clip.x2 || a.cy + a.ry + 1 < a.clip.y1 ||
        a.cy - a.ry - 1 > a.clip.y2)
        return;
    traceEllipse(a);
    touchActive();
}

}  // namespace platform
