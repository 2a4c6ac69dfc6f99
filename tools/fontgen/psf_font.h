// Console fonts eight pixels wide (8 x 8 for the surface, 8 x 14 for the text mode) in PSF1 or
// PSF2 format (gzip-compressed or plain) with a Unicode table.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fontgen {

// Rows top to bottom, leftmost pixel in bit 7.
template <int Rows>
using GlyphOf = std::array<uint8_t, Rows>;
using Glyph = GlyphOf<8>;

template <int Rows>
struct PsfFontOf {
    std::vector<GlyphOf<Rows>> glyphs;
    std::map<uint32_t, int> glyphOf;  // Unicode code point -> glyph index
};
using PsfFont = PsfFontOf<8>;

// Parses the bytes of a PSF file whose glyphs are Rows high. On failure returns false and
// says why in error.
template <int Rows>
bool parsePsf(const std::vector<uint8_t>& bytes, PsfFontOf<Rows>& font, std::string& error);

// Reads a PSF file, gunzipping it when it is compressed.
template <int Rows>
bool loadPsf(const std::string& path, PsfFontOf<Rows>& font, std::string& error);

}  // namespace fontgen
