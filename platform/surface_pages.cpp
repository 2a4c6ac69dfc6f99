// The two pages: which one is drawn on and which one is shown, clearing, pixels and direct
// display memory.
#include <cstring>

#include "platform/host/surface_state.h"

namespace platform {

using namespace surface_detail;

namespace {

bool validPage(int page) {
    return page >= 0 && page < kPageCount;
}

}  // namespace

void setActivePage(int page) {
    if (!validPage(page)) return fail(grError);
    state().activePage = page;
}

void setVisualPage(int page) {
    if (!validPage(page)) return fail(grError);
    state().visualPage = page;
    ++state().pageVersion[page];
}

int getActivePage() {
    return state().activePage;
}
int getVisualPage() {
    return state().visualPage;
}

void clearPage() {
    SurfaceState& s = state();
    std::memset(s.planes[s.activePage], 0, sizeof s.planes[s.activePage]);
    s.viewport = {0, 0, kScreenWidth - 1, kScreenHeight - 1, true};
    touchActive();
}

void clearViewport() {
    const Viewport& v = state().viewport;
    for (int y = v.y1; y <= v.y2; ++y) patternSpan(y, v.x1, v.x2, 0x00, 0);
    touchActive();
}

void putPixel(int x, int y, int colour) {
    plotClipped(toScreenX(x), toScreenY(y), colour & 15, clipRect());
    touchActive();
}

int getPixel(int x, int y) {
    const int sx = toScreenX(x);
    const int sy = toScreenY(y);
    if (sx < 0 || sx >= kScreenWidth || sy < 0 || sy >= kScreenHeight) return 0;
    return pixelAt(state().activePage, sx, sy);
}

uint8_t* planeRow(int page, int plane, int y) {
    if (!validPage(page) || plane < 0 || plane >= kPlanes || y < 0 || y >= kScreenHeight) {
        // A wrong row gets scratch memory rather than someone else's bytes.
        static uint8_t scratch[kRowBytes];
        fail(grError);
        return scratch;
    }
    ++state().pageVersion[page];  // the caller is about to write through it
    return &state().planes[page][plane][y * kRowBytes];
}

int pagePixel(int page, int x, int y) {
    if (!validPage(page) || x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return 0;
    return pixelAt(page, x, y);
}

void markPageDirty(int page) {
    if (validPage(page)) ++state().pageVersion[page];
}

}  // namespace platform
