// Host keyboard and mouse input turned into what the BIOS and the mouse driver report.
//
// Printable keys wait for the host's text event so that the character follows the user's
// keyboard layout, and are buffered with the scan code of the key that was pressed.
// Ctrl+Break and Ctrl+C both reach the break handler and buffer no key: DOS takes a ^C out
// of the buffer when it checks for a break, and the program uses neither as a key.
#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include "platform/bios.h"
#include "platform/code_page.h"
#include "platform/host/bios_internal.h"
#include "platform/host/events_internal.h"
#include "platform/host/host_input.h"
#include "platform/host/keymap.h"
#include "platform/host/mouse_internal.h"
#include "platform/mouse.h"

namespace platform {
namespace {

struct PendingTextKey {
    bool active = false;
    BiosKey fallback{};       // what the US layout gives, if no text event comes
    uint8_t usCharacter = 0;  // the key's unshifted US character
    int sdlKeycode = 0;
};

PendingTextKey pending;

uint8_t shiftBitsFromSdl(unsigned mod) {
    uint8_t bits = 0;
    if (mod & KMOD_LSHIFT) bits |= kLeftShift;
    if (mod & KMOD_RSHIFT) bits |= kRightShift;
    if (mod & KMOD_CTRL) bits |= kCtrl;
    if (mod & KMOD_ALT) bits |= kAlt;
    if (mod & KMOD_SCROLL) bits |= kScrollLock;
    if (mod & KMOD_NUM) bits |= kNumLock;
    if (mod & KMOD_CAPS) bits |= kCapsLock;
    return bits;
}

bool ctrlOrAltHeld() {
    return (biosShiftState() & (kCtrl | kAlt)) != 0;
}

}  // namespace

void flushPendingHostKey() {
    if (!pending.active) return;
    pending.active = false;
    // No text came for the key. Give the US character only when the host agrees that the
    // key means that character; a dead key or another layout's key gives nothing yet.
    bool nonCharacterKey = (pending.sdlKeycode & SDLK_SCANCODE_MASK) != 0;
    if (nonCharacterKey || pending.sdlKeycode == pending.usCharacter) {
        biosPushKey(pending.fallback.character, pending.fallback.scanCode);
    }
}

void hostKeyDown(int sdlScancode, int sdlKeycode, unsigned sdlMod) {
    flushPendingHostKey();
    hostModifiers(sdlMod);
    bool ctrl = (sdlMod & KMOD_CTRL) != 0;
    if (sdlScancode == SDL_SCANCODE_PAUSE) {
        if (ctrl) hostRequestBreak();
        return;
    }
    if (ctrl && sdlScancode == SDL_SCANCODE_C && !(sdlMod & KMOD_ALT)) {
        hostRequestBreak();
        return;
    }
    PcKey key;
    if (!pcKeyFromSdl(sdlScancode, key)) return;
    BiosKey bios;
    if (!biosKeyFor(key, biosShiftState(), bios)) return;
    if (bios.scanCode == 0x52 && bios.character == 0) biosToggleInsert();
    bool printable = bios.character >= 0x20 && bios.character <= 0x7E;
    if (printable && !ctrlOrAltHeld()) {
        BiosKey plain;
        pending.active = true;
        pending.fallback = bios;
        pending.usCharacter = biosKeyFor(key, 0, plain) ? plain.character : 0;
        pending.sdlKeycode = sdlKeycode;
        return;
    }
    biosPushKey(bios.character, bios.scanCode);
}

void hostKeyUp(int, int, unsigned sdlMod) {
    hostModifiers(sdlMod);
}

void hostTextInput(const char* utf8) {
    if (!utf8) return;
    if (ctrlOrAltHeld()) {
        pending.active = false;
        return;
    }
    std::string text(utf8);
    std::size_t pos = 0;
    while (pos < text.size()) {
        uint8_t character = cp437FromUnicode(nextUtf8(text, pos));
        if (character == 0) continue;
        uint8_t scan = 0;
        if (pending.active) {
            scan = pending.fallback.scanCode;
            pending.active = false;
        } else {
            PcKey key;
            bool shift = false;
            if (pcKeyForCharacter(static_cast<char>(character), key, shift)) scan = key.scan;
        }
        biosPushKey(character, scan);
    }
    pending.active = false;
}

void hostModifiers(unsigned sdlMod) {
    biosSetHostModifiers(shiftBitsFromSdl(sdlMod));
}

void hostMouseMotion(int x, int y) {
    mouseHostMove(x, y);
}

void hostMouseButton(int button, bool down, int x, int y) {
    int bit = button == 1 ? 1 : button == 3 ? 2 : button == 2 ? 4 : 0;
    mouseHostMove(x, y);
    if (bit == 0) return;
    int buttons = mouseHostButtonState();
    mouseHostButtons(down ? (buttons | bit) : (buttons & ~bit));
}

}  // namespace platform
