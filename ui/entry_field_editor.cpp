/*
 * Two blocking line editors that draw straight to the screen and loop on waitKeyWithCursor() until
 * an exit key arrives. Both ask exitResult() first and edit a local string, so the caller's value
 * changes only on Enter. editText() keeps a cursor inside the text and redraws from the point of
 * change, while editInteger() only adds or removes characters at the end.
 */
#include "ui/entry_field_editor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/bios.h"
#include "ui/graphics.h"
#include "ui/input.h"

namespace {

// Result of a key that ends either editor, or -1.
int exitResult(const KeyResult& key, const EditKeys& keys) {
    // Extended keys carry scan codes, which may equal a character code, so they never end an
    // editor.
    if (key.kind != kKeyCharacter) return -1;
    if (key.code == kKeyEnter) return 0;
    if (key.code == kKeyEscape) return 1;
    // A 0 means that the exit key is not in use. Enter and Escape are tested earlier and win over
    // an exit key with the same code.
    if (keys.exitKey2 != 0 && key.code == keys.exitKey2) return 2;
    if (keys.exitKey3 != 0 && key.code == keys.exitKey3) return 3;
    return -1;
}

void blankCells(int x, int y, int count, int fg, int bg) {
    // A negative count cast to size_t would ask for a gigantic string.
    if (count <= 0) return;
    const std::string blanks(static_cast<std::size_t>(count), ' ');
    drawText(x, y, blanks.c_str(), fg, bg, false);
}

bool isBlank(char c) {
    return c == ' ';
}

}  // namespace

int16_t editText(const char* prompt, TextString& value, int maxLength, int promptColour,
                 int textColour, int background, bool toUpper, int x, int y, bool restore,
                 const EditKeys& keys) {
    if (maxLength < 1 || maxLength > 80) return 1;
    std::string text = value.text();
    if (static_cast<int>(text.size()) > maxLength) text.resize(static_cast<std::size_t>(maxLength));
    const int promptLength = static_cast<int>(std::strlen(prompt));
    const int textX = x + 8 * promptLength;
    drawText(x, y, prompt, promptColour, background, false);
    drawText(textX, y, text.c_str(), textColour, background, false);

    // Redraws from position from onwards, blanking what a shorter text left behind.
    auto redrawFrom = [&](std::size_t from, std::size_t oldLength) {
        from = std::min(from, text.size());
        std::string tail = text.substr(from);
        // One cell past the longer text is cleared too, where a cursor at the end stands. Deleting
        // B from "ABCD" redraws from 1: "CD" and 5 - 1 - 2 = 2 blanks.
        const std::size_t end = std::max(oldLength, text.size()) + 1;
        tail.append(end - from - tail.size(), ' ');
        drawText(textX + 8 * static_cast<int>(from), y, tail.c_str(), textColour, background,
                 false);
    };

    // The cursor is an index from 0 to text.size(), where the last value means behind the text;
    // every branch has to keep it in that range.
    std::size_t cursor = text.size();
    bool firstKey = true;
    int16_t result = 1;
    for (;;) {
        const KeyResult key =
            waitKeyWithCursor(textX + 8 * static_cast<int>(cursor), y, textColour, background,
                              false, toUpper, keys.clickValue, !firstKey);
        const bool wasFirst = firstKey;
        // Cleared by every key, not just by characters: after Home, a typed x is inserted into the
        // old text instead of replacing it.
        firstKey = false;
        const int done = exitResult(key, keys);
        // Exit keys are handled before editing, so a character chosen as exit key can't be typed
        // into the text.
        if (done >= 0) {
            if (done == 0) value = text.c_str();
            result = static_cast<int16_t>(done);
            break;
        }
        // Taken before the change, so that redrawFrom() knows how many cells the old text filled.
        const std::size_t oldLength = text.size();
        if (key.kind == kKeyExtended) {
            switch (key.code) {
                case kScanHome:
                    cursor = 0;
                    break;
                case kScanEnd:
                    cursor = text.size();
                    break;
                case kScanLeft:
                    if (cursor > 0) --cursor;
                    break;
                case kScanRight:
                    if (cursor < text.size()) ++cursor;
                    break;
                case kScanDelete:
                    if (cursor < text.size()) {
                        text.erase(cursor, 1);
                        redrawFrom(cursor, oldLength);
                    }
                    break;
                // Goes back over blanks first and then over the word: from the end of "one two"
                // the cursor moves from 7 to 4.
                case kScanCtrlLeft:
                    while (cursor > 0 && isBlank(text[cursor - 1])) --cursor;
                    while (cursor > 0 && !isBlank(text[cursor - 1])) --cursor;
                    break;
                case kScanCtrlRight: {
                    std::size_t p = cursor;
                    while (p < text.size() && !isBlank(text[p])) ++p;
                    // With no blank ahead there is no next word, and the cursor stays where it is.
                    if (p == text.size()) break;
                    while (p < text.size() && isBlank(text[p])) ++p;
                    cursor = p;
                    break;
                }
                case kScanCtrlEnd:
                    text.erase(cursor);
                    redrawFrom(cursor, oldLength);
                    break;
                default:
                    break;
            }
            continue;
        }
        if (key.code == kKeyBackspace) {
            if (cursor == 0) {
                platform::beep();
            } else {
                --cursor;
                text.erase(cursor, 1);
                redrawFrom(cursor, oldLength);
            }
            continue;
        }
        if (key.code < 32 || key.code == 127) continue;
        if (wasFirst) {
            text.clear();
            cursor = 0;
        }
        if (static_cast<int>(cursor) < maxLength) {
            text.insert(cursor, 1, static_cast<char>(key.code));
            // Inserting into a full text pushes its last character out: x at the start of "ABCD"
            // with maxLength 4 gives "xABC". Only a cursor already at maxLength is refused, with a
            // beep.
            if (static_cast<int>(text.size()) > maxLength)
                text.resize(static_cast<std::size_t>(maxLength));
            // An insertion leaves no old cells behind, except when the first key has just cleared
            // the text. Typing x over "ABCDEF" then writes x and 6 blanks.
            redrawFrom(cursor, wasFirst ? oldLength : text.size());
            ++cursor;
        } else {
            if (wasFirst) redrawFrom(0, oldLength);
            platform::beep();
        }
    }
    if (restore) blankCells(x, y, maxLength + promptLength, textColour, background);
    return result;
}

int16_t editInteger(const char* prompt, int32_t& value, int maxLength, int promptColour,
                    int textColour, int background, bool allowNegative, int x, int y, bool restore,
                    const EditKeys& keys) {
    // Nine digits, at most 999999999, always fit in an int32_t. A minus sign counts as one of the
    // characters.
    maxLength = std::min(maxLength, 9);
    const int promptLength = static_cast<int>(std::strlen(prompt));
    const int valueX = x + 8 * promptLength;
    char shown[16];
    std::snprintf(shown, sizeof shown, "%d", static_cast<int>(value));
    const int shownLength = static_cast<int>(std::strlen(shown));
    drawText(x, y, prompt, promptColour, background, false);
    drawText(valueX, y, shown, textColour, background, false);

    // Holds only what is typed now; the old number is on screen but never part of it.
    std::string typed;
    bool oldShown = true;
    int16_t result = 1;
    auto blankOld = [&] {
        // Runs once, because a second blanking would wipe the digits typed since.
        if (!oldShown) return;
        blankCells(valueX, y, shownLength, textColour, background);
        oldShown = false;
    };
    for (;;) {
        const int cellX = valueX + 8 * static_cast<int>(typed.size());
        const KeyResult key = waitKeyWithCursor(cellX, y, textColour, background, true, true,
                                                keys.clickValue, !typed.empty());
        const int done = exitResult(key, keys);
        if (done >= 0) {
            // Nothing typed keeps the old value, but a lone minus counts as typed and atol() turns
            // it into 0.
            if (done == 0 && !typed.empty()) value = static_cast<int32_t>(std::atol(typed.c_str()));
            result = static_cast<int16_t>(done);
            break;
        }
        const char echoed[2] = {static_cast<char>(key.code), '\0'};
        auto accept = [&] {
            // The old number must go before the new character is drawn, since both start at the
            // same cell.
            blankOld();
            typed.push_back(echoed[0]);
            drawText(cellX, y, echoed, textColour, background, false);
        };
        auto reject = [&] {
            blankCells(cellX, y, 1, textColour, background);
            // A refused first key wipes the old number from the screen as well, yet Enter still
            // keeps its value.
            if (typed.empty()) blankOld();
        };
        if (key.kind == kKeyCharacter && key.code >= '0' && key.code <= '9') {
            if (static_cast<int>(typed.size()) >= maxLength) {
                blankCells(cellX, y, 1, textColour, background);
                platform::beep();
            } else {
                accept();
            }
        } else if (key.kind == kKeyCharacter && key.code == '-') {
            // A minus is taken only as the very first character, so 1, -, 2 ends as 12.
            if (typed.empty() && allowNegative)
                accept();
            else
                reject();
        } else if (key.kind == kKeyCharacter && key.code == kKeyBackspace) {
            if (typed.empty()) {
                platform::beep();
            } else {
                // Removed first, so that the new size points at the cell to blank. Once typed is
                // empty again, Enter keeps the old value although it is no longer shown.
                typed.pop_back();
                blankCells(valueX + 8 * static_cast<int>(typed.size()), y, 1, textColour,
                           background);
            }
        } else {
            reject();
        }
    }
    if (restore)
        blankCells(x, y, promptLength + std::max(maxLength, shownLength), textColour, background);
    return result;
}
