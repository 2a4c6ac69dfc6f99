// The sixteen colours of the screen, by name: the palette indices every drawing call takes.
// Four entries are reprogrammed at start-up (applyProgramPalette), so 6 shows as light red, 9 as
// white and 13 as light blue; the names say what the screen shows. They live in a namespace of
// their own so that short names like kRed stay free for the rest of the program.
//
//   drawText(x, y, "Name", colour::kBlack, colour::kLightGrey, false);
#pragma once

#include <cstdint>

namespace colour {

enum : int16_t {
    kBlack = 0,
    kBlue = 1,
    kGreen = 2,
    kCyan = 3,
    kRed = 4,
    kPink = 5,
    kLightRedToo = 6,  // shows as kLightRed
    kLightGrey = 7,
    kDarkGrey = 8,
    kWhiteToo = 9,  // shows as kWhite
    kLightGreen = 10,
    kLightCyan = 11,
    kLightRed = 12,
    kLightBlue = 13,
    kYellow = 14,
    kWhite = 15,
};

}  // namespace colour
