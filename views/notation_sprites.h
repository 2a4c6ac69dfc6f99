// The score's symbols by record number, drawn without the song code having to see the sprite
// set's own record names (they share some names with the song's codes).
#pragma once

namespace notation {

// Records of "notation.spr" the score draws.
constexpr int kWholeNoteRecord = 1;
constexpr int kHalfNoteHeadRecord = 12;
constexpr int kFilledHeadRecord = 13;
constexpr int kDotRecord = 14;
constexpr int kTripletRecord = 15;
constexpr int kWholeRestRecord = 16;
constexpr int kSharpRecord = 22;
constexpr int kFlatRecord = 23;
constexpr int kNaturalRecord = 24;
constexpr int kDigitZeroRecord = 25;

// Records of "songctrl.spr" for the beat counters.
constexpr int kNumeralOneRecord = 23;  // numeral k at 22 + k
constexpr int kNoteValueHalfRecord = 55;

// A notation record in set mode at (x, y) of the viewport, the on-line copy when asked for.
void drawSymbol(int record, bool onLine, int x, int y, int colour);
// A song-control record in set mode.
void drawControlSymbol(int record, int x, int y, int colour);

}  // namespace notation

struct Sprite;
namespace notation {
// The loaded picture of a notation record (tests and proof sheets compare against it).
const Sprite& symbol(int record, bool onLine);
const Sprite& controlSymbol(int record);
}  // namespace notation
