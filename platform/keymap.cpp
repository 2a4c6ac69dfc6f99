// Key tables of the US PC keyboard and the BIOS keyboard handler's choice among them.
#include "platform/host/keymap.h"

#include <SDL_scancode.h>

#include <array>
#include <cctype>
#include <cstring>

namespace platform {
namespace {

// Codes are (scan code << 8) | character; 0 means the BIOS gives no key.
struct KeyRow {
    // The column is picked from the shift state by biosKeyFor. The shift column also serves Caps
    // Lock on letters and Num Lock on the keypad.
    uint16_t normal, shift, ctrl, alt;
};

constexpr uint16_t code(uint8_t scan, uint8_t character) {
    return static_cast<uint16_t>(scan << 8 | character);
}

// Scan codes in alphabetical order, indexed by letter: entry 0 is A (0x1E), entry 25 is Z (0x2C).
// The order must hold, because both the table and the SDL mapping index by it.
constexpr const char kLetterScans[] =
    "\x1E\x30\x2E\x20\x12\x21\x22\x23\x17\x24\x25\x26\x32"
    "\x31\x18\x19\x10\x13\x1F\x14\x16\x2F\x11\x2D\x15\x2C";

// Rows are indexed by scan code, so the size is the highest one used, 0x58, plus one. Rows that
// are never put stay all zero, which biosKeyFor reports as no key.
std::array<KeyRow, 0x59> buildTable() {
    std::array<KeyRow, 0x59> t{};
    auto put = [&t](uint8_t scan, uint16_t normal, uint16_t shift, uint16_t ctrl, uint16_t alt) {
        t[scan] = KeyRow{normal, shift, ctrl, alt};
    };
    put(0x01, 0x011B, 0x011B, 0x011B, 0);
    const char digits[] = "1234567890";
    const char shifted[] = "!@#$%^&*()";
    // The scan codes follow the key row, with 0 after 9. For '4', i is 3: scan 0x05, shifted '$',
    // Alt code 0x7B00.
    for (int i = 0; i < 10; ++i) {
        uint8_t scan = static_cast<uint8_t>(0x02 + i);
        put(scan, code(scan, digits[i]), code(scan, shifted[i]), 0, code(0x78 + i, 0));
    }
    // These two come after the loop because put replaces a whole row. 0x0300 counts as a key
    // although its character is 0, since only a code that is zero as a whole means none.
    t[0x03].ctrl = 0x0300;  // Ctrl+2 gives NUL
    t[0x07].ctrl = 0x071E;  // Ctrl+6 gives RS
    put(0x0C, 0x0C2D, 0x0C5F, 0x0C1F, 0x8200);
    put(0x0D, 0x0D3D, 0x0D2B, 0, 0x8300);
    put(0x0E, 0x0E08, 0x0E08, 0x0E7F, 0);
    put(0x0F, 0x0F09, 0x0F00, 0, 0);
    put(0x1A, 0x1A5B, 0x1A7B, 0x1A1B, 0);
    put(0x1B, 0x1B5D, 0x1B7D, 0x1B1D, 0);
    put(0x1C, 0x1C0D, 0x1C0D, 0x1C0A, 0);
    put(0x27, 0x273B, 0x273A, 0, 0);
    put(0x28, 0x2827, 0x2822, 0, 0);
    put(0x29, 0x2960, 0x297E, 0, 0);
    put(0x2B, 0x2B5C, 0x2B7C, 0x2B1C, 0);
    put(0x33, 0x332C, 0x333C, 0, 0);
    put(0x34, 0x342E, 0x343E, 0, 0);
    put(0x35, 0x352F, 0x353F, 0, 0);
    put(0x37, 0x372A, 0x372A, 0, 0);
    put(0x39, 0x3920, 0x3920, 0x3920, 0x3920);
    // The high byte changes with the modifier: F3 (i = 2) gives 0x3D00, with Shift 0x5600, with
    // Ctrl 0x6000 and with Alt 0x6A00.
    for (int i = 0; i < 10; ++i) {
        put(static_cast<uint8_t>(0x3B + i), code(0x3B + i, 0), code(0x54 + i, 0), code(0x5E + i, 0),
            code(0x68 + i, 0));
    }
    // Keypad: without Num Lock the movement keys, with Shift (or Num Lock) the digits.
    put(0x47, 0x4700, 0x4737, 0x7700, 0);
    put(0x48, 0x4800, 0x4838, 0, 0);
    put(0x49, 0x4900, 0x4939, 0x8400, 0);
    put(0x4A, 0x4A2D, 0x4A2D, 0, 0);
    put(0x4B, 0x4B00, 0x4B34, 0x7300, 0);
    // The 5 has no movement meaning, so without Num Lock or Shift it gives no key.
    put(0x4C, 0, 0x4C35, 0, 0);
    put(0x4D, 0x4D00, 0x4D36, 0x7400, 0);
    put(0x4E, 0x4E2B, 0x4E2B, 0, 0);
    put(0x4F, 0x4F00, 0x4F31, 0x7500, 0);
    put(0x50, 0x5000, 0x5032, 0, 0);
    put(0x51, 0x5100, 0x5133, 0x7600, 0);
    put(0x52, 0x5200, 0x5230, 0, 0);
    put(0x53, 0x5300, 0x532E, 0, 0);
    put(0x56, 0x565C, 0x567C, 0, 0);
    put(0x57, 0x8500, 0x8700, 0x8900, 0x8B00);
    put(0x58, 0x8600, 0x8800, 0x8A00, 0x8C00);
    for (int i = 0; i < 26; ++i) {
        uint8_t scan = static_cast<uint8_t>(kLetterScans[i]);
        // Ctrl gives the letter's place in the alphabet, so A has 0x1E61, 0x1E41, 0x1E01 and
        // 0x1E00 across its row.
        put(scan, code(scan, 'a' + i), code(scan, 'A' + i), code(scan, 1 + i), code(scan, 0));
    }
    return t;
}

// Built on the first call and only read after that; the language makes the initialization of a
// local static happen once even when threads race to it.
const std::array<KeyRow, 0x59>& table() {
    static const std::array<KeyRow, 0x59> t = buildTable();
    return t;
}

bool isLetterScan(uint8_t scan) {
    // The length 26 leaves out the string's terminating zero, so scan 0 is not taken for a letter.
    return std::memchr(kLetterScans, scan, 26) != nullptr;
}

bool isKeypadDigitScan(uint8_t scan) {
    // The range also spans keypad minus (0x4A) and plus (0x4E), which have no movement meaning for
    // Num Lock to switch.
    return scan >= 0x47 && scan <= 0x53 && scan != 0x4A && scan != 0x4E;
}

bool equalsIgnoringCase(const std::string& a, const char* b) {
    std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        // tolower needs a value in the unsigned char range; a plain char above 0x7F could be
        // negative.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

bool startsWithIgnoringCase(const std::string& text, const char* prefix) {
    std::size_t n = std::strlen(prefix);
    return text.size() >= n && equalsIgnoringCase(text.substr(0, n), prefix);
}

struct NamedKey {
    const char* name;
    PcKey key;
};

// Movement keys are marked grey so that Shift cannot turn them into digits: "Shift+Up" stays
// 0x4800 instead of becoming '8'. F1 to F10 are computed in keyNameToPcKey, but F11 and F12 need
// entries because their scan codes do not continue from F10's 0x44.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", {0x1C, false}}, {"Esc", {0x01, false}},   {"Escape", {0x01, false}},
    {"Tab", {0x0F, false}},   {"Space", {0x39, false}}, {"Backspace", {0x0E, false}},
    {"Up", {0x48, true}},     {"Down", {0x50, true}},   {"Left", {0x4B, true}},
    {"Right", {0x4D, true}},  {"Home", {0x47, true}},   {"End", {0x4F, true}},
    {"PgUp", {0x49, true}},   {"PgDn", {0x51, true}},   {"Ins", {0x52, true}},
    {"Insert", {0x52, true}}, {"Del", {0x53, true}},    {"Delete", {0x53, true}},
    {"F11", {0x57, false}},   {"F12", {0x58, false}},
};

}  // namespace

// Looks up the key's row and picks one column, with Alt ahead of Ctrl and Ctrl ahead of Shift and
// the locks. Returns false for a scan code outside the table or a combination without a code, and
// writes out only on success.
bool biosKeyFor(PcKey key, uint8_t shiftState, BiosKey& out) {
    if (key.scan == 0 || key.scan >= table().size()) return false;
    const KeyRow& row = table()[key.scan];
    bool shift = (shiftState & (kLeftShift | kRightShift)) != 0;
    uint16_t value = 0;
    // Must come before the Alt and Ctrl branches: this key shares row 0x35 with the main slash,
    // whose Shift column holds '?'.
    if (key.grey && key.scan == 0x35) {
        // Grey slash: the character without Shift's effect, nothing with Ctrl or Alt.
        value = (shiftState & (kCtrl | kAlt)) ? 0 : 0x352F;
    } else if (shiftState & kAlt) {
        value = row.alt;
    } else if (shiftState & kCtrl) {
        // Also reached by grey keys, so Ctrl+Left on the arrow block gives 0x7300.
        value = row.ctrl;
    } else if (key.grey && isKeypadDigitScan(key.scan)) {
        value = row.normal;  // grey movement keys ignore Shift and Num Lock
    } else {
        // Each lock inverts Shift instead of adding to it: Caps Lock with Shift on A gives 0x1E61
        // again, and Num Lock with Shift on keypad 8 gives 0x4800.
        bool useShifted = shift;
        if (isLetterScan(key.scan) && (shiftState & kCapsLock)) useShifted = !useShifted;
        if (isKeypadDigitScan(key.scan) && (shiftState & kNumLock)) useShifted = !useShifted;
        value = useShifted ? row.shift : row.normal;
    }
    if (value == 0) return false;
    out.character = static_cast<uint8_t>(value & 0xFF);
    out.scanCode = static_cast<uint8_t>(value >> 8);
    return true;
}

// Turns a key position into a PC scan code, independent of the host's layout. The key is cleared
// first, so on false its scan is 0. The three ranges rely on SDL numbering letters, digits (1 to
// 9, then 0) and F1 to F10 without gaps.
bool pcKeyFromSdl(int sdlScancode, PcKey& key) {
    key = PcKey{};
    int s = sdlScancode;
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) {
        key.scan = static_cast<uint8_t>(kLetterScans[s - SDL_SCANCODE_A]);
    } else if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_0) {
        key.scan = static_cast<uint8_t>(0x02 + (s - SDL_SCANCODE_1));
    } else if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F10) {
        key.scan = static_cast<uint8_t>(0x3B + (s - SDL_SCANCODE_F1));
    } else {
        struct Pair {
            int sdl;
            uint8_t scan;
            bool grey;
        };
        // The grey flag tells apart keys that share a scan code: Insert and keypad 0 are both
        // 0x52, but only keypad 0 follows Num Lock. On keypad Enter it changes nothing in
        // biosKeyFor, since 0x1C is no keypad digit.
        static constexpr Pair kOthers[] = {
            {SDL_SCANCODE_RETURN, 0x1C, false},
            {SDL_SCANCODE_ESCAPE, 0x01, false},
            {SDL_SCANCODE_BACKSPACE, 0x0E, false},
            {SDL_SCANCODE_TAB, 0x0F, false},
            {SDL_SCANCODE_SPACE, 0x39, false},
            {SDL_SCANCODE_MINUS, 0x0C, false},
            {SDL_SCANCODE_EQUALS, 0x0D, false},
            {SDL_SCANCODE_LEFTBRACKET, 0x1A, false},
            {SDL_SCANCODE_RIGHTBRACKET, 0x1B, false},
            {SDL_SCANCODE_BACKSLASH, 0x2B, false},
            {SDL_SCANCODE_NONUSHASH, 0x2B, false},
            {SDL_SCANCODE_SEMICOLON, 0x27, false},
            {SDL_SCANCODE_APOSTROPHE, 0x28, false},
            {SDL_SCANCODE_GRAVE, 0x29, false},
            {SDL_SCANCODE_COMMA, 0x33, false},
            {SDL_SCANCODE_PERIOD, 0x34, false},
            {SDL_SCANCODE_SLASH, 0x35, false},
            {SDL_SCANCODE_F11, 0x57, false},
            {SDL_SCANCODE_F12, 0x58, false},
            {SDL_SCANCODE_INSERT, 0x52, true},
            {SDL_SCANCODE_HOME, 0x47, true},
            {SDL_SCANCODE_PAGEUP, 0x49, true},
            {SDL_SCANCODE_DELETE, 0x53, true},
            {SDL_SCANCODE_END, 0x4F, true},
            {SDL_SCANCODE_PAGEDOWN, 0x51, true},
            {SDL_SCANCODE_RIGHT, 0x4D, true},
            {SDL_SCANCODE_LEFT, 0x4B, true},
            {SDL_SCANCODE_DOWN, 0x50, true},
            {SDL_SCANCODE_UP, 0x48, true},
            {SDL_SCANCODE_KP_DIVIDE, 0x35, true},
            {SDL_SCANCODE_KP_MULTIPLY, 0x37, false},
            {SDL_SCANCODE_KP_MINUS, 0x4A, false},
            {SDL_SCANCODE_KP_PLUS, 0x4E, false},
            {SDL_SCANCODE_KP_ENTER, 0x1C, true},
            {SDL_SCANCODE_KP_1, 0x4F, false},
            {SDL_SCANCODE_KP_2, 0x50, false},
            {SDL_SCANCODE_KP_3, 0x51, false},
            {SDL_SCANCODE_KP_4, 0x4B, false},
            {SDL_SCANCODE_KP_5, 0x4C, false},
            {SDL_SCANCODE_KP_6, 0x4D, false},
            {SDL_SCANCODE_KP_7, 0x47, false},
            {SDL_SCANCODE_KP_8, 0x48, false},
            {SDL_SCANCODE_KP_9, 0x49, false},
            {SDL_SCANCODE_KP_0, 0x52, false},
            {SDL_SCANCODE_KP_PERIOD, 0x53, false},
            {SDL_SCANCODE_NONUSBACKSLASH, 0x56, false},
        };
        for (const Pair& p : kOthers) {
            if (p.sdl == s) {
                key.scan = p.scan;
                key.grey = p.grey;
                break;
            }
        }
    }
    return key.scan != 0;
}

// Finds how a printable ASCII character is typed on the US keyboard. The lowest scan code wins, so
// '*' resolves to Shift+8 (scan 0x09) and not to the keypad star at 0x37. The outputs are
// untouched when it returns false.
bool pcKeyForCharacter(char character, PcKey& key, bool& shift) {
    unsigned char c = static_cast<unsigned char>(character);
    if (c < 0x20 || c > 0x7E) return false;
    // The main block only: the keypad's characters are typed on the main keys too.
    for (uint8_t scan = 1; scan <= 0x39; ++scan) {
        const KeyRow& row = table()[scan];
        if (row.normal != 0 && (row.normal & 0xFF) == c) {
            key = PcKey{scan, false};
            shift = false;
            return true;
        }
        if (row.shift != 0 && (row.shift & 0xFF) == c && (row.normal & 0xFF) != 0) {
            key = PcKey{scan, false};
            shift = true;
            return true;
        }
    }
    return false;
}

// Parses names such as "Ctrl+Left" or "F10" into a key and shift bits. A name counts as known only
// if the combination has a BIOS code. On failure shiftBits is unchanged, but pc may already have
// been written.
bool keyNameToPcKey(const std::string& name, PcKey& pc, uint8_t& shiftBits) {
    std::string rest = name;
    uint8_t bits = 0;
    // Strips prefixes in whatever order they come; a bare "Shift+" ends up empty and is refused
    // below.
    for (;;) {
        if (rest.size() > 1 && startsWithIgnoringCase(rest, "Shift+")) {
            bits |= kLeftShift;
            rest.erase(0, 6);
        } else if (rest.size() > 1 && startsWithIgnoringCase(rest, "Ctrl+")) {
            bits |= kCtrl;
            rest.erase(0, 5);
        } else if (rest.size() > 1 && startsWithIgnoringCase(rest, "Alt+")) {
            bits |= kAlt;
            rest.erase(0, 4);
        } else {
            break;
        }
    }
    if (rest.empty()) return false;
    if (rest.size() == 1) {
        bool needsShift = false;
        if (!pcKeyForCharacter(rest[0], pc, needsShift)) return false;
        // An upper-case letter implies Shift even after another prefix: "Alt+P" yields kAlt and
        // kLeftShift, though the code comes from the Alt column.
        if (needsShift) bits |= kLeftShift;
    } else {
        bool found = false;
        for (const NamedKey& named : kNamedKeys) {
            if (equalsIgnoringCase(rest, named.name)) {
                pc = named.key;
                found = true;
                break;
            }
        }
        // A number outside 1 to 10 leaves found false, so "F13" is refused. "F10" gives 0x3B + 9 =
        // 0x44.
        if (!found && (rest[0] == 'F' || rest[0] == 'f') && rest.size() <= 3) {
            int number = 0;
            for (std::size_t i = 1; i < rest.size(); ++i) {
                if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
                number = number * 10 + (rest[i] - '0');
            }
            if (number >= 1 && number <= 10) {
                pc = PcKey{static_cast<uint8_t>(0x3B + number - 1), false};
                found = true;
            }
        }
        if (!found) return false;
    }
    BiosKey key;
    // Refuses a real key without a code in this combination, such as "Ctrl+1".
    if (!biosKeyFor(pc, bits, key)) return false;
    shiftBits = bits;
    return true;
}

bool keyNameToBios(const std::string& name, BiosKey& key, uint8_t& shiftBits) {
    PcKey pc;
    // The order matters: the first call fills in the pc and shiftBits that the second one reads.
    return keyNameToPcKey(name, pc, shiftBits) && biosKeyFor(pc, shiftBits, key);
}

}  // namespace platform
