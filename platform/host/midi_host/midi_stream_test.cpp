/*
 * Feeds byte sequences to a MidiStream one byte at a time and checks which messages come out, and
 * in what order.
 */
#include "platform/host/midi_host/midi_stream.h"

#include <gtest/gtest.h>

namespace platform {
namespace midi_stream_test {

TEST(MidiStream, AssemblesWhatCardsSend) {
    const struct {
        const char* intent;
        std::vector<uint8_t> bytes;
        std::vector<std::vector<uint8_t>> messages;
    } cases[] = {
        {"running status", {0x90, 60, 1, 62, 2}, {{0x90, 60, 1}, {0x90, 62, 2}}},
        {"one data byte", {0xD3, 5, 0xC0, 7}, {{0xD3, 5}, {0xC0, 7}}},
        {"real time in the middle of a message", {0x90, 60, 0xF8, 1}, {{0xF8}, {0x90, 60, 1}}},
        {"system exclusive to its end, then no running status",
         {0xF0, 0x7E, 0x7F, 0xF7, 60, 1},
         {{0xF0, 0x7E, 0x7F, 0xF7}}},
        {"a status byte ends a broken system exclusive",
         {0xF0, 0x41, 0x80, 60, 0},
         {{0x80, 60, 0}}},
        {"stray data is dropped", {5, 6, 0xF2, 1, 2}, {{0xF2, 1, 2}}},
    };
    for (const auto& c : cases) {
        // A fresh stream for each case keeps running status or an unfinished message from leaking
        // into the next one.
        MidiStream stream;
        std::vector<std::vector<uint8_t>> got;
        for (uint8_t byte : c.bytes) {
            if (stream.feed(byte)) got.push_back(stream.message());
        }
        // Comparing whole lists also catches a message too many, as where 60 and 1 after F7 must
        // give none.
        EXPECT_EQ(got, c.messages) << c.intent;
    }
}

}  // namespace midi_stream_test
}  // namespace platform
