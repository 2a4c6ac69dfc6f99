/*
 * Reads console fonts in the PSF1 and PSF2 formats, plain or gzipped, into glyph bitmaps and a map
 * from Unicode code point to glyph number. loadPsf unpacks the file into memory, and parsePsf
 * picks the format by its first bytes. Both format readers go the same way: check the header and
 * sizes, copy the glyphs, then walk the Unicode table that follows them. A font without such a
 * table is refused, since its glyphs could not be looked up.
 */
#include "psf_font.h"

#include <zlib.h>

#include <cstring>

namespace fontgen {
namespace {

constexpr uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr int kPsf1Has512 = 0x01;
constexpr int kPsf1HasTable = 0x02;
constexpr int kPsf1HasSequences = 0x04;
constexpr uint32_t kPsf2HasTable = 0x01;

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    // The caller makes sure four bytes are there. The top byte is widened to unsigned first,
    // because shifting it as an int could run into the sign bit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

template <int Rows>
void readGlyphs(const std::vector<uint8_t>& bytes, size_t at, size_t count, PsfFontOf<Rows>& font) {
    // Does no bounds check of its own: both callers have compared count * Rows with the size of
    // the data before.
    font.glyphs.resize(count);
    for (size_t g = 0; g < count; ++g)
        std::memcpy(font.glyphs[g].data(), &bytes[at + g * Rows], Rows);
}

// A code point that several glyphs claim keeps the first.
void claim(std::map<uint32_t, int>& glyphOf, uint32_t codePoint, int glyph) {
    glyphOf.emplace(codePoint, glyph);
}

template <int Rows>
bool parsePsf1(const std::vector<uint8_t>& bytes, PsfFontOf<Rows>& font, std::string& error) {
    // The comma sets the message and makes the returned value false.
    if (bytes.size() < 4) return error = "PSF1 header cut short", false;
    const int mode = bytes[2];
    const int height = bytes[3];
    if (height != Rows)
        return error =
                   "glyphs are " + std::to_string(height) + " rows, not " + std::to_string(Rows),
               false;
    const size_t count = (mode & kPsf1Has512) ? 512 : 256;
    // With 256 glyphs of 8 rows the table starts at 4 + 2048 = 2052, with 512 at 4100.
    const size_t tableAt = 4 + count * Rows;
    if (bytes.size() < tableAt) return error = "glyph data cut short", false;
    readGlyphs(bytes, 4, count, font);
    if (!(mode & (kPsf1HasTable | kPsf1HasSequences))) return error = "no Unicode table", false;
    size_t at = tableAt;
    for (size_t g = 0; g < count; ++g) {
        // Starts afresh for each glyph. Single code points come first; from the first 0xFFFE to
        // the closing 0xFFFF the values belong to sequences and are skipped.
        bool inSequence = false;
        for (;;) {
            if (at + 2 > bytes.size()) return error = "Unicode table cut short", false;
            const uint16_t value = bytes[at] | (bytes[at + 1] << 8);
            at += 2;
            if (value == 0xFFFF) break;
            if (value == 0xFFFE) inSequence = true;
            if (!inSequence) claim(font.glyphOf, value, static_cast<int>(g));
        }
    }
    return true;
}

// Decodes one UTF-8 character at bytes[at]; returns its length, 0 when malformed.
size_t decodeUtf8(const std::vector<uint8_t>& bytes, size_t at, size_t end, uint32_t& cp) {
    const uint8_t lead = bytes[at];
    size_t length = lead < 0x80         ? 1
                    : (lead >> 5) == 6  ? 2
                    : (lead >> 4) == 14 ? 3
                    : (lead >> 3) == 30 ? 4
                                        : 0;
    // Checked before the following bytes are read, so a character cut off by the end of the data
    // counts as malformed.
    if (length == 0 || at + length > end) return 0;
    // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // E2 95 94 starts with 2, then becomes 0x95 and finally 0x2554.
    cp = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((bytes[at + i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (bytes[at + i] & 0x3F);
    }
    return length;
}

template <int Rows>
bool parsePsf2(const std::vector<uint8_t>& bytes, PsfFontOf<Rows>& font, std::string& error) {
    if (bytes.size() < 32) return error = "PSF2 header cut short", false;
    const uint32_t headerSize = le32(bytes, 8);
    const uint32_t flags = le32(bytes, 12);
    const uint32_t count = le32(bytes, 16);
    const uint32_t charSize = le32(bytes, 20);
    const uint32_t height = le32(bytes, 24);
    const uint32_t width = le32(bytes, 28);
    // charSize must match too, as readGlyphs steps through the data by Rows bytes.
    if (width != 8 || height != Rows || charSize != Rows)
        return error = "glyphs are " + std::to_string(width) + " x " + std::to_string(height) +
                       ", not 8 x " + std::to_string(Rows),
               false;
    // The order matters: headerSize is compared first so that the subtraction cannot wrap below
    // zero. The product is taken in 64 bits.
    if (count > 65536 || headerSize > bytes.size() ||
        bytes.size() - headerSize < count * 1ull * Rows)
        return error = "glyph data cut short", false;
    readGlyphs(bytes, headerSize, count, font);
    if (!(flags & kPsf2HasTable)) return error = "no Unicode table", false;
    size_t at = headerSize + count * 1ull * Rows;
    for (uint32_t g = 0; g < count; ++g) {
        bool inSequence = false;
        for (;;) {
            if (at >= bytes.size()) return error = "Unicode table cut short", false;
            const uint8_t b = bytes[at];
            // Neither 0xFF nor 0xFE can occur in UTF-8, so both marks are tested before decoding.
            if (b == 0xFF) {
                ++at;
                break;
            }
            if (b == 0xFE) {
                inSequence = true;
                ++at;
                continue;
            }
            uint32_t cp = 0;
            const size_t length = decodeUtf8(bytes, at, bytes.size(), cp);
            if (length == 0) return error = "bad UTF-8 in the Unicode table", false;
            at += length;
            if (!inSequence) claim(font.glyphOf, cp, static_cast<int>(g));
        }
    }
    return true;
}

}  // namespace

template <int Rows>
bool parsePsf(const std::vector<uint8_t>& bytes, PsfFontOf<Rows>& font, std::string& error) {
    // Clears what an earlier call left in the same object. After a failure the font may still hold
    // glyphs, so the result has to be checked.
    font = PsfFontOf<Rows>{};
    if (bytes.size() >= 2 && std::memcmp(bytes.data(), kPsf1Magic, 2) == 0)
        return parsePsf1(bytes, font, error);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), kPsf2Magic, 4) == 0)
        return parsePsf2(bytes, font, error);
    error = "not a PSF font";
    return false;
}

template <int Rows>
bool loadPsf(const std::string& path, PsfFontOf<Rows>& font, std::string& error) {
    gzFile file = gzopen(path.c_str(), "rb");  // reads plain files unchanged too
    if (!file) {
        error = "cannot open the file";
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    int got = 0;
    while ((got = gzread(file, chunk, sizeof chunk)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    // gzread gives 0 at the end and a negative number on an error, so the last value tells the two
    // apart.
    const bool readFailed = got < 0;
    gzclose(file);
    if (readFailed) {
        error = "cannot decompress the file";
        return false;
    }
    return parsePsf(bytes, font, error);
}

// The templates' bodies are in this source file, so the heights other files may link against have
// to be instantiated here: 8 and 14 rows.
template bool parsePsf<8>(const std::vector<uint8_t>&, PsfFontOf<8>&, std::string&);
template bool parsePsf<14>(const std::vector<uint8_t>&, PsfFontOf<14>&, std::string&);
template bool loadPsf<8>(const std::string&, PsfFontOf<8>&, std::string&);
template bool loadPsf<14>(const std::string&, PsfFontOf<14>&, std::string&);

}  // namespace fontgen
