/*
 * Turns sprite art from text into the bytes of a sprite file. The parser reads line by line and
 * keeps a pointer to the open block, which collects picture rows until another block or an end
 * line closes it. The encoder then packs each block into a record of its own size, and the file
 * writer joins the records in their order in the text.
 */
#include "tools/spritec/sprite_art.h"

#include <algorithm>
#include <sstream>

namespace spritec {

namespace {

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// Dropping '\r' lets art with Windows line ends parse the same way.
std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t')) s.pop_back();
    return s;
}

}  // namespace

// Blocks are added to what `out` already holds, and those read before an error stay there, so a
// caller that reuses the vector must clear it.
bool parseSpriteArt(const std::string& text, std::vector<SpriteArt>& out, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    SpriteArt* current = nullptr;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = trimRight(raw);
        if (line.empty()) continue;
        if (startsWith(line, "# ")) continue;  // art rows never hold blanks
        if (startsWith(line, "sprite")) {
            out.push_back(SpriteArt{});
            // The pointer would dangle once the vector grows, but it grows only here, where the
            // pointer is set anew.
            current = &out.back();
            // The name starts after the 7 characters of "sprite " and is empty when nothing
            // follows.
            current->name = line.size() > 7 ? line.substr(7) : std::string();
            current->line = lineNo;
            // The name keeps its " empty" ending. With no open block, a picture row after it is an
            // error.
            if (current->name.size() >= 6 &&
                current->name.compare(current->name.size() - 6, 6, " empty") == 0) {
                current = nullptr;  // no rows follow
            }
            continue;
        }
        if (line == "end") {
            current = nullptr;
            continue;
        }
        if (current == nullptr) {
            error = "line " + std::to_string(lineNo) + ": picture row outside a sprite block";
            return false;
        }
        for (char c : line) {
            if (c != '#' && c != '.') {
                error = "line " + std::to_string(lineNo) + ": unexpected character '" +
                        std::string(1, c) + "'";
                return false;
            }
        }
        current->rows.push_back(line);
    }
    if (out.empty()) {
        error = "no sprite blocks";
        return false;
    }
    return true;
}

std::vector<uint8_t> encodeSprite(const SpriteArt& art) {
    // The widest row sets the width; shorter rows are filled with paper on the right.
    std::size_t widthPixels = 0;
    for (const auto& row : art.rows) widthPixels = std::max(widthPixels, row.size());
    // Rounds up to whole bytes: 10 pixels give (10 + 7) / 8 = 2.
    const int widthBytes = static_cast<int>((widthPixels + 7) / 8);
    const int bands = static_cast<int>((art.rows.size() + 7) / 8);
    std::vector<uint8_t> bytes;
    // Width and height get one byte each, so neither may exceed 255.
    bytes.push_back(static_cast<uint8_t>(widthBytes));
    bytes.push_back(static_cast<uint8_t>(bands));
    for (int y = 0; y < bands * 8; ++y) {
        const std::string empty;
        const std::string& row = y < static_cast<int>(art.rows.size()) ? art.rows[y] : empty;
        for (int b = 0; b < widthBytes; ++b) {
            uint8_t value = 0;
            for (int bit = 0; bit < 8; ++bit) {
                std::size_t x = static_cast<std::size_t>(b * 8 + bit);
                // The leftmost pixel is the highest bit, so ".#" gives 0x40.
                if (x < row.size() && row[x] == '#') value |= static_cast<uint8_t>(0x80 >> bit);
            }
            bytes.push_back(value);
        }
    }
    return bytes;
}

std::vector<uint8_t> encodeSpriteFile(const std::vector<SpriteArt>& sprites) {
    static const char kId[] = "<<SPRITE>>\n";
    // The - 1 leaves out the string's closing zero byte.
    std::vector<uint8_t> file(kId, kId + sizeof kId - 1);
    for (const auto& art : sprites) {
        auto record = encodeSprite(art);
        file.insert(file.end(), record.begin(), record.end());
    }
    // End marker: width 0, height 1. Readers asking for a record past the last one stop here.
    file.push_back(0);
    file.push_back(1);
    return file;
}

}  // namespace spritec
