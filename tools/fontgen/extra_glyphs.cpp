/*
 * Reads glyphs drawn as text into a map from code to bitmap, line by line, switching between
 * looking for a heading and collecting eight rows. The first bad line stops it with a message
 * naming that line; glyphs completed before it stay in the map.
 */
#include "extra_glyphs.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace fontgen {

bool parseExtraGlyphs(const std::string& text, std::map<int, Glyph>& glyphs, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    // -1 between glyphs. While it is 0 or more, a line starting with # is ink, not a comment.
    int code = -1;  // glyph being read
    int row = 0;
    Glyph glyph{};
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        // The file is opened in binary, so CRLF line ends arrive here whole.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (code >= 0) {
            if (line.size() != 8) return fail("a glyph row has 8 characters");
            uint8_t bits = 0;
            for (int x = 0; x < 8; ++x) {
                if (line[x] != '#' && line[x] != '.') return fail("a glyph row holds only # and .");
                // The leftmost character is the highest bit: "#......#" gives 0x81.
                if (line[x] == '#') bits |= static_cast<uint8_t>(0x80 >> x);
            }
            glyph[row++] = bits;
            if (row == 8) {
                // Also refuses a code the caller's map already held.
                if (!glyphs.emplace(code, glyph).second) return fail("the code is drawn twice");
                code = -1;
            }
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        unsigned value = 0;
        char rest = 0;
        // One converted value is enough, so a name may follow the code, as in "glyph 9E peseta".
        if (std::sscanf(line.c_str(), "glyph %x %c", &value, &rest) < 1 || value > 0xFF)
            return fail("expected \"glyph XX\" with a code from 00 to FF");
        code = static_cast<int>(value);
        row = 0;
        glyph = Glyph{};
    }
    if (code >= 0) return fail("the last glyph has fewer than 8 rows");
    return true;
}

bool loadExtraGlyphs(const std::string& path, std::map<int, Glyph>& glyphs, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseExtraGlyphs(text.str(), glyphs, error);
}

}  // namespace fontgen
