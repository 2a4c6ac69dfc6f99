// The input script language: one command a line, '#' starts a comment line or ends a line
// after the arguments. click and dclick become press and release actions, type becomes keys.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "platform/code_page.h"
#include "platform/host/keymap.h"
#include "platform/host/script_internal.h"
#include "platform/script.h"

namespace platform {
namespace {

// Script positions use the mouse driver's screen, so the highest accepted are X 639 and Y 349.
constexpr int kScreenW = 640;
constexpr int kScreenH = 350;

// The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes
// from 0x80 up have where char is signed.
std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Accepts plain decimal digits only, so a sign, a blank or a fraction is refused. value is also
// set when the number is out of range; callers use it only on true.
bool parseNumber(const std::string& text, long long low, long long high, long long& value) {
    // Twelve digits fit easily in a long long, so strtoll cannot overflow.
    if (text.empty() || text.size() > 12) return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    value = std::strtoll(text.c_str(), nullptr, 10);
    return value >= low && value <= high;
}

// Argument checks for one script line. Each returns false after writing the reason to the caller's
// error string, so parseScript can pass the result straight on.
struct LineParser {
    int line;
    std::vector<std::string> args;  // after the command word, comment removed
    std::string& error;

    bool fail(const std::string& reason) {
        error = "line " + std::to_string(line) + ": " + reason;
        return false;
    }

    bool expectArgs(const std::string& command, std::size_t count, const char* usage) {
        if (args.size() != count) return fail("'" + command + "' needs " + usage);
        return true;
    }

    bool modifier(const std::string& name, uint8_t& bits) {
        std::string m = lower(name);
        if (m == "shift")
            bits = kLeftShift;
        else if (m == "ctrl")
            bits = kCtrl;
        else if (m == "alt")
            bits = kAlt;
        else
            return fail("unknown modifier '" + name + "' (Shift, Ctrl or Alt)");
        return true;
    }

    // The mask uses the mouse driver's button bits: 1 left, 2 right, so both is 3.
    bool button(const std::string& name, int& mask) {
        std::string b = lower(name);
        if (b == "left")
            mask = 1;
        else if (b == "right")
            mask = 2;
        else if (b == "both")
            mask = 3;
        else
            return fail("unknown button '" + name + "' (left, right or both)");
        return true;
    }

    // Reads args[first] and the one after it without a size check, so the argument count must be
    // checked beforehand. x and y change only when both numbers are good.
    bool position(std::size_t first, int& x, int& y) {
        long long vx = 0, vy = 0;
        if (!parseNumber(args[first], 0, kScreenW - 1, vx)) {
            return fail("X must be a number from 0 to " + std::to_string(kScreenW - 1));
        }
        if (!parseNumber(args[first + 1], 0, kScreenH - 1, vy)) {
            return fail("Y must be a number from 0 to " + std::to_string(kScreenH - 1));
        }
        x = static_cast<int>(vx);
        y = static_cast<int>(vy);
        return true;
    }
};

// press true adds the mask's buttons to those already down when the action runs, false takes them
// away; the pointer moves to x, y in either case.
ScriptAction mouseAction(int line, int x, int y, bool press, int mask) {
    ScriptAction a;
    a.kind = ScriptAction::Kind::Mouse;
    a.line = line;
    a.x = x;
    a.y = y;
    a.setButtons = press;
    a.buttonMask = mask;
    return a;
}

// Turns UTF-8 text into one key action per character. On failure the actions already added stay in
// out; loadScript discards them.
bool typeText(LineParser& p, const std::string& text, std::vector<ScriptAction>& out) {
    if (text.empty()) return p.fail("'type' needs a text");
    std::size_t pos = 0;
    while (pos < text.size()) {
        uint32_t codePoint = nextUtf8(text, pos);
        uint8_t character = cp437FromUnicode(codePoint);
        // 0 is taken to mean that code page 437 has no such character.
        if (character == 0) return p.fail("'type' cannot type a character of the text");
        ScriptAction a;
        a.kind = ScriptAction::Kind::Key;
        a.line = p.line;
        // Scan code 0 serves characters without a PC key; the runner then pushes this pair as it
        // is. With a PC key, the runner works out the code from that key and the modifiers held at
        // the time.
        a.key = BiosKey{character, 0};
        PcKey key;
        bool shift = false;
        if (pcKeyForCharacter(static_cast<char>(character), key, shift)) {
            a.shiftBits = shift ? kLeftShift : 0;
            a.hasPcKey = true;
            a.pcKey = key;
        }
        out.push_back(a);
    }
    return true;
}

}  // namespace

// Parses the whole script before anything runs and stops at the first bad line. On false, actions
// may hold the lines before it, so the caller must not use them. A text with no commands is valid
// and gives an empty list.
bool parseScript(const std::string& text, std::vector<ScriptAction>& actions, std::string& error) {
    actions.clear();
    std::istringstream input(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(input, raw)) {
        ++lineNumber;
        // The script file is read in binary mode, so CR LF line ends leave a CR here, which would
        // otherwise become part of a typed text.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::size_t start = raw.find_first_not_of(" \t");
        if (start == std::string::npos || raw[start] == '#') continue;
        std::size_t wordEnd = raw.find_first_of(" \t", start);
        std::string word =
            raw.substr(start, wordEnd == std::string::npos ? std::string::npos : wordEnd - start);
        // Commands match in any case; word keeps the spelling of the script for the error message.
        std::string command = lower(word);
        LineParser p{lineNumber, {}, error};

        if (command == "type") {
            // Skips just the one separator after the command, so further blanks are typed, and so
            // is a '#': "type a #1" types four characters.
            std::string rest = wordEnd == std::string::npos ? "" : raw.substr(wordEnd + 1);
            if (!typeText(p, rest, actions)) return false;
            continue;
        }
        std::istringstream words(wordEnd == std::string::npos ? "" : raw.substr(wordEnd));
        std::string arg;
        // Only a word that begins with '#' starts a comment. "move 10 20 #x" has two arguments,
        // while "move 10 20#x" fails because "20#x" is no number.
        while (words >> arg) {
            // The rest is a comment, except for the key named '#'.
            if (arg[0] == '#' && !(command == "key" && p.args.empty())) break;
            p.args.push_back(arg);
        }

        ScriptAction a;
        a.line = lineNumber;
        if (command == "key") {
            if (!p.expectArgs(command, 1, "a key name")) return false;
            a.kind = ScriptAction::Kind::Key;
            if (!keyNameToPcKey(p.args[0], a.pcKey, a.shiftBits)) {
                return p.fail("unknown key '" + p.args[0] + "'");
            }
            a.hasPcKey = true;
            actions.push_back(a);
        } else if (command == "hold" || command == "release") {
            // release has two forms, told apart by the argument count: "release Shift" lets go of
            // a modifier, "release left 10 20" a mouse button.
            if (command == "release" && p.args.size() == 3) {
                int mask = 0, x = 0, y = 0;
                if (!p.button(p.args[0], mask) || !p.position(1, x, y)) return false;
                actions.push_back(mouseAction(lineNumber, x, y, false, mask));
                continue;
            }
            if (!p.expectArgs(command, 1, "Shift, Ctrl or Alt")) return false;
            a.kind = command == "hold" ? ScriptAction::Kind::Hold : ScriptAction::Kind::Release;
            if (!p.modifier(p.args[0], a.shiftBits)) return false;
            actions.push_back(a);
        } else if (command == "move") {
            if (!p.expectArgs(command, 2, "X and Y")) return false;
            int x = 0, y = 0;
            if (!p.position(0, x, y)) return false;
            // An empty mask takes no button away, so a move between press and release drags with
            // the button still down.
            ScriptAction move = mouseAction(lineNumber, x, y, false, 0);
            actions.push_back(move);
        } else if (command == "press" || command == "click" || command == "dclick") {
            if (!p.expectArgs(command, 3, "a button, X and Y")) return false;
            int mask = 0, x = 0, y = 0;
            if (!p.button(p.args[0], mask) || !p.position(1, x, y)) return false;
            // A press alone has no release, hence 0. dclick gives four actions: press, release,
            // press, release. They stay separate because the runner lets the program read the
            // mouse between them.
            int clicks = command == "press" ? 0 : command == "click" ? 1 : 2;
            if (clicks == 0) {
                actions.push_back(mouseAction(lineNumber, x, y, true, mask));
            }
            for (int i = 0; i < clicks; ++i) {
                actions.push_back(mouseAction(lineNumber, x, y, true, mask));
                actions.push_back(mouseAction(lineNumber, x, y, false, mask));
            }
        } else if (command == "wait") {
            long long ms = 0;
            if (!p.expectArgs(command, 1, "a number of milliseconds")) return false;
            // At most 24 hours, 86,400,000 ms; the runner multiplies this by 1000 for
            // microseconds, which stays far inside 64 bits.
            if (!parseNumber(p.args[0], 0, 24LL * 3600 * 1000, ms)) {
                return p.fail("'wait' needs a number of milliseconds");
            }
            a.kind = ScriptAction::Kind::Wait;
            a.ms = static_cast<uint64_t>(ms);
            actions.push_back(a);
        } else if (command == "snapshot") {
            if (!p.expectArgs(command, 1, "a file name")) return false;
            a.kind = ScriptAction::Kind::Snapshot;
            // Arguments are split at blanks, so the file name cannot contain any.
            a.file = p.args[0];
            actions.push_back(a);
        } else if (command == "midi") {
            if (p.args.empty()) return p.fail("'midi' needs bytes in hexadecimal");
            a.kind = ScriptAction::Kind::Midi;
            for (const std::string& text : p.args) {
                // One or two digits per byte: "9" is 0x09 and "3C" is 60, while "903C" is refused.
                // The length limit keeps the narrowing to uint8_t below from losing bits.
                const bool hex =
                    text.size() <= 2 && std::all_of(text.begin(), text.end(), [](char c) {
                        return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                    });
                if (!hex) return p.fail("'midi' needs bytes in hexadecimal such as 90 3C 64");
                a.bytes.push_back(static_cast<uint8_t>(std::strtoul(text.c_str(), nullptr, 16)));
            }
            actions.push_back(a);
        } else if (command == "end") {
            if (!p.expectArgs(command, 0, "no arguments")) return false;
            // Lines after end are still parsed, so a mistake there rejects the script although the
            // runner would not reach it.
            a.kind = ScriptAction::Kind::End;
            actions.push_back(a);
        } else {
            return p.fail("unknown command '" + word + "'");
        }
    }
    return true;
}

// The modifier bits are dropped, since the BIOS pair already reflects a prefix such as Alt+. For
// an unknown name both outputs stay as they were.
bool keyFromName(const std::string& name, unsigned char& character, unsigned char& scanCode) {
    BiosKey key;
    uint8_t bits = 0;
    if (!keyNameToBios(name, key, bits)) return false;
    character = key.character;
    scanCode = key.scanCode;
    return true;
}

}  // namespace platform
