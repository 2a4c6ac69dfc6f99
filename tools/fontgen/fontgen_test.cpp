// fontgen's readers: PSF fonts and our glyph drawings, including damaged input.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "extra_glyphs.h"
#include "psf_font.h"

namespace fontgen {
namespace fontgen_test {

// A PSF1 font of 256 glyphs: glyph g is eight rows of the byte g. Glyph 65 maps U+0041 and
// U+0391 and then a sequence; glyph 66 maps U+0042.
std::vector<uint8_t> psf1() {
    std::vector<uint8_t> b = {0x36, 0x04, 0x02, 8};
    for (int g = 0; g < 256; ++g) b.insert(b.end(), 8, static_cast<uint8_t>(g));
    auto put = [&b](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    for (int g = 0; g < 256; ++g) {
        if (g == 65) {
            put(0x0041);
            put(0x0391);
            put(0xFFFE);  // a sequence (A + combining ring) that is no single code point
            put(0x0041);
            put(0x030A);
        }
        if (g == 66) put(0x0042);
        put(0xFFFF);
    }
    return b;
}

// A PSF2 font of 2 glyphs with a UTF-8 table: glyph 1 is U+2554 and U+00E9.
std::vector<uint8_t> psf2() {
    return {0x72, 0xB5, 0x4A, 0x86, 0,    0,    0,    0,    32, 0, 0, 0, 1, 0, 0, 0,
            2,    0,    0,    0,    8,    0,    0,    0,    8,  0, 0, 0, 8, 0, 0, 0,  // header
            0,    0,    0,    0,    0,    0,    0,    0,                              // glyph 0
            0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18,                           // glyph 1
            0xFF,                                 // table: glyph 0
            0xE2, 0x95, 0x94, 0xC3, 0xA9, 0xFF};  // glyph 1
}

TEST(Psf, ReadsGlyphsThroughTheUnicodeTable) {
    PsfFont font;
    std::string error;
    ASSERT_TRUE(parsePsf(psf1(), font, error)) << error;
    ASSERT_EQ(font.glyphs.size(), 256u);
    EXPECT_EQ(font.glyphOf.at(0x41), 65);
    EXPECT_EQ(font.glyphOf.at(0x391), 65);
    EXPECT_EQ(font.glyphOf.at(0x42), 66);
    EXPECT_EQ(font.glyphOf.count(0x30A), 0u);  // only inside a sequence
    EXPECT_EQ(font.glyphs[65][3], 65);

    ASSERT_TRUE(parsePsf(psf2(), font, error)) << error;
    EXPECT_EQ(font.glyphOf.at(0x2554), 1);
    EXPECT_EQ(font.glyphOf.at(0xE9), 1);
    EXPECT_EQ(font.glyphs[1][0], 0x18);
}

TEST(Psf, DamagedFontsAreRefused) {
    for (const auto& whole : {psf1(), psf2()}) {
        for (size_t cut = 0; cut < whole.size(); ++cut) {
            PsfFont font;
            std::string error;
            const std::vector<uint8_t> part(whole.begin(), whole.begin() + cut);
            EXPECT_FALSE(parsePsf(part, font, error)) << cut;
            EXPECT_FALSE(error.empty());
        }
    }
    auto tall = psf1();
    tall[3] = 16;
    auto noTable = psf1();
    noTable[2] = 0;
    auto badUtf8 = psf2();
    badUtf8[32 + 16 + 1] = 0x94;  // a continuation byte where a character should start
    for (const auto& bytes : {tall, noTable, badUtf8}) {
        PsfFont font;
        std::string error;
        EXPECT_FALSE(parsePsf(bytes, font, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(ExtraGlyphs, ReadsDrawingsAndRefusesBadOnes) {
    std::map<int, Glyph> glyphs;
    std::string error;
    const std::string good =
        "# comment\n\nglyph 9E peseta\n#......#\n........\n........\n........\n"
        "........\n........\n........\n########\n";
    ASSERT_TRUE(parseExtraGlyphs(good, glyphs, error)) << error;
    EXPECT_EQ(glyphs.at(0x9E)[0], 0x81);
    EXPECT_EQ(glyphs.at(0x9E)[7], 0xFF);

    const std::string rows7 =
        "........\n........\n........\n........\n........\n........\n"
        "........\n";
    const char* bad[] = {
        "glyph 100\n",           // code out of range
        "glyph 41\n.......\n",   // short row
        "glyph 41\n...x....\n",  // not # or .
        "glyph\n",               // no code
    };
    for (const char* text : bad) {
        glyphs.clear();
        EXPECT_FALSE(parseExtraGlyphs(text, glyphs, error)) << text;
    }
    glyphs.clear();
    EXPECT_FALSE(parseExtraGlyphs("glyph 41\n" + rows7, glyphs, error));  // one row missing
    glyphs.clear();
    const std::string twice = "glyph 41\n" + rows7 + "........\nglyph 41\n" + rows7 + "........\n";
    EXPECT_FALSE(parseExtraGlyphs(twice, glyphs, error));
    EXPECT_NE(error.find("line"), std::string::npos);
}

}  // namespace fontgen_test
}  // namespace fontgen
