// The input ring and the running-status parser.
#include "sound/midi_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace midi_input_test {

// File-wide because a sink receives only the three message values and has no other place to record
// them.
std::vector<std::vector<int>> echoed;

void recordSink(int16_t status, int16_t data1, int16_t data2) {
    echoed.push_back({status, data1, data2});
}

TEST(MidiInRing, HoldsAtMost255BytesAndDropsTheNewestWhenFull) {
    midiInClear();
    // Bytes 0 to 254 fill the ring; the other 45 pushes find it full.
    for (int i = 0; i < 300; ++i) midiInPush(static_cast<uint8_t>(i));
    std::vector<int> popped;
    for (int byte; (byte = midiInPop()) >= 0;) popped.push_back(byte);
    ASSERT_EQ(popped.size(), 255u);
    EXPECT_EQ(popped.front(), 0);
    EXPECT_EQ(popped.back(), 254);
    EXPECT_EQ(midiInPop(), -1);
}

TEST(MidiInRing, WrapsAroundAndClearEmptiesIt) {
    midiInClear();
    // Move the indices near the end, then across it.
    for (int i = 0; i < 250; ++i) {
        midiInPush(1);
        midiInPop();
    }
    // If the ring started at index 0, these bytes take entries 250 to 255 and then 0 to 3, so both
    // indices cross the wrap.
    for (int i = 0; i < 10; ++i) midiInPush(static_cast<uint8_t>(0x40 + i));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(midiInPop(), 0x40 + i);
    midiInPush(7);
    midiInClear();
    EXPECT_EQ(midiInPop(), -1);
}

// Each expected message is status, first and second data byte; the second is 0 for a status with
// one data byte.
struct ParserCase {
    const char* intent;
    std::vector<uint8_t> input;
    std::vector<std::vector<int>> messages;
};

class MidiInParser : public ::testing::TestWithParam<ParserCase> {};

TEST_P(MidiInParser, CompletesMessagesAndEchoesThemToTheSink) {
    const ParserCase& c = GetParam();
    // The parser is static and outlives a case; a status left by the previous one would turn the
    // stray data bytes of a later case into messages.
    midiInResetParser();
    echoed.clear();
    std::vector<std::vector<int>> completed;
    for (uint8_t byte : c.input) {
        midiInFeed(recordSink, byte);
        // midiInLast is cleared at the start of each feed, so a nonzero status shows up just after
        // the completing byte and no message is collected twice.
        if (midiInLast.status != 0) {
            completed.push_back({midiInLast.status, midiInLast.data1, midiInLast.data2});
        }
    }
    // The same list is expected from midiInLast and from the sink, so a message that reached only
    // one of them fails the case.
    EXPECT_EQ(completed, c.messages) << c.intent;
    EXPECT_EQ(echoed, c.messages) << c.intent;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, MidiInParser,
    ::testing::Values(ParserCase{"running status makes a second note",
                                 {0x90, 0x3C, 0x40, 0x3E, 0x40},
                                 {{0x90, 0x3C, 0x40}, {0x90, 0x3E, 0x40}}},
                      ParserCase{"a clock byte between changes nothing",
                                 {0x90, 0x3C, 0xF8, 0x40, 0xF8, 0x3E, 0x40},
                                 {{0x90, 0x3C, 0x40}, {0x90, 0x3E, 0x40}}},
                      ParserCase{"F0 ends the running status until the next status byte",
                                 {0x90, 0x3C, 0x40, 0xF0, 0x3E, 0x40, 0xF7, 0x80, 0x3C, 0x00},
                                 {{0x90, 0x3C, 0x40}, {0x80, 0x3C, 0x00}}},
                      ParserCase{"program change has one data byte",
                                 {0xC5, 0x10, 0x11},
                                 {{0xC5, 0x10, 0}, {0xC5, 0x11, 0}}},
                      ParserCase{"data without a status is ignored", {0x3C, 0x40}, {}},
                      ParserCase{"a new status drops a held data byte",
                                 {0x90, 0x3C, 0xB0, 0x07, 0x64},
                                 {{0xB0, 0x07, 0x64}}}));

TEST(MidiInParserState, LastMessageIsClearedByTheNextByte) {
    midiInResetParser();
    for (uint8_t byte : {0x90, 0x3C, 0x40}) midiInFeed(nullptr, byte);
    EXPECT_EQ(midiInLast.status, 0x90);
    // A real-time byte leaves the parser's state alone but still clears the last message.
    midiInFeed(nullptr, 0xF8);
    EXPECT_EQ(midiInLast.status, 0);
}

}  // namespace midi_input_test
