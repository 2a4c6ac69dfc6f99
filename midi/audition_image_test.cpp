/*
 * Tests the audition image with small MIDI files made in memory. The images are read back with the
 * importer's own reader, so the tests compare events and not raw bytes, apart from one check of
 * the exact size. The second test covers the failures: an empty range, a damaged file and an image
 * over the limit.
 */
#include "midi/audition_image.h"

#include <gtest/gtest.h>

#include <vector>

#include "midi/midi_test_files.h"

namespace audition_image_test {

// One event as the reader returns it. data2 stays 0 for messages with a single data byte, such as
// a program change.
struct Read {
    uint8_t status;
    uint32_t delta;
    uint8_t data1;
    uint8_t data2 = 0;
    bool operator==(const Read&) const = default;
};

// Tracks are numbered from 1 here. The events are copied out before freeEvents releases the list.
std::vector<Read> trackOfImage(const MidiImage& image, int track) {
    MidiInput in(image.data, image.size);
    EventList events;
    TrackFilter all{true, true, true, true, true};
    EXPECT_EQ(readMidiTrack(in, events, track, 1, 999, nullptr, false, false, all), kImportOk);
    std::vector<Read> out;
    events.forEach([&](const PlayEvent* e) {
        out.push_back({e->status, e->delta, e->data1, e->data2});
    });
    freeEvents(events);
    return out;
}

// Division 120, 4/4: measure 2 starts at 480.
std::vector<uint8_t> twoTracks() {
    // In ticks from the start the events lie at 0, 240, 500, 720, 1200 and 1680, so measure 2 (480
    // to 959) holds those at 500 and 720.
    TrackBytes first;
    first.name("Right")
        .event(0, {0x90, 60, 100})
        .event(240, {60, 0})
        .event(260, {62, 100})  // measure 2, 20 ticks in, running status
        .event(220, {0x80, 62, 0})
        .event(480, {0x90, 64, 100})
        .event(480, {64, 0})
        .end();
    TrackBytes second;
    // Its events fall in measures 1 and 3, which leaves measure 2 empty.
    second.event(0, {0x91, 48, 90}).event(960, {0x81, 48, 0}).end(960);
    return midiFile(1, 120, {first, second});
}

TEST(AuditionImage, ExcerptsOfChosenTracksWithSetupAndEnd) {
    std::vector<uint8_t> file = twoTracks();
    MidiInput in(file.data(), file.size());
    // Channels and programs count from 1, so program 5 is expected back as 4. The zeros give the
    // second track no setup events.
    uint16_t channels[2] = {1, 2}, volumes[2] = {80, 0}, programs[2] = {5, 0};
    TrackSummary summary{channels, volumes, programs, nullptr};
    const uint8_t both[2] = {1, 1};
    uint16_t result = 99;
    MidiImage image = buildAuditionImage(in, result, 2, nullptr, both, summary, 2, 2);
    ASSERT_EQ(result, kImportOk);
    ASSERT_NE(image.data, nullptr);
    MidiInput imageIn(image.data, image.size);
    MidiFileHeader header;
    ASSERT_EQ(readMidiHeader(imageIn, header), kImportOk);
    EXPECT_EQ(header.trackCount, 1);  // the second track has nothing in measure 2
    // Program, volume, then the running-status note with its status written out.
    std::vector<Read> expected = {
        {0xC0, 0, 4}, {0xB0, 0, 7, 80}, {0x90, 20, 62, 100}, {0x80, 220, 62, 0}};
    // The delta of 20 fits in one byte, but 220 is above 127 and takes two, which makes the
    // note-off five bytes long. The sum is 42.
    EXPECT_EQ(trackOfImage(image, 1), expected);
    // Header, track header, setup, delta, status and data, the note-off, the end.
    EXPECT_EQ(image.size, 14u + 8 + 3 + 4 + 1 + 1 + 2 + 5 + 4);
    freeMidiImage(image);

    image = buildAuditionImage(in, result, 2, nullptr, both, summary, 1, 3);
    ASSERT_EQ(result, kImportOk);
    MidiInput allIn(image.data, image.size);
    ASSERT_EQ(readMidiHeader(allIn, header), kImportOk);
    EXPECT_EQ(header.trackCount, 2);
    std::vector<Read> second = {{0x91, 0, 48, 90}, {0x81, 960, 48, 0}};
    EXPECT_EQ(trackOfImage(image, 2), second);  // whole track, ended by its own end
    // The two setup events and the five up to tick 1200; the note-off at 1680 lies in measure 4
    // and is cut.
    EXPECT_EQ(trackOfImage(image, 1).size(), 2u + 5u);
    freeMidiImage(image);
}

TEST(AuditionImage, NothingInRangeDamageAndTheSizeLimit) {
    std::vector<uint8_t> file = twoTracks();
    MidiInput in(file.data(), file.size());
    uint16_t channels[2] = {1, 2};
    TrackSummary summary{channels, nullptr, nullptr, nullptr};
    const uint8_t both[2] = {1, 1};
    uint16_t result = 0;
    // Measure 5 starts at tick 1920, after the last note event of both tracks.
    MidiImage image = buildAuditionImage(in, result, 2, nullptr, both, summary, 5, 6);
    EXPECT_EQ(result, kImportAborted);
    EXPECT_EQ(image.data, nullptr);

    // The three bytes are the last track's end-of-track event, so the walk runs out of data while
    // looking for it.
    std::vector<uint8_t> cut(file.begin(), file.end() - 3);
    MidiInput cutIn(cut.data(), cut.size());
    image = buildAuditionImage(cutIn, result, 2, nullptr, both, summary, 1, 999);
    EXPECT_EQ(result, kImportReadError);

    // 22 000 notes of three bytes in one measure.
    TrackBytes dense;
    dense.event(0, {0x90, 60, 100});
    // Zero deltas keep every note in measure 1, and 22,000 * 3 = 66,000 bytes exceeds the limit of
    // 65,535.
    for (int i = 0; i < 22000; ++i) dense.raw({0, 60, uint8_t(i & 1 ? 100 : 0)});
    dense.end();
    std::vector<uint8_t> big = midiFile(0, 120, {dense});
    MidiInput bigIn(big.data(), big.size());
    image = buildAuditionImage(bigIn, result, 1, nullptr, both, summary, 1, 1);
    EXPECT_EQ(result, kImportTooLarge);
    EXPECT_EQ(image.data, nullptr);
}

}  // namespace audition_image_test
