// 8 x 8 console fonts in PSF1 or PSF2 format (gzip-compressed or plain) with a Unicode table.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fontgen {

using Glyph = std::array<uint8_t, 8>;  // rows top to bottom, leftmost pixel in bit 7

struct PsfFont {
    std::vector<Glyph> glyphs;
    std::map<uint32_t, int> glyphOf;  // Unicode code point -> glyph index
};

// Parses the bytes of a PSF file. On failure returns false and says why in error.
bool parsePsf(const std::vector<uint8_t>& bytes, PsfFont& font, std::string& error);

// Reads a PSF file, gunzipping it when it is compressed.
bool loadPsf(const std::string& path, PsfFont& font, std::string& error);

}  // namespace fontgen
