// Code page 437, the characters of the screen, the keyboard and the program's files, and
// UTF-8, the text of the Linux world (file names, lyric files, terminal output). Conversions
// happen here, at the edge, and nowhere else.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Code page 437 byte of a Unicode code point: ASCII 32..126 as it is, the upper half through
// the code page; 0 when the code page has no such character.
uint8_t cp437FromUnicode(uint32_t codePoint);
// The byte that stands for a character of text from Linux: control codes and ASCII as they
// are, the code page's own characters through it, '?' for what the code page cannot show.
uint8_t cp437ForText(uint32_t codePoint);
// The Unicode code point of a code page 437 byte; below 128 the byte itself (control codes
// stay control codes).
uint32_t unicodeFromCp437(uint8_t byte);

// Decodes the next UTF-8 character at text[pos] and moves pos past it; malformed bytes give
// U+FFFD one byte at a time.
uint32_t nextUtf8(const std::string& text, std::size_t& pos);
void appendUtf8(std::string& out, uint32_t codePoint);

// Strict UTF-8, a byte at a time: no overlong forms, no surrogates, nothing past U+10FFFF.
class Utf8Decoder {
  public:
    enum class Step { More, Character, Invalid };
    // Character: codePoint() holds it. Invalid: the byte cannot continue valid text (the
    // decoder starts afresh).
    Step feed(uint8_t byte);
    uint32_t codePoint() const { return value_; }
    bool inCharacter() const { return pending_ > 0; }  // bytes of a character still to come

  private:
    uint32_t value_ = 0;
    int pending_ = 0;
    uint32_t lowest_ = 0;  // the smallest value the current length may encode
};

// Code page 437 text as UTF-8.
std::string utf8FromCp437(const std::string& text);
// Text from Linux as code page 437: valid UTF-8 is converted (characters the code page lacks
// become '?'); anything else is taken as code page 437 bytes as it stands.
std::string cp437FromHostText(const std::string& text);

}  // namespace platform
