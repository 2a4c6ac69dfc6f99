// The in-memory MIDI file: header, running status, marks folded into the next delta.
#include "sound/midi_image.h"

#include <gtest/gtest.h>

#include <vector>

namespace midi_image_test {

std::vector<uint8_t> bytesOf(const MidiImage& image) {
    return std::vector<uint8_t>(image.data, image.data + image.size);
}

// Chunk length 6, format 1, one track, 120 ticks per quarter note.
const std::vector<uint8_t> kHeader = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0, 120};

TEST(MidiImageTest, EmptyListIsHeaderAndEndOfTrack) {
    EventList events;
    MidiImage image = writeMidiImage(events);
    ASSERT_NE(image.data, nullptr);
    std::vector<uint8_t> expected = kHeader;
    expected.insert(expected.end(), {'M', 'T', 'r', 'k', 0, 0, 0, 4, 0x00, 0xFF, 0x2F, 0x00});
    // 14 bytes of header, 8 for the track's tag and length, 4 for the end of track.
    EXPECT_EQ(image.size, 26u);
    EXPECT_EQ(bytesOf(image), expected);
    freeMidiImage(image);
}

TEST(MidiImageTest, RunningStatusLongDeltasAndSkippedMarks) {
    EventList events;
    auto add = [&](float time, uint8_t status, uint8_t d1, uint8_t d2) {
        insertEvent(events, time, status, d1, d2, Placement::Late);
    };
    add(0, 0xC0, 5, 0);
    add(0, 0x90, 60, 100);
    add(0.5f, MeasureEndMark, 0, 0);  // 60 ticks, carried to the next event
    add(1, 0x90, 60, 0);              // same status: left out
    add(1, KeySignatureMark, 2, 0);
    add(3, 0x80, 62, 0);  // 240 ticks after the mark: 0x81 0x70
    // The writer reads deltas, not times, so they are computed once the list is complete.
    computeDeltas(events);
    MidiImage image = writeMidiImage(events);
    ASSERT_NE(image.data, nullptr);
    // 0x78 is 120: the 60 ticks carried from the measure mark plus the note's own 60. No 0x90
    // stands before the second note because the status repeats.
    std::vector<uint8_t> track = {0x00, 0xC0, 5,    0x00, 0x90, 60,   100,  0x78, 60,  0,
                                  0x81, 0x70, 0x80, 62,   0,    0x00, 0xFF, 0x2F, 0x00};
    std::vector<uint8_t> expected = kHeader;
    // One byte holds the length here, as the track has 19 bytes.
    expected.insert(expected.end(),
                    {'M', 'T', 'r', 'k', 0, 0, 0, static_cast<uint8_t>(track.size())});
    expected.insert(expected.end(), track.begin(), track.end());
    EXPECT_EQ(bytesOf(image), expected);
    freeMidiImage(image);
    freeEvents(events);
}

TEST(MidiImageTest, ShortMemoryGivesNoImage) {
    EventList events;
    std::size_t budget = platform::farHeapBudget();
    // Leaves 10 bytes free beyond what is in use, while even an empty list needs 26.
    platform::setFarHeapBudget(budget - platform::farCoreLeft() + 10);
    MidiImage image = writeMidiImage(events);
    platform::setFarHeapBudget(budget);
    EXPECT_EQ(image.data, nullptr);
    EXPECT_EQ(farAllocFailed, 1);
    // The flag is global and would still be raised in the tests that follow.
    farAllocFailed = 0;
}

}  // namespace midi_image_test
