/*
 * Checks the conversions in both directions, using characters whose bytes are known and text that
 * is deliberately malformed. The host text cases pin down the choice between reading bytes as
 * UTF-8 and keeping them as they stand.
 */
#include "platform/code_page.h"

#include <gtest/gtest.h>

namespace platform {
namespace code_page_test {

TEST(CodePage, UnicodeToCodePage437) {
    EXPECT_EQ(cp437FromUnicode('A'), 'A');
    EXPECT_EQ(cp437FromUnicode(0x00FC), 0x81);  // ü
    EXPECT_EQ(cp437FromUnicode(0x00C7), 0x80);  // Ç
    EXPECT_EQ(cp437FromUnicode(0x00DF), 0xE1);  // ß
    EXPECT_EQ(cp437FromUnicode(0x00A0), 0xFF);
    EXPECT_EQ(cp437FromUnicode(0x20AC), 0);  // € is not in the code page
    // DEL and the line feed give 0 here, the same answer as for a missing character;
    // cp437ForText() is the call that keeps them.
    EXPECT_EQ(cp437FromUnicode(0x7F), 0);
    EXPECT_EQ(cp437FromUnicode(0x0A), 0);
}

TEST(CodePage, Utf8DecodingSurvivesMalformedText) {
    std::string text = "a\xC3\xBC\xE2\x82\xAC\xFF\xC3";
    std::size_t pos = 0;
    EXPECT_EQ(nextUtf8(text, pos), 'a');
    EXPECT_EQ(nextUtf8(text, pos), 0xFCu);
    EXPECT_EQ(nextUtf8(text, pos), 0x20ACu);
    EXPECT_EQ(nextUtf8(text, pos), 0xFFFDu);  // a lone 0xFF
    // C3 announces two bytes but is the last one, so the length check fails and pos moves by one,
    // to the end.
    EXPECT_EQ(nextUtf8(text, pos), 0xFFFDu);  // a cut sequence
    EXPECT_EQ(pos, text.size());
}

TEST(CodePage, EveryCodePageCharacterRoundTripsThroughUtf8) {
    std::string all;
    for (int byte = 32; byte < 256; ++byte)
        if (byte != 127) all += static_cast<char>(byte);
    const std::string utf8 = utf8FromCp437(all);
    // Bytes 32 to 126 are 95 characters of one byte each, so they fill the same positions in both
    // strings.
    EXPECT_EQ(utf8.substr(0, 95), all.substr(0, 95));  // ASCII as it is
    EXPECT_EQ(cp437FromHostText(utf8), all);
}

TEST(CodePage, HostTextIsUtf8WhenValidAndCodePageBytesOtherwise) {
    struct Case {
        const char* intent;
        std::string host;
        std::string cp437;
    };
    // Each malformed case fails at a different check. C9 is a valid two-byte lead, but CD cannot
    // continue it; ED A0 80 is well formed in its bits but decodes to 0xD800, a surrogate; and the
    // cut character is noticed only after the last byte.
    const Case cases[] = {
        {"plain ASCII", "Twinkle, twinkle\r\n", "Twinkle, twinkle\r\n"},
        {"UTF-8 letters", "G\xC3\xB6t \xC3\x9F", "G\x94t \xE1"},
        {"characters the code page lacks",
         "\xE2\x82\xAC"
         "5 \xF0\x9F\x8E\xB5",
         "?5 ?"},
        {"code page bytes that are not UTF-8", "G\x94t", "G\x94t"},
        {"box drawing that happens to be no UTF-8", "\xC9\xCD\xBB", "\xC9\xCD\xBB"},
        {"a character cut at the end", "ab\xC3", "ab\xC3"},
        {"an overlong slash", "a\xC0\xAF", "a\xC0\xAF"},
        {"a UTF-16 surrogate", "\xED\xA0\x80", "\xED\xA0\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(cp437FromHostText(c.host), c.cp437) << c.intent;
}

}  // namespace code_page_test
}  // namespace platform
