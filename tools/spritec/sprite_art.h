// Sprite art kept as text: one picture per block, '#' for ink, '.' for paper.
//
//   # comment (a '#' followed by a blank)
//   sprite <name...>
//   ..##....
//   .####...
//
// A block ends at the next "sprite" line, "end" line or the end of the file. Width and height
// are rounded up to whole bytes and bands of 8 rows. "sprite <name> empty" makes a record with
// no picture (width and height 0).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace spritec {

struct SpriteArt {
    std::string name;
    int line = 0;                   // where the block starts, for messages
    std::vector<std::string> rows;  // as written, '#' ink
};

// Parses the text; false with a message naming the line on a bad character or an empty file.
bool parseSpriteArt(const std::string& text, std::vector<SpriteArt>& out, std::string& error);

// The record bytes of one picture: width in bytes, height in bands, then the bitmap.
std::vector<uint8_t> encodeSprite(const SpriteArt& art);

// The whole file: identification line, the records and an end marker record.
std::vector<uint8_t> encodeSpriteFile(const std::vector<SpriteArt>& sprites);

}  // namespace spritec
