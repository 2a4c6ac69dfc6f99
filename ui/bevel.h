// Bevelled edges: one-pixel lines (bevel 1) or bands n pixels wide (bevel n > 1), lit at the top
// and left, shaded at the bottom and right; pressed exchanges the two colours.
#pragma once

void drawBevel(int x1, int y1, int x2, int y2, int bevel, bool pressed, int lightColour,
               int darkColour);
// A filled polygon outlined in its own colour.
void fillQuad(const int* xy, int colour);
