/*
 * Checks the US keyboard mapping with two tables of cases, one for SDL scan codes and one for key
 * names as scripts write them. Host keys go through pcKeyFromSdl and then biosKeyFor with a given
 * shift state; names go through keyNameToBios, which also reports the shift bits the name implies.
 * Both loops compare the packed scan code and character and treat an expected 0 as a combination
 * that must be refused. A separate test covers host keys that have no PC scan code.
 */
#include "platform/host/keymap.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

namespace platform {
namespace keymap_test {

struct HostKeyCase {
    // Printed when a check fails, since all rows run inside one test and the code alone would not
    // tell which row it was.
    const char* what;
    int sdlScancode;
    uint8_t shift;      // shift-state byte while the key goes down
    uint16_t expected;  // scan << 8 | character, 0 = the BIOS gives no key
};

// Shift-state bits, combined with |: L | S is Caps Lock on while the left Shift key is down.
constexpr uint8_t S = kLeftShift, C = kCtrl, A = kAlt, N = kNumLock, L = kCapsLock;

// Each key here must have a PC scan code, even where the expected value is 0: the refusal has to
// come from biosKeyFor, not from the SDL mapping. Pairs of rows pin down the precedence, such as A
// | C giving the Alt code 0x1200 and N | S cancelling to 0x4800.
const HostKeyCase kHostKeys[] = {
    {"letter", SDL_SCANCODE_A, 0, 0x1E61},
    {"shifted letter", SDL_SCANCODE_A, S, 0x1E41},
    {"caps lock letter", SDL_SCANCODE_A, L, 0x1E41},
    {"caps lock and shift cancel", SDL_SCANCODE_A, L | S, 0x1E61},
    {"caps lock leaves digits", SDL_SCANCODE_1, L, 0x0231},
    {"ctrl letter", SDL_SCANCODE_A, C, 0x1E01},
    {"ctrl letter with shift", SDL_SCANCODE_Z, C | S, 0x2C1A},
    {"alt letter", SDL_SCANCODE_Q, A, 0x1000},
    {"alt X", SDL_SCANCODE_X, A, 0x2D00},
    {"alt wins over ctrl", SDL_SCANCODE_E, A | C, 0x1200},
    {"digit", SDL_SCANCODE_7, 0, 0x0837},
    {"shifted digit", SDL_SCANCODE_2, S, 0x0340},
    {"alt 1", SDL_SCANCODE_1, A, 0x7800},
    {"alt 0", SDL_SCANCODE_0, A, 0x8100},
    {"ctrl 2 is NUL", SDL_SCANCODE_2, C, 0x0300},
    {"ctrl 1 gives nothing", SDL_SCANCODE_1, C, 0},
    {"minus / underscore", SDL_SCANCODE_MINUS, S, 0x0C5F},
    {"equals / plus", SDL_SCANCODE_EQUALS, S, 0x0D2B},
    {"semicolon", SDL_SCANCODE_SEMICOLON, 0, 0x273B},
    {"quote shifted", SDL_SCANCODE_APOSTROPHE, S, 0x2822},
    {"slash shifted", SDL_SCANCODE_SLASH, S, 0x353F},
    {"backslash", SDL_SCANCODE_BACKSLASH, 0, 0x2B5C},
    {"enter", SDL_SCANCODE_RETURN, 0, 0x1C0D},
    {"ctrl enter", SDL_SCANCODE_RETURN, C, 0x1C0A},
    {"escape", SDL_SCANCODE_ESCAPE, 0, 0x011B},
    {"backspace", SDL_SCANCODE_BACKSPACE, 0, 0x0E08},
    {"tab", SDL_SCANCODE_TAB, 0, 0x0F09},
    {"shift tab", SDL_SCANCODE_TAB, S, 0x0F00},
    {"space", SDL_SCANCODE_SPACE, 0, 0x3920},
    {"shift space", SDL_SCANCODE_SPACE, S, 0x3920},
    {"F1", SDL_SCANCODE_F1, 0, 0x3B00},
    {"F10", SDL_SCANCODE_F10, 0, 0x4400},
    {"shift F1", SDL_SCANCODE_F1, S, 0x5400},
    {"ctrl F1", SDL_SCANCODE_F1, C, 0x5E00},
    {"ctrl F3", SDL_SCANCODE_F3, C, 0x6000},
    {"alt F1", SDL_SCANCODE_F1, A, 0x6800},
    {"alt F10", SDL_SCANCODE_F10, A, 0x7100},
    {"F11", SDL_SCANCODE_F11, 0, 0x8500},
    {"F12", SDL_SCANCODE_F12, 0, 0x8600},
    {"up arrow gives character 0", SDL_SCANCODE_UP, 0, 0x4800},
    {"left", SDL_SCANCODE_LEFT, 0, 0x4B00},
    {"right", SDL_SCANCODE_RIGHT, 0, 0x4D00},
    {"down", SDL_SCANCODE_DOWN, 0, 0x5000},
    {"home", SDL_SCANCODE_HOME, 0, 0x4700},
    {"end", SDL_SCANCODE_END, 0, 0x4F00},
    {"page up", SDL_SCANCODE_PAGEUP, 0, 0x4900},
    {"page down", SDL_SCANCODE_PAGEDOWN, 0, 0x5100},
    {"insert", SDL_SCANCODE_INSERT, 0, 0x5200},
    {"delete", SDL_SCANCODE_DELETE, 0, 0x5300},
    {"shift insert stays insert", SDL_SCANCODE_INSERT, S, 0x5200},
    {"shift delete stays delete", SDL_SCANCODE_DELETE, S, 0x5300},
    {"grey keys ignore num lock", SDL_SCANCODE_HOME, N, 0x4700},
    {"ctrl left", SDL_SCANCODE_LEFT, C, 0x7300},
    {"ctrl right", SDL_SCANCODE_RIGHT, C, 0x7400},
    {"ctrl end", SDL_SCANCODE_END, C, 0x7500},
    {"ctrl home", SDL_SCANCODE_HOME, C, 0x7700},
    {"ctrl page up", SDL_SCANCODE_PAGEUP, C, 0x8400},
    {"ctrl page down", SDL_SCANCODE_PAGEDOWN, C, 0x7600},
    {"ctrl up: enhanced only, none", SDL_SCANCODE_UP, C, 0},
    {"keypad 8 without num lock", SDL_SCANCODE_KP_8, 0, 0x4800},
    {"keypad 8 with num lock", SDL_SCANCODE_KP_8, N, 0x4838},
    {"keypad 8 num lock and shift", SDL_SCANCODE_KP_8, N | S, 0x4800},
    {"keypad 5 without num lock", SDL_SCANCODE_KP_5, 0, 0},
    {"keypad 0 with num lock", SDL_SCANCODE_KP_0, N, 0x5230},
    {"keypad period with num lock", SDL_SCANCODE_KP_PERIOD, N, 0x532E},
    {"keypad plus", SDL_SCANCODE_KP_PLUS, 0, 0x4E2B},
    {"keypad minus", SDL_SCANCODE_KP_MINUS, 0, 0x4A2D},
    {"keypad star", SDL_SCANCODE_KP_MULTIPLY, 0, 0x372A},
    {"keypad enter", SDL_SCANCODE_KP_ENTER, 0, 0x1C0D},
    {"keypad slash", SDL_SCANCODE_KP_DIVIDE, S, 0x352F},
    {"alt escape: enhanced only, none", SDL_SCANCODE_ESCAPE, A, 0},
};

TEST(Keymap, HostKeysGiveTheBiosCodesOfTheUsKeyboard) {
    for (const HostKeyCase& c : kHostKeys) {
        PcKey key;
        // Without a PC key the lookup below would mean nothing, so a failure here ends the whole
        // test and the remaining rows are not run.
        ASSERT_TRUE(pcKeyFromSdl(c.sdlScancode, key)) << c.what;
        BiosKey bios{};
        bool given = biosKeyFor(key, c.shift, bios);
        if (c.expected == 0) {
            EXPECT_FALSE(given) << c.what;
            // biosKeyFor leaves bios alone when it returns false, so there is no code to compare.
            continue;
        }
        ASSERT_TRUE(given) << c.what;
        EXPECT_EQ(bios.scanCode << 8 | bios.character, c.expected) << c.what;
    }
}

// These scan codes fall outside the letter, digit and function key ranges and match no entry of
// the pair table, so the scan stays 0. Modifiers reach the key lookup only as shift-state bits.
TEST(Keymap, ModifierKeysAndUnknownKeysAreNoPcKeys) {
    PcKey key;
    EXPECT_FALSE(pcKeyFromSdl(SDL_SCANCODE_LSHIFT, key));
    EXPECT_FALSE(pcKeyFromSdl(SDL_SCANCODE_LCTRL, key));
    EXPECT_FALSE(pcKeyFromSdl(SDL_SCANCODE_APPLICATION, key));
    EXPECT_FALSE(pcKeyFromSdl(9999, key));
}

struct NameCase {
    const char* name;
    uint16_t expected;  // 0 = unknown
    // Bits the name implies, compared only for names that are known.
    uint8_t shiftBits;
};

// The refused names fail at different steps: "Ctrl+1" is a real key without a code, "F13" is out
// of range, "Shift+" has nothing after the prefix, "Hyper+" is no known prefix, and "Enterr" shows
// that names must match in full. "#" is found as Shift+3, hence 0x0423 with S.
const NameCase kNames[] = {
    {"a", 0x1E61, 0},         {"Q", 0x1051, S},  // an upper-case letter is typed with Shift
    {"7", 0x0837, 0},         {"+", 0x0D2B, S},
    {"#", 0x0423, S},         {"Enter", 0x1C0D, 0},
    {"enter", 0x1C0D, 0},     {"Esc", 0x011B, 0},
    {"Tab", 0x0F09, 0},       {"Shift+Tab", 0x0F00, S},
    {"Space", 0x3920, 0},     {"Backspace", 0x0E08, 0},
    {"Up", 0x4800, 0},        {"PgDn", 0x5100, 0},
    {"Ins", 0x5200, 0},       {"Del", 0x5300, 0},
    {"F10", 0x4400, 0},       {"Shift+F1", 0x5400, S},
    {"Ctrl+F2", 0x5F00, C},   {"Alt+F10", 0x7100, A},
    {"Alt+P", 0x1900, A | S}, {"alt+q", 0x1000, A},
    {"Ctrl+a", 0x1E01, C},    {"Ctrl+Left", 0x7300, C},
    {"Ctrl+End", 0x7500, C},  {"Shift+a", 0x1E41, S},
    {"Shift+1", 0x0221, S},   {"Alt+1", 0x7800, A},
    {"Ctrl+1", 0, 0},         {"F13", 0, 0},
    {"Shift+", 0, 0},         {"Hyper+a", 0, 0},
    {"Enterr", 0, 0},
};

TEST(Keymap, ScriptKeyNames) {
    for (const NameCase& c : kNames) {
        BiosKey key{};
        // No row expects 0xFF, so a successful call that forgot to set the bits would fail the
        // comparison below.
        uint8_t bits = 0xFF;
        bool known = keyNameToBios(c.name, key, bits);
        if (c.expected == 0) {
            EXPECT_FALSE(known) << c.name;
            continue;
        }
        ASSERT_TRUE(known) << c.name;
        // The shift and the | work on int, so the packed value is compared with the expected code
        // without being cut to a byte.
        EXPECT_EQ(key.scanCode << 8 | key.character, c.expected) << c.name;
        EXPECT_EQ(bits, c.shiftBits) << c.name;
    }
}

}  // namespace keymap_test
}  // namespace platform
