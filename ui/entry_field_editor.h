// The line editors behind the entry fields, also usable on their own. Both return 0 for Enter
// (value accepted), 1 for Escape, 2 and 3 for the two extra exit keys (value unchanged).
#pragma once

#include <cstdint>

#include "core/text_string.h"

struct EditKeys {
    int16_t clickValue = 13;  // the key a mouse click stands for
    int16_t exitKey2 = 0;     // character codes ending the editor with 2 and 3
    int16_t exitKey3 = 0;
};

// Free text of 1 to 80 characters (1 at once otherwise). The first key, when it is a
// character, replaces the whole text.
int16_t editText(const char* prompt, TextString& value, int maxLength, int promptColour,
                 int textColour, int background, bool toUpper, int x, int y, bool restore,
                 const EditKeys& keys);
// A whole number of up to 9 characters, typed afresh; Enter with nothing typed keeps it.
int16_t editInteger(const char* prompt, int32_t& value, int maxLength, int promptColour,
                    int textColour, int background, bool allowNegative, int x, int y, bool restore,
                    const EditKeys& keys);
