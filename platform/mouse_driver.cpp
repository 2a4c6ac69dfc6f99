// The mouse driver: interrupt 33h functions over the host pointer, in 640 x 350 coordinates.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/events.h"
#include "platform/host/mouse_internal.h"
#include "platform/machine_settings.h"
#include "platform/mouse.h"

namespace platform {
namespace {

// Coordinates run from 0 to 639 across and 0 to 349 down, so the upper limits below are the size
// less one.
constexpr int kWidth = 640;
constexpr int kHeight = 350;

// One state for the interrupt and the host side; each entry point below takes lock before it
// touches a field.
struct Mouse {
    std::mutex lock;
    bool present;
    int x = kWidth / 2;
    int y = kHeight / 2;
    int buttons = 0;
    int minX = 0, maxX = kWidth - 1;
    int minY = 0, maxY = kHeight - 1;
    int cursorLevel = -1;  // shown at 0, as the driver's show/hide counter
    uint64_t polls = 0;

    Mouse() { present = machineSettings().mouse != "none"; }

    void clampPosition() {
        x = std::clamp(x, minX, maxX);
        y = std::clamp(y, minY, maxY);
    }
};

// Built on first use, which is when the machine settings decide whether a mouse exists;
// mouseSetPresent may change that later.
Mouse& mouse() {
    static Mouse m;
    return m;
}

// Puts the limits in order and on the screen, as std::clamp needs low <= high. With limit 640, 300
// and 100 give 100 to 300, and 0 and 900 give 0 to 639.
void setRange(int a, int b, int& low, int& high, int limit) {
    if (a > b) std::swap(a, b);
    low = std::clamp(a, 0, limit - 1);
    high = std::clamp(b, 0, limit - 1);
}

}  // namespace

void mouseInterrupt(MouseRegisters& regs) {
    Mouse& m = mouse();
    if (regs.ax == 3) pumpEvents();  // outside the lock: the pump may move the pointer
    std::lock_guard<std::mutex> guard(m.lock);
    if (!m.present) {
        // Without a driver the interrupt returns at once; only a reset reports the absence.
        if (regs.ax == 0) regs.ax = 0, regs.bx = 0;
        return;
    }
    switch (regs.ax) {
        // Keeps buttons and polls: the first follows the host, the second is a running count that
        // readers compare with an earlier value.
        case 0:
            m.minX = 0, m.maxX = kWidth - 1;
            m.minY = 0, m.maxY = kHeight - 1;
            m.x = kWidth / 2, m.y = kHeight / 2;
            m.cursorLevel = -1;
            regs.ax = -1;  // 0xFFFF: driver installed
            regs.bx = 2;
            break;
        case 1:
            // Shows stop at 0, so a single hide then suffices; hides add up, and from -2 it takes
            // two shows.
            if (m.cursorLevel < 0) ++m.cursorLevel;
            break;
        case 2:
            --m.cursorLevel;
            break;
        case 3:
            regs.bx = static_cast<int16_t>(m.buttons);
            regs.cx = static_cast<int16_t>(m.x);
            regs.dx = static_cast<int16_t>(m.y);
            // The script runner holds its next action until this count has passed the value it
            // noted after a mouse change.
            ++m.polls;
            break;
        case 4:
            m.x = regs.cx;
            m.y = regs.dx;
            m.clampPosition();
            break;
        case 7:
            // The clamp after it pulls the pointer inside the new limits at once, without waiting
            // for a move.
            setRange(regs.cx, regs.dx, m.minX, m.maxX, kWidth);
            m.clampPosition();
            break;
        case 8:
            setRange(regs.cx, regs.dx, m.minY, m.maxY, kHeight);
            m.clampPosition();
            break;
        default:
            break;
    }
}

void mouseHostMove(int x, int y) {
    Mouse& m = mouse();
    std::lock_guard<std::mutex> guard(m.lock);
    m.x = x;
    m.y = y;
    m.clampPosition();
}

void mouseHostButtons(int buttons) {
    Mouse& m = mouse();
    std::lock_guard<std::mutex> guard(m.lock);
    // Keeps bits 0 to 2 (left, right, middle), the ones function 3 reports.
    m.buttons = buttons & 7;
}

void mouseSetPresent(bool present) {
    Mouse& m = mouse();
    std::lock_guard<std::mutex> guard(m.lock);
    m.present = present;
}

bool mouseIsPresent() {
    Mouse& m = mouse();
    std::lock_guard<std::mutex> guard(m.lock);
    return m.present;
}

int mouseHostButtonState() {
    Mouse& m = mouse();
    std::lock_guard<std::mutex> guard(m.lock);
    return m.buttons;
}

uint64_t mouseStatusPolls() {
    Mouse& m = mouse();
    std::lock_guard<std::mutex> guard(m.lock);
    return m.polls;
}

bool mouseCursorVisible() {
    Mouse& m = mouse();
    std::lock_guard<std::mutex> guard(m.lock);
    return m.present && m.cursorLevel >= 0;
}

}  // namespace platform
