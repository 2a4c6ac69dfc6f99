/*
 * Checks the sprite art parser and encoder together by feeding short texts through both and
 * comparing single bytes at worked-out offsets. The cases cover padding, a record without a
 * picture, the end marker and rejected input.
 */
#include "tools/spritec/sprite_art.h"

#include <gtest/gtest.h>

namespace spritec {
namespace sprite_art_test {

TEST(SpriteArt, EncodesRowsLeftmostBitFirstAndPadsToBytesAndBands) {
    std::vector<SpriteArt> sprites;
    std::string error;
    ASSERT_TRUE(parseSpriteArt("# a comment\nsprite two by one\n#........#\n.#\n", sprites, error))
        << error;
    ASSERT_EQ(sprites.size(), 1u);
    auto bytes = encodeSprite(sprites[0]);
    // 10 pixels wide -> 2 bytes; 2 rows -> 1 band; 2 + 2 * 8 bytes.
    ASSERT_EQ(bytes.size(), 18u);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[1], 1);
    // After the two size bytes each row takes two bytes: 0x80 and 0x40 are the first and tenth
    // pixel of row 0, and the next pair is row 1.
    EXPECT_EQ(bytes[2], 0x80);
    EXPECT_EQ(bytes[3], 0x40);
    EXPECT_EQ(bytes[4], 0x40);
    EXPECT_EQ(bytes[5], 0x00);
    // The six rows that fill up the band must be blank.
    for (std::size_t i = 6; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], 0) << i;
}

TEST(SpriteArt, FileHasIdentificationLineRecordsAndEndMarker) {
    std::vector<SpriteArt> sprites;
    std::string error;
    ASSERT_TRUE(
        parseSpriteArt("sprite a\n#\nsprite nothing empty\nsprite b\n.#\n", sprites, error));
    ASSERT_EQ(sprites.size(), 3u);
    auto file = encodeSpriteFile(sprites);
    const std::string id(file.begin(), file.begin() + 11);
    EXPECT_EQ(id, "<<SPRITE>>\n");
    // a: 1 x 1 band (10 bytes), nothing: 0 x 0 (2 bytes), b: 10 bytes, end marker 0 x 1.
    ASSERT_EQ(file.size(), 11u + 10 + 2 + 10 + 2);
    // The record without a picture follows the 11 identification bytes and the 10 bytes of a.
    EXPECT_EQ(file[11 + 10], 0);
    EXPECT_EQ(file[11 + 10 + 1], 0);
    EXPECT_EQ(file[11 + 10 + 2 + 2], 0x40);  // b's first bitmap byte
    EXPECT_EQ(file[file.size() - 2], 0);
    EXPECT_EQ(file[file.size() - 1], 1);
}

TEST(SpriteArt, RejectsStrayCharactersAndRowsOutsideBlocks) {
    std::vector<SpriteArt> sprites;
    std::string error;
    EXPECT_FALSE(parseSpriteArt("sprite a\n#x#\n", sprites, error));
    EXPECT_NE(error.find("line 2"), std::string::npos);
    // Parsing adds to the vector, and the failed call has left block a in it. Without clearing,
    // the last case would not count as empty.
    sprites.clear();
    EXPECT_FALSE(parseSpriteArt("##\n", sprites, error));
    sprites.clear();
    EXPECT_FALSE(parseSpriteArt("# only a comment\n", sprites, error));
}

}  // namespace sprite_art_test
}  // namespace spritec
