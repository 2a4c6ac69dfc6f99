/*
 * Checks the MIDI file helpers on fixed byte sequences: quantities written and read back, the
 * kinds of status byte, and chunk headers with big-endian numbers.
 */
#include "platform/smf.h"

#include <gtest/gtest.h>

#include <vector>

namespace smf_test {

TEST(Smf, QuantitiesRoundTripAndStopAfterFiveBytes) {
    struct Case {
        uint32_t value;
        std::vector<uint8_t> bytes;
    };
    // 0x7F is the last value that fits one byte and 0x80 the first that needs two. 0xFFFFFFFF
    // takes five: the first carries the top 4 bits (0x8F), the other four 7 bits each.
    const Case cases[] = {
        {0, {0x00}},
        {0x7F, {0x7F}},
        {0x80, {0x81, 0x00}},
        {0x3FFF, {0xFF, 0x7F}},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
        {0xFFFFFFFF, {0x8F, 0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const Case& c : cases) {
        uint8_t out[8];
        EXPECT_EQ(smf::putQuantity(out, c.value) - out, smf::quantitySize(c.value));
        EXPECT_EQ(std::vector<uint8_t>(out, out + smf::quantitySize(c.value)), c.bytes);
        std::size_t position = 0;
        uint64_t value = 0;
        ASSERT_TRUE(smf::readQuantity(c.bytes.data(), c.bytes.size(), position, value));
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(position, c.bytes.size());
    }
    // Six continuation bytes: the fifth ends the quantity.
    const uint8_t runaway[] = {0x81, 0x81, 0x81, 0x81, 0x81, 0x81};
    std::size_t position = 0;
    uint64_t value = 0;
    ASSERT_TRUE(smf::readQuantity(runaway, sizeof runaway, position, value));
    EXPECT_EQ(position, 5u);
    // The data ends inside a quantity.
    position = 0;
    EXPECT_FALSE(smf::readQuantity(runaway, 3, position, value));
}

TEST(Smf, StatusKindsAndDataBytes) {
    EXPECT_EQ(smf::statusKind(0x90), smf::StatusKind::TwoData);
    EXPECT_EQ(smf::statusKind(0xBF), smf::StatusKind::TwoData);
    EXPECT_EQ(smf::statusKind(0xC3), smf::StatusKind::OneData);
    EXPECT_EQ(smf::statusKind(0xDF), smf::StatusKind::OneData);
    EXPECT_EQ(smf::statusKind(0xE0), smf::StatusKind::TwoData);
    EXPECT_EQ(smf::statusKind(0xF0), smf::StatusKind::SysEx);
    EXPECT_EQ(smf::statusKind(0xF7), smf::StatusKind::SysEx);
    EXPECT_EQ(smf::statusKind(0xFF), smf::StatusKind::Meta);
    EXPECT_EQ(smf::statusKind(0x40), smf::StatusKind::Other);
    // 0xF8 lies between the SysEx and Meta values but is neither, so it falls to Other like plain
    // data.
    EXPECT_EQ(smf::statusKind(0xF8), smf::StatusKind::Other);
    EXPECT_EQ(dataByteCount(0xC0), 1);
    EXPECT_EQ(dataByteCount(0xE5), 2);
}

TEST(Smf, ChunkHeadersAndBigEndianNumbers) {
    // An MThd header, its six bytes of data, then two bytes of a next tag. The last two data
    // bytes, at offset 12, are 0x01E0, which is 480.
    const uint8_t data[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0x01, 0xE0, 'M', 'T'};
    std::size_t position = 0;
    smf::ChunkHeader chunk;
    ASSERT_TRUE(smf::readChunkHeader(data, sizeof data, position, chunk));
    EXPECT_TRUE(smf::hasTag(chunk, "MThd"));
    EXPECT_EQ(chunk.length, 6u);
    EXPECT_EQ(smf::readBig(data + 12, 2), 480u);
    // 8 header bytes and 6 of data put position at 14 of 16; the two bytes left are too few for
    // another 8-byte header.
    position += chunk.length;
    EXPECT_FALSE(smf::readChunkHeader(data, sizeof data, position, chunk));
    uint8_t out[4];
    smf::putBig(out, 0x0A2C2A, 3);
    EXPECT_EQ(out[0], 0x0A);
    EXPECT_EQ(out[2], 0x2A);
}

}  // namespace smf_test
