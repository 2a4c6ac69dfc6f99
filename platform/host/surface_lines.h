// Inside the surface: the line primitive that rectangles, polygons and bars share.
#pragma once

namespace platform::surface_detail {

// A line between two screen points in the current colour, line style and thickness, clipped.
void drawLine(int x1, int y1, int x2, int y2);

}  // namespace platform::surface_detail
