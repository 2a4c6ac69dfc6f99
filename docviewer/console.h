#pragma once

#include "docviewer/text_screen.h"

namespace korvadoc {

// Keys as the PC keyboard gives them: scan code in the high byte, character in the low byte.
// Printable characters come with scan code 0; the viewer looks only at the character.
enum Key : int {
    kKeyNone = 0,
    kKeyBackspace = 0x0E08,
    kKeyEnter = 0x1C0D,
    kKeyEsc = 0x011B,
    kKeyHome = 0x4700,
    kKeyUp = 0x4800,
    kKeyPgUp = 0x4900,
    kKeyLeft = 0x4B00,
    kKeyRight = 0x4D00,
    kKeyEnd = 0x4F00,
    kKeyDown = 0x5000,
    kKeyPgDn = 0x5100,
    // Not keys of the BIOS buffer: Ctrl-Break, and the end of the session (the terminal was
    // closed or the program was asked to stop), which ends the viewer as Esc does.
    kKeyBreak = 0x10000,
    kKeyQuit = 0x10001,
};

// The character of a key, or 0 for keys without one.
inline int keyChar(int key) {
    return key >= 0 && key < 0x10000 ? key & 0xFF : 0;
}

// What the viewer needs of the machine: the screen, the keyboard, the speaker and a clock.
class Console {
  public:
    virtual ~Console() = default;
    // Waits for the next key.
    virtual int readKey() = 0;
    // Brings the visible screen up to date with `screen`.
    virtual void show(const TextScreen& screen) = 0;
    virtual void beep() = 0;
    virtual void pause(int milliseconds) = 0;
};

}  // namespace korvadoc
