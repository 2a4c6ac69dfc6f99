/*
 * Keeps the top line of one text in a small file: the text's name, then the line number in two
 * bytes, low byte first. readPosition yields a number only when length and name match what
 * writePosition stores for that name.
 */
#include "docviewer/position_file.h"

#include <cstdio>
#include <string_view>

namespace korvadoc {

std::optional<int> readPosition(const std::string& cfgPath, const std::string& textName) {
    std::FILE* f = std::fopen(cfgPath.c_str(), "rb");
    if (!f) return std::nullopt;
    // One byte more than a matching file holds, to see that nothing follows.
    std::string bytes(textName.size() + 3, '\0');
    std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad || got != textName.size() + 2) return std::nullopt;
    if (std::string_view(bytes).substr(0, textName.size()) != textName) return std::nullopt;
    auto lo = static_cast<unsigned char>(bytes[textName.size()]);
    auto hi = static_cast<unsigned char>(bytes[textName.size() + 1]);
    return lo | (hi << 8);
}

bool writePosition(const std::string& cfgPath, const std::string& textName, int topLine) {
    if (topLine < 0) topLine = 0;
    if (topLine > 0xFFFF) topLine = 0xFFFF;
    std::string bytes = textName;
    bytes += static_cast<char>(topLine & 0xFF);
    bytes += static_cast<char>(topLine >> 8);

    std::string temp = cfgPath + ".new";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing comes first so that it happens even after a short write; buffered bytes may fail
    // only here.
    ok = (std::fclose(f) == 0) && ok;
    // Renaming last leaves the earlier file untouched when writing fails.
    if (ok) ok = std::rename(temp.c_str(), cfgPath.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

}  // namespace korvadoc
