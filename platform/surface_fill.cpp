// Filled shapes in the current fill style: bar, three-dimensional bar, filled polygon.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/host/surface_lines.h"
#include "platform/host/surface_state.h"

namespace platform {

using namespace surface_detail;

void bar(int x1, int y1, int x2, int y2) {
    int left = toScreenX(x1), top = toScreenY(y1);
    int right = toScreenX(x2), bottom = toScreenY(y2);
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    fillRect({left, top, right, bottom});
}

// The front is a bar with an outline; the depth runs up and to the right, with the top face
// drawn only when asked (bars stacked on each other leave it out).
void bar3d(int x1, int y1, int x2, int y2, int depth, bool top) {
    bar(x1, y1, x2, y2);
    int left = toScreenX(x1), upper = toScreenY(y1);
    int right = toScreenX(x2), lower = toScreenY(y2);
    if (left > right) std::swap(left, right);
    if (upper > lower) std::swap(upper, lower);
    const int d = clampCoord(depth);
    drawLine(left, upper, right, upper);
    drawLine(right, upper, right, lower);
    drawLine(right, lower, left, lower);
    drawLine(left, lower, left, upper);
    if (top) {
        drawLine(left, upper, left + d, upper - d);
        drawLine(left + d, upper - d, right + d, upper - d);
        drawLine(right, upper, right + d, upper - d);
    }
    drawLine(right + d, upper - d, right + d, lower - d);
    drawLine(right + d, lower - d, right, lower);
    touchActive();
}

// Even-odd scanline fill of any polygon (closed automatically), then its outline in the
// drawing colour and line style.
void fillPoly(int pointCount, const int* xy) {
    if (pointCount < 0 || (pointCount > 0 && xy == nullptr)) return fail(grError);
    if (pointCount == 0) return;
    std::vector<int> px(pointCount), py(pointCount);
    for (int i = 0; i < pointCount; ++i) {
        px[i] = toScreenX(xy[2 * i]);
        py[i] = toScreenY(xy[2 * i + 1]);
    }
    const Rect clip = clipRect();
    const auto [minY, maxY] = std::minmax_element(py.begin(), py.end());
    const int firstRow = std::max(*minY, clip.y1);
    const int lastRow = std::min(*maxY, clip.y2);
    const int colour = state().fillColour;
    std::vector<double> crossings;
    for (int y = firstRow; y <= lastRow; ++y) {
        crossings.clear();
        for (int i = 0; i < pointCount; ++i) {
            const int j = (i + 1) % pointCount;
            const int ya = py[i], yb = py[j];
            if (ya == yb) continue;
            // Each edge counts for the rows from its upper end up to, not including, its lower
            // end, so a vertex shared by two edges is crossed once or twice as it should.
            if (y < std::min(ya, yb) || y >= std::max(ya, yb)) continue;
            crossings.push_back(px[i] + static_cast<double>(y - ya) * (px[j] - px[i]) / (yb - ya));
        }
        std::sort(crossings.begin(), crossings.end());
        const uint8_t pattern = fillPatternRow(y);
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const int left = std::max(static_cast<int>(std::lround(crossings[k])), clip.x1);
            const int right = std::min(static_cast<int>(std::lround(crossings[k + 1])), clip.x2);
            if (left <= right) patternSpan(y, left, right, pattern, colour);
        }
    }
    for (int i = 0; i < pointCount; ++i) {
        const int j = (i + 1) % pointCount;
        if (j == 0 && pointCount > 1 && px[i] == px[0] && py[i] == py[0])
            break;  // closed by caller
        drawLine(px[i], py[i], px[j], py[j]);
    }
    touchActive();
}

}  // namespace platform
