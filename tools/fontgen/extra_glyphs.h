// Our own 8 x 8 drawings for the codes no console font carries. Text art: a line "glyph XX"
// (the code in hex) and then eight rows of eight characters, '#' ink and '.' paper; '#' starts a
// comment only at the beginning of a line that is not a glyph row.
#pragma once

#include <map>
#include <string>

#include "psf_font.h"

namespace fontgen {

bool parseExtraGlyphs(const std::string& text, std::map<int, Glyph>& glyphs, std::string& error);
bool loadExtraGlyphs(const std::string& path, std::map<int, Glyph>& glyphs, std::string& error);

}  // namespace fontgen
