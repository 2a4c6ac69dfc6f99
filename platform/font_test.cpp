// The built-in 8 x 8 font: the code page 437 pictures, one distinct picture a character, and
// our own drawings where the host fonts fall short.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/font.h"

namespace platform {
namespace font_test {

std::vector<uint8_t> glyph(int code) {
    return {kFont8x8[code], kFont8x8[code] + 8};
}

TEST(Font, BlocksAndBlanks) {
    using G = std::vector<uint8_t>;
    const G blank(8, 0x00);
    EXPECT_EQ(glyph(0x00), blank);
    EXPECT_EQ(glyph(0x20), blank);
    EXPECT_EQ(glyph(0xFF), blank);  // no-break space
    EXPECT_EQ(glyph(0xDB), G(8, 0xFF));
    EXPECT_EQ(glyph(0xDC), (G{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(glyph(0xDF), (G{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
    EXPECT_EQ(glyph(0xDD), G(8, 0xF0));
    EXPECT_EQ(glyph(0xDE), G(8, 0x0F));
}

TEST(Font, EveryCharacterHasItsOwnPicture) {
    // Fonts that share one picture between characters (double lines drawn as single ones,
    // triangles as arrows) would make boxes and symbols ambiguous.
    std::map<uint64_t, int> firstWith;  // the eight rows as one number
    for (int code = 1; code < 256; ++code) {
        if (code == 0x20 || code == 0xFF) continue;
        uint64_t rows = 0;
        for (uint8_t row : glyph(code)) rows = rows << 8 | row;
        EXPECT_NE(rows, 0u) << std::hex << code << " has no ink";
        auto [at, isNew] = firstWith.emplace(rows, code);
        EXPECT_TRUE(isNew) << std::hex << code << " looks like " << at->second;
    }
}

TEST(Font, TrianglesAreSolid) {
    // The play-style triangles touch their flat side on every row; the arrows do not.
    for (int row = 0; row < 7; ++row) {
        EXPECT_TRUE(kFont8x8[0x10][row] & 0x80) << row;  // right-pointing, flat side left
        EXPECT_TRUE(kFont8x8[0x11][row] & 0x02) << row;  // left-pointing, flat side right
    }
    EXPECT_EQ(kFont8x8[0x1E][4], 0xFF);  // up: base row full width
    EXPECT_EQ(kFont8x8[0x1F][1], 0xFF);  // down
}

TEST(Font, OurDrawingsAreUsed) {
    const char* fromEnv = std::getenv("KORVA_SOURCE_DIR");
    const std::filesystem::path source =
        fromEnv ? std::filesystem::path(fromEnv)
                : std::filesystem::path(__FILE__).parent_path().parent_path();
    std::ifstream in(source / "data/font/extra_glyphs.txt");
    ASSERT_TRUE(in) << "data/font/extra_glyphs.txt";
    std::set<int> drawn;
    std::string line;
    while (std::getline(in, line)) {
        unsigned code = 0;
        if (std::sscanf(line.c_str(), "glyph %x", &code) != 1) continue;
        uint8_t rows[8] = {};
        for (int r = 0; r < 8 && std::getline(in, line); ++r)
            for (int x = 0; x < 8 && x < static_cast<int>(line.size()); ++x)
                if (line[x] == '#') rows[r] |= static_cast<uint8_t>(0x80 >> x);
        EXPECT_EQ(glyph(static_cast<int>(code)), std::vector<uint8_t>(rows, rows + 8))
            << std::hex << code;
        drawn.insert(static_cast<int>(code));
    }
    // The characters no host font has, and the Greek letters whose pictures there are wrong.
    for (int code : {0x00, 0x9E, 0xA9, 0xEC, 0xEF, 0xF0, 0xE0, 0xE3, 0xE4})
        EXPECT_TRUE(drawn.count(code)) << std::hex << code;
}

}  // namespace font_test
}  // namespace platform
