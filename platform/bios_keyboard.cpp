// The BIOS keyboard buffer and shift-state byte.
#include <unistd.h>

#include <mutex>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/host/bios_internal.h"

namespace platform {
namespace {

constexpr int kBufferKeys = 15;  // the BIOS buffer holds 16 words, one always free

// A ring buffer plus three separate sources of shift state, all guarded by one lock. Waiting keys
// occupy count slots starting at head, and both head and the insert position wrap modulo
// kBufferKeys.
struct Keyboard {
    std::mutex lock;
    BiosKey keys[kBufferKeys] = {};
    int head = 0;
    int count = 0;
    uint8_t modifierBits = 0;
    uint8_t scriptBits = 0;
    bool insert = false;
};

Keyboard& keyboard() {
    static Keyboard k;
    return k;
}

}  // namespace

// Events are pumped before counting, so a key that the pump pushes is already seen by this call.
bool biosKeyAvailable() {
    pumpEvents();
    return biosKeysWaiting() > 0;
}

// Blocks until a key arrives. Each pass pumps events through biosKeyAvailable() and then gives up
// time in idle(), with the lock free so that biosPushKey() can get in.
BiosKey biosReadKey() {
    while (!biosKeyAvailable()) idle();
    Keyboard& k = keyboard();
    std::lock_guard<std::mutex> guard(k.lock);
    BiosKey key = k.keys[k.head];
    k.head = (k.head + 1) % kBufferKeys;
    --k.count;
    return key;
}

// Ors the modifiers and the script's bits, so a key held by either source reads as held.
uint8_t biosShiftState() {
    Keyboard& k = keyboard();
    std::lock_guard<std::mutex> guard(k.lock);
    return static_cast<uint8_t>(k.modifierBits | k.scriptBits | (k.insert ? kInsert : 0));
}

void biosPushKey(uint8_t character, uint8_t scanCode) {
    Keyboard& k = keyboard();
    {
        std::lock_guard<std::mutex> guard(k.lock);
        if (k.count < kBufferKeys) {
            // The first free slot follows the last waiting key: with head 13 and count 4 it is (13
            // + 4) % 15 = 2.
            k.keys[(k.head + k.count) % kBufferKeys] = BiosKey{character, scanCode};
            ++k.count;
            return;
        }
    }
    // Reached with the lock already released, so writing to the terminal does not hold up other
    // users of the buffer.
    beep();  // buffer full: the key is lost, as on the PC
}

// Replaces modifiers and insert together but leaves scriptBits alone, so state 0 still reads back
// whatever the script holds.
void biosSetShiftState(uint8_t state) {
    Keyboard& k = keyboard();
    std::lock_guard<std::mutex> guard(k.lock);
    k.modifierBits = state & 0x7F;
    k.insert = (state & kInsert) != 0;
}

void biosClearKeys() {
    Keyboard& k = keyboard();
    std::lock_guard<std::mutex> guard(k.lock);
    k.head = 0;
    k.count = 0;
}

void beep() {
    // BEL on the console the program was started from; nowhere when there is none.
    if (isatty(STDERR_FILENO)) {
        ssize_t written = write(STDERR_FILENO, "\a", 1);
        (void)written;
    }
}

// Insert is a toggle kept in its own flag, so new modifier bits from here do not disturb it.
void biosSetHostModifiers(uint8_t bits) {
    Keyboard& k = keyboard();
    std::lock_guard<std::mutex> guard(k.lock);
    k.modifierBits = bits & 0x7F;
}

void biosSetScriptShift(uint8_t bits) {
    Keyboard& k = keyboard();
    std::lock_guard<std::mutex> guard(k.lock);
    k.scriptBits = bits & 0x7F;
}

uint8_t biosScriptShift() {
    Keyboard& k = keyboard();
    std::lock_guard<std::mutex> guard(k.lock);
    return k.scriptBits;
}

void biosToggleInsert() {
    Keyboard& k = keyboard();
    std::lock_guard<std::mutex> guard(k.lock);
    k.insert = !k.insert;
}

// Takes the lock itself, and std::mutex is not recursive, so it must not be called with the lock
// held.
int biosKeysWaiting() {
    Keyboard& k = keyboard();
    std::lock_guard<std::mutex> guard(k.lock);
    return k.count;
}

}  // namespace platform
