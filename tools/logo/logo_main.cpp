// logogen: draws the start-up picture. The start-up screen shows rectangular pieces of it at
// fixed places, so each piece is drawn here inside its own rectangle:
//   (0, 0)-(279, 64)     the title over a keyboard, revealed column by column
//   (280, 0)-(294, 10)   a small mark on the title frame's corner
//   (0, 65)-(54, 123)    the emblem: a clef on a staff
//   (60, 65)-(169, 81)   the version
//   (60, 84)-(294, 116)  the maker
//   (60, 116)-(224, 134) the subtitle
// Silver (screen colour 7 after mapping) is the transparent background.
// Usage: logogen OUTPUT.bmp
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "tools/logo/logo_canvas.h"

using logo::Canvas;
using logo::Point;

namespace {

// The pieces run to column 294 and row 134, counted from 0, so the picture is 295 by 135.
constexpr int kWidth = 295;
constexpr int kHeight = 135;

using Shape = std::function<bool(double, double)>;

// The lambda keeps its own copy of the points, so the shape stays valid after the caller's list is
// gone.
Shape polygon(std::vector<Point> points) {
    return [points](double x, double y) { return logo::inPolygon(points, x, y); };
}
// A point is inside as soon as one part holds it, so overlapping parts do no harm. An empty list
// gives a shape with nothing inside.
Shape unite(std::vector<Shape> parts) {
    return [parts](double x, double y) {
        for (const auto& p : parts)
            if (p(x, y)) return true;
        return false;
    };
}
Shape subtract(Shape a, Shape b) {
    return [a, b](double x, double y) { return a(x, y) && !b(x, y); };
}
Shape ellipse(double cx, double cy, double rx, double ry) {
    return [=](double x, double y) { return logo::inEllipse(cx, cy, rx, ry, x, y); };
}
// The left and top edges belong to the box, the right and bottom edges do not, so boxes that share
// an edge neither overlap nor leave a gap.
Shape box(double x1, double y1, double x2, double y2) {
    return [=](double x, double y) { return x >= x1 && x < x2 && y >= y1 && y < y2; };
}
// Moves a shape by testing the point shifted back: with dx 25, column 30 on the canvas asks about
// column 5 of the shape.
Shape moved(Shape s, double dx, double dy) {
    return [s, dx, dy](double x, double y) { return s(x - dx, y - dy); };
}

// Title letters in a 39 x 39 box: stems 9 columns, bars about 7 rows.
Shape letterK() {
    return unite({box(0, 0, 9, 39), polygon({{8, 15}, {26, 0}, {39, 0}, {8, 27}}),
                  polygon({{14, 21}, {21, 14}, {39, 39}, {27, 39}})});
}
Shape letterO() {
    // The hole is narrower than it is high, leaving 19.5 - 10 = 9.5 columns at the sides and 19.5
    // - 12.5 = 7 rows at top and bottom.
    return subtract(ellipse(19.5, 19.5, 19.5, 19.5), ellipse(19.5, 19.5, 10, 12.5));
}
Shape letterR() {
    // The box squares off the left half of the bowl so that it meets the stem. The hole is built
    // the same way from column 9, the stem's right edge, and leaves 6.5 rows above and below.
    Shape bowl = subtract(unite({ellipse(23, 11, 14.5, 11), box(0, 0, 23, 22)}),
                          unite({ellipse(23, 11, 6, 4.5), box(9, 6.5, 23, 15.5)}));
    return unite({box(0, 0, 9, 39), bowl, polygon({{16, 21}, {27, 21}, {39, 39}, {28, 39}})});
}
Shape letterV() {
    return polygon({{0, 0}, {10, 0}, {19.5, 29}, {29, 0}, {39, 0}, {24.5, 39}, {14.5, 39}});
}
Shape letterA() {
    // The first outline is an upside-down V whose inner notch starts at row 10. The crossbar
    // widens downwards with the legs, so its ends stay hidden inside them.
    return unite(
        {polygon({{14.5, 0}, {24.5, 0}, {39, 39}, {29, 39}, {19.5, 10}, {10, 39}, {0, 39}}),
         polygon({{9.5, 25}, {29.5, 25}, {31.5, 31}, {7.5, 31}})});
}

void drawTitle(Canvas& c) {
    // Keyboard along the bottom: 28 white keys of 10 columns, a red felt line above them.
    c.rect(0, 46, 279, 46, logo::kDarkRed);
    c.rect(0, 47, 279, 64, logo::kWhite);
    c.rect(0, 64, 279, 64, logo::kGray);
    // Key edges fall on every tenth column. The last would be 10 * 28 = 280, which belongs to the
    // mark's piece, so it is held at 279 and the last key is one column narrower.
    for (int k = 0; k <= 28; ++k)
        c.rect(std::min(10 * k, 279), 47, std::min(10 * k, 279), 64, logo::kBlack);
    // Each k stands for the edge between white keys k and k + 1, so 28 keys have 27 edges to look
    // at.
    for (int k = 0; k < 27; ++k) {
        const int note = k % 7;                // 0 = C
        if (note == 2 || note == 6) continue;  // no black key after E and B
        // The black key is centred on the edge to the right of white key k: k = 0 gives x = 10 and
        // columns 7 to 13.
        const int x = 10 * (k + 1);
        c.rect(x - 3, 47, x + 3, 57, logo::kBlack);
        c.rect(x - 1, 48, x - 1, 55, logo::kGray);
    }
    // KORVA: a dark shadow, a light edge, the blue letters.
    const Shape letters[] = {letterK(), letterO(), letterR(), letterV(), letterA()};
    // Letters are 39 columns wide and start 48 apart, which leaves 9 between them; the last covers
    // columns 217 to 255. The order matters, since each fill paints over the one before: the blue
    // face must come last to leave only rims of shadow and edge.
    for (int i = 0; i < 5; ++i) {
        const double x0 = 25 + 48 * i;
        const double y0 = 3;
        c.fill(0, 0, 279, 44, logo::kGray, moved(letters[i], x0 + 3, y0 + 2));
        c.fill(0, 0, 279, 44, logo::kBlue, moved(letters[i], x0 - 1, y0 - 1));
        c.fill(0, 0, 279, 44, logo::kDarkBlue, moved(letters[i], x0, y0));
    }
}

// Each stem's right side meets the right end of its note head, 283.0 + 2.6 = 285.6 for the first.
// The right note sits one row higher, so the beam slopes.
void drawMark(Canvas& c) {
    // Two beamed eighth notes.
    c.fill(280, 0, 294, 10, logo::kRed,
           unite({ellipse(283.0, 9.0, 2.6, 1.6), ellipse(291.0, 8.0, 2.6, 1.6),
                  box(284.6, 1, 285.6, 9), box(292.6, 0, 293.6, 8),
                  polygon({{284.6, 1}, {293.6, 0}, {293.6, 2.2}, {284.6, 3.2}})}));
}

void drawEmblem(Canvas& c) {
    const int x0 = 0, y0 = 65;
    // The cyan plate goes first. The smaller dark blue one painted over it leaves a cyan rim about
    // two pixels wide.
    c.fill(x0, y0, x0 + 54, y0 + 58, logo::kCyan,
           unite({box(x0 + 5, y0 + 1, x0 + 50, y0 + 58), box(x0 + 1, y0 + 4, x0 + 54, y0 + 55),
                  ellipse(x0 + 5, y0 + 4, 4, 3), ellipse(x0 + 50, y0 + 4, 4, 3),
                  ellipse(x0 + 5, y0 + 55, 4, 3), ellipse(x0 + 50, y0 + 55, 4, 3)}));
    c.fill(x0, y0, x0 + 54, y0 + 58, logo::kDarkBlue,
           unite({box(x0 + 6, y0 + 3, x0 + 49, y0 + 56), box(x0 + 3, y0 + 5, x0 + 52, y0 + 54),
                  ellipse(x0 + 6, y0 + 5, 3, 2), ellipse(x0 + 49, y0 + 5, 3, 2),
                  ellipse(x0 + 6, y0 + 54, 3, 2), ellipse(x0 + 49, y0 + 54, 3, 2)}));
    // Staff lines lie 8 rows apart, at canvas rows 78, 86, 94, 102 and 110.
    for (int i = 0; i < 5; ++i)
        c.rect(x0 + 6, y0 + 13 + 8 * i, x0 + 48, y0 + 13 + 8 * i, logo::kCyan);
    // Treble clef around the second line from the bottom.
    const double ox = x0 + 18, oy = y0 + 1;
    // Both lists hold points relative to the clef's own origin. The tail ends at (11.8, 1.0),
    // where the loop begins, so the two strokes join at the top.
    std::vector<Point> tail = {{3.5, 52.5}, {5.5, 55.0}, {8.5, 54.6}, {10.3, 51.5}, {10.6, 46},
                               {10.3, 36},  {9.6, 20},   {9.4, 10},   {10.0, 5},    {11.8, 1.0}};
    std::vector<Point> loop = {{11.8, 1.0},  {13.5, 3.0},  {13.3, 8.0},  {10.5, 14.0},
                               {6.5, 20.0},  {3.5, 26},    {2.2, 32},    {3.2, 38.5},
                               {7.2, 42.8},  {12.5, 42.5}, {15.3, 38.5}, {14.6, 33.5},
                               {11.0, 31.0}, {7.6, 32.8},  {6.8, 36.2},  {8.6, 38.6}};
    // The shift must come before smoothCurve, which works from the points as they are at that
    // moment.
    for (auto* path : {&tail, &loop})
        for (auto& p : *path) p = {p.x + ox, p.y + oy};
    const auto tailCurve = logo::smoothCurve(tail, 10);
    const auto loopCurve = logo::smoothCurve(loop, 10);
    // Half width along the loop: thin at the top, swelling from 0.8 to 1.8 on the long downward
    // sweep, then thinner in the inner curl. For example, t = 0.285 gives 0.8 + 0.165 / 0.33 =
    // 1.3.
    auto loopWidth = [](double t) {
        if (t < 0.12) return 0.8;
        if (t < 0.45) return 0.8 + (t - 0.12) / 0.33 * 1.0;
        if (t < 0.6) return 1.8;
        if (t < 0.8) return 1.0;
        return 1.2;
    };
    // The ball at the foot of the tail has its row radius divided by kRowHeight, 2.2 / 1.3714 or
    // about 1.6 rows, so that it looks round on the screen.
    Shape clef = unite({[tailCurve](double x, double y) {
                            return logo::inStroke(
                                tailCurve, [](double) { return 0.9; }, x, y);
                        },
                        [loopCurve, loopWidth](double x, double y) {
                            return logo::inStroke(loopCurve, loopWidth, x, y);
                        },
                        ellipse(ox + 3.6, oy + 51.8, 2.2, 2.2 / logo::kRowHeight)});
    c.fill(x0, y0, x0 + 54, y0 + 58, logo::kYellow, clef);
}

void centredText(Canvas& c, int x1, int x2, int y, const std::string& text, uint8_t colour,
                 int rowScale, bool bold) {
    // Bold text needs one more column for the pixel added after the last glyph.
    const int width = Canvas::textWidth(text) + (bold ? 1 : 0);
    // x2 is part of the range, hence the + 1. Twelve characters in columns 60 to 169 take 96 of
    // 110 columns, so they start at 60 + 7 = 67.
    c.text(x1 + (x2 - x1 + 1 - width) / 2, y, text, colour, rowScale, bold);
}

}  // namespace

// Returns 2 for wrong usage, 1 when the file cannot be written and 0 on success.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: logogen OUTPUT.bmp\n");
        return 2;
    }
    Canvas canvas(kWidth, kHeight, logo::kSilver);
    drawTitle(canvas);
    drawMark(canvas);
    drawEmblem(canvas);
    centredText(canvas, 60, 169, 66, "Version 1.1a", logo::kBlack, 2, false);
    centredText(canvas, 60, 294, 86, "Tamsel Software", logo::kDarkRed, 3, false);
    // The rule runs below the three-fold text, whose rows end at 86 + 24 - 1 = 109.
    canvas.rect(110, 112, 244, 112, logo::kDarkRed);
    centredText(canvas, 60, 224, 117, "Piano Score Editor", logo::kBlack, 2, false);

    const auto bytes = canvas.bmpFile();
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so the test comes after it to catch a late write error
    // as well as a failed open.
    out.close();
    if (!out) {
        std::fprintf(stderr, "logogen: cannot write %s\n", argv[1]);
        // A partly written picture must not be left for a later step to pick up.
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
