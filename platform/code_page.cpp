/*
 * Converts between code page 437 bytes, Unicode code points and UTF-8. One table serves both
 * directions: it is indexed to go from byte to code point and searched to go back. Whole strings
 * pass through code points one character at a time, with utf8FromCp437() building on appendUtf8()
 * and cp437FromHostText() on the strict Utf8Decoder. nextUtf8() is the lenient reader, which
 * replaces broken bytes and goes on instead of giving up.
 */
#include "platform/code_page.h"

namespace platform {
namespace {

// Upper half of code page 437, as Unicode.
constexpr uint16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

}  // namespace

uint8_t cp437FromUnicode(uint32_t codePoint) {
    if (codePoint >= 0x20 && codePoint <= 0x7E) return static_cast<uint8_t>(codePoint);
    // No entry of the table lies below 0xA0, so DEL, the control codes and 0x80 to 0x9F are
    // settled without a search.
    if (codePoint < 0xA0) return 0;
    for (int i = 0; i < 128; ++i) {
        // The index gives the byte: 0x00FC stands at index 1, so it becomes 0x81.
        if (kCp437High[i] == codePoint) return static_cast<uint8_t>(0x80 + i);
    }
    return 0;
}

// pos must be inside the text on entry. Each call moves it by at least one byte, so a loop up to
// text.size() ends even on broken input.
uint32_t nextUtf8(const std::string& text, std::size_t& pos) {
    auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    int length = lead < 0x80         ? 1
                 : (lead >> 5) == 6  ? 2
                 : (lead >> 4) == 14 ? 3
                 : (lead >> 3) == 30 ? 4
                                     : 0;
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return 0xFFFD;
    }
    // The mask strips the length marker from the lead byte: 0x1F, 0x0F or 0x07 for two, three or
    // four bytes. For C3 BC the lead leaves 3, and 3 << 6 | 0x3C is 0xFC.
    uint32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is read again as
            // a possible start: C3 followed by 'A' gives U+FFFD and then 'A'.
            ++pos;
            return 0xFFFD;
        }
        value = value << 6 | (next & 0x3F);
    }
    pos += length;
    return value;
}

uint8_t cp437ForText(uint32_t codePoint) {
    // Handled before the lookup because cp437FromUnicode() answers 0 for control codes, which
    // would turn a line feed into '?'.
    if (codePoint < 0x80) return static_cast<uint8_t>(codePoint);
    const uint8_t byte = cp437FromUnicode(codePoint);
    return byte != 0 ? byte : '?';
}

uint32_t unicodeFromCp437(uint8_t byte) {
    return byte < 0x80 ? byte : kCp437High[byte - 0x80];
}

void appendUtf8(std::string& out, uint32_t codePoint) {
    auto put = [&out](uint32_t value) { out += static_cast<char>(value); };
    if (codePoint < 0x80) {
        put(codePoint);
    } else if (codePoint < 0x800) {
        put(0xC0 | codePoint >> 6);
        put(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        // Six bits go into each following byte and the rest into the lead: 0x20AC becomes E2 82
        // AC.
        put(0xE0 | codePoint >> 12);
        put(0x80 | (codePoint >> 6 & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    } else {
        put(0xF0 | codePoint >> 18);
        put(0x80 | (codePoint >> 12 & 0x3F));
        put(0x80 | (codePoint >> 6 & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    }
}

// pending_ counts the continuation bytes still due, and 0 means that the next byte starts a
// character. value_ gathers the bits and is complete only when Character is returned.
Utf8Decoder::Step Utf8Decoder::feed(uint8_t byte) {
    if (pending_ == 0) {
        if (byte < 0x80) {
            value_ = byte;
            return Step::Character;
        }
        if ((byte & 0xE0) == 0xC0) {
            pending_ = 1, value_ = byte & 0x1F, lowest_ = 0x80;
        } else if ((byte & 0xF0) == 0xE0) {
            pending_ = 2, value_ = byte & 0x0F, lowest_ = 0x800;
        } else if ((byte & 0xF8) == 0xF0) {
            pending_ = 3, value_ = byte & 0x07, lowest_ = 0x10000;
        } else {
            return Step::Invalid;
        }
        return Step::More;
    }
    if ((byte & 0xC0) != 0x80) {
        // The offending byte is used up here, not tried again as a lead byte.
        pending_ = 0;
        return Step::Invalid;
    }
    value_ = value_ << 6 | (byte & 0x3F);
    if (--pending_ > 0) return Step::More;
    // The range can be judged only once all bits are in. C0 AF decodes to 0x2F, below the 0x80
    // that a two-byte form must reach, so it is refused as overlong. pending_ is already 0, ready
    // for the next character.
    if (value_ < lowest_ || value_ > 0x10FFFF || (value_ >= 0xD800 && value_ <= 0xDFFF))
        return Step::Invalid;
    return Step::Character;
}

std::string utf8FromCp437(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) appendUtf8(out, unicodeFromCp437(static_cast<uint8_t>(c)));
    return out;
}

// All or nothing: a single invalid byte discards what was converted so far and returns the input
// unchanged, so the result never mixes the two readings.
std::string cp437FromHostText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    Utf8Decoder decoder;
    for (char c : text) {
        switch (decoder.feed(static_cast<uint8_t>(c))) {
            case Utf8Decoder::Step::More:
                break;
            case Utf8Decoder::Step::Invalid:
                return text;
            case Utf8Decoder::Step::Character:
                out += static_cast<char>(cp437ForText(decoder.codePoint()));
                break;
        }
    }
    // Text that stops in the middle of a character is not valid UTF-8 either, though no byte was
    // refused.
    return decoder.inCharacter() ? text : out;
}

}  // namespace platform
