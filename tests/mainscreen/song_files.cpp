/*
 * Builds a song file in memory as one byte string: a 32-byte header, then a record for each
 * measure with its columns inside. Fields are appended strictly in file order, two-byte numbers
 * through one helper. An empty measure takes 15 bytes.
 */
#include "tests/mainscreen/song_files.h"

namespace {

// Low byte first: 100 becomes 64 00 and -1 becomes FF FF.
void fileWord(std::string& out, int16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

std::string songFile(const std::vector<std::vector<TrebleNote>>& measures, int16_t trebleChannel) {
    std::string out = "<<KORVAV1.1>>\n";
    fileWord(out, static_cast<int16_t>(measures.size()));
    for (int16_t setting : {int16_t{100}, trebleChannel, int16_t{2}, int16_t{100}, int16_t{100},
                            int16_t{1}, int16_t{1}})
        fileWord(out, setting);
    fileWord(out, 1);
    for (std::size_t m = 0; m < measures.size(); ++m) {
        const bool last = m + 1 == measures.size();
        // The explicit length keeps the zero bytes; from the literal alone this string would be
        // empty.
        out += std::string("\0\4\4", 3);  // key C, 4/4
        out += last ? '\0' : '\1';        // open, or a single bar line
        out += std::string("\1\0", 2);    // empty lyric
        fileWord(out, -1);
        // The count includes the final empty column, so three notes give 4.
        fileWord(out, static_cast<int16_t>(measures[m].size() + 1));
        for (const TrebleNote& n : measures[m]) {
            fileWord(out, 1);
            out += static_cast<char>(n.pitch);
            out += '\5';  // quarter
            out += static_cast<char>(n.step);
            out += '\0';
            out += static_cast<char>(n.tie ? 0x20 : 0);
            fileWord(out, 1);  // octave 1: from middle C
            fileWord(out, 0);  // no bass notes
            out += '\0';
        }
        fileWord(out, 0);
        fileWord(out, 0);
        out += '\0';
    }
    return out;
}
