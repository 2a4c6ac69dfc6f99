// 8 x 8 text in the drawing colour. The justification point is the first or last pixel of the
// text: RIGHT_TEXT ends the text at x, BOTTOM_TEXT puts its bottom row at y, CENTER_TEXT puts
// the middle of the text (width / 2 from the left, row 4 from the top) there.
#include <cstring>

#include "platform/font.h"
#include "platform/host/surface_state.h"

namespace platform {

using namespace surface_detail;

void setTextJustify(int horizontal, int vertical) {
    if (horizontal < LEFT_TEXT || horizontal > RIGHT_TEXT || vertical < BOTTOM_TEXT ||
        vertical > TOP_TEXT)
        return fail(grError);
    state().justifyH = horizontal;
    state().justifyV = vertical;
}

int textWidth(const char* text) {
    return text ? 8 * static_cast<int>(std::strlen(text)) : 0;
}

int textHeight(const char*) {
    return 8;
}

void outTextXY(int x, int y, const char* text) {
    if (text == nullptr || *text == '\0') return;
    const SurfaceState& s = state();
    const long length = static_cast<long>(std::strlen(text));
    const long width = 8 * length;
    long left = toScreenX(x);
    long top = toScreenY(y);
    if (s.justifyH == CENTER_TEXT) left -= width / 2;
    if (s.justifyH == RIGHT_TEXT) left -= width - 1;
    if (s.justifyV == CENTER_TEXT) top -= 4;
    if (s.justifyV == BOTTOM_TEXT) top -= 7;
    const Rect clip = clipRect();
    if (top + 7 < clip.y1 || top > clip.y2) return;
    // Only the characters that can reach the clip rectangle.
    long first = left < clip.x1 - 7 ? (clip.x1 - 7 - left + 7) / 8 : 0;
    for (long i = first; i < length; ++i) {
        const long charLeft = left + 8 * i;
        if (charLeft > clip.x2) break;
        const uint8_t* glyph = kFont8x8[static_cast<uint8_t>(text[i])];
        for (int row = 0; row < 8; ++row) {
            const long rowY = top + row;
            if (rowY < clip.y1 || rowY > clip.y2) continue;
            paintBits(static_cast<int>(charLeft), static_cast<int>(rowY), glyph[row], s.colour,
                      clip.x1, clip.x2);
        }
    }
    touchActive();
}

}  // namespace platform
