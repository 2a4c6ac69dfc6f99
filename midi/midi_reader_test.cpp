/*
 * Checks the reading of Standard MIDI Files on bytes built in memory, from the header through the
 * scan of all tracks to the events of one track. Events are copied into plain values, so one
 * expectation compares a whole list, deltas included. The attribute list that a scan fills is
 * handed on to track reads, which take measure lengths and signatures from it. Further cases
 * damage the bytes, or read one file both through DOS and from memory and expect equal results.
 */
#include "midi/midi_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "midi/midi_test_files.h"
#include "platform/dos.h"

namespace midi_reader_test {

struct Read {
    uint8_t status;
    uint32_t delta;
    uint8_t data1;
    // Defaults to 0 so that marks and program changes can be expected with one data byte; the
    // event read must then hold 0 here too.
    uint8_t data2 = 0;
    bool operator==(const Read&) const = default;
};

// GoogleTest finds this through the namespace of Read, so it has to stay beside the struct. The
// casts keep uint8_t from printing as characters.
std::ostream& operator<<(std::ostream& out, const Read& r) {
    return out << std::hex << "{0x" << int(r.status) << std::dec << " d" << r.delta << " "
               << int(r.data1) << " " << int(r.data2) << "}";
}

std::vector<Read> contents(const EventList& events) {
    std::vector<Read> out;
    events.forEach([&](const PlayEvent* e) {
        out.push_back({e->status, e->delta, e->data1, e->data2});
    });
    return out;
}

class Lists : public ::testing::Test {
  protected:
    // Runs even when an ASSERT leaves a test early. Tests also free the events themselves between
    // reads, so freeing must leave an empty list that can be filled or freed again.
    ~Lists() override {
        freeEvents(events);
        freeAttributes(attributes);
    }
    EventList events;
    AttributeList attributes;
};

TEST(MidiHeader, TagSearchHeaderLengthsAndRefusals) {
    std::vector<uint8_t> file = midiFile(1, 96, {TrackBytes().end()});
    // The stray "MTh" right before the real tag makes the search start over at the second 'M'; the
    // offset expected is 4 + 3 = 7.
    std::vector<uint8_t> prefixed = {'R', 'I', 'F', 'F', 'M', 'T', 'h'};
    prefixed.insert(prefixed.end(), file.begin(), file.end());
    MidiFileHeader header;
    MidiInput in(prefixed.data(), prefixed.size());
    ASSERT_EQ(readMidiHeader(in, header), kImportOk);
    EXPECT_EQ(header.offset, 7u);
    EXPECT_EQ(header.trackCount, 1);
    EXPECT_EQ(header.division, 96);

    // Only the length field says 5; the six data bytes are all there, so the refusal comes from
    // the stated length and not from the end of the data.
    std::vector<uint8_t> shortHeader = midiFile(1, 96, {TrackBytes().end()}, 5);
    MidiInput shortIn(shortHeader.data(), shortHeader.size());
    EXPECT_EQ(readMidiHeader(shortIn, header), kImportBadHeader);

    // A longer header is skipped: the track that follows is found where it starts.
    std::vector<uint8_t> longHeader =
        midiFile(0, 96, {TrackBytes().event(0, {0x90, 60, 100}).end()}, 10);
    MidiInput longIn(longHeader.data(), longHeader.size());
    ASSERT_EQ(readMidiHeader(longIn, header), kImportOk);
    // 4 bytes of tag, 4 of length and 10 of data: the position is past the padding, at the first
    // "MTrk".
    EXPECT_EQ(longIn.tell(), 18u);
    EventList events;
    EXPECT_EQ(readMidiTrack(longIn, events, 1, 1, 999, nullptr, false, false, {}), kImportOk);
    EXPECT_EQ(events.count, 1);
    freeEvents(events);

    // With no "MThd" the search runs to the end, which counts as a bad header and not as a read
    // error.
    const uint8_t none[] = {'M', 'T', 'r', 'k', 0, 0};
    MidiInput noneIn(none, sizeof none);
    EXPECT_EQ(readMidiHeader(noneIn, header), kImportBadHeader);

    struct Case {
        uint16_t format, tracks;
        int16_t division;
        uint16_t result;
    };
    // The third case breaks three rules at once and must report the format, which fixes the order
    // of the checks. -25 * 256 + 40 is -6360: a negative division, 25 frames per second with 40
    // ticks each.
    for (Case c : {Case{2, 1, 96, kImportBadFormat}, Case{1, 0, 96, kImportNoTracks},
                   Case{2, 0, 0, kImportBadFormat}, Case{0, 1, 0, kImportBadHeader},
                   Case{1, 1, -25 * 256 + 40, kImportTimeCode}, Case{1, 3, 480, kImportOk}}) {
        header.format = c.format;
        header.trackCount = c.tracks;
        header.division = c.division;
        EXPECT_EQ(checkMidiHeader(header), c.result)
            << c.format << " " << c.tracks << " " << c.division;
    }
    EXPECT_STREQ(importResultMessage(kImportTimeCode), "SYMPTE or MIDI time code not supported");
}

TEST(MidiHeader, ScaledDeltasRoundExactHalvesInTurn) {
    EXPECT_EQ(scaleDelta(4, 96), 5u);
    EXPECT_EQ(scaleDelta(1, 480), 0u);  // 0.25
    EXPECT_EQ(scaleDelta(3, 480), 1u);  // 0.75
    // Division 0 leaves the ticks as they are instead of dividing by it.
    EXPECT_EQ(scaleDelta(77, 0), 77u);
    // Whether 2 or 3 comes first depends on the exact halves scaled earlier in this run, so only
    // the sum, the change and the return to the first value are checked.
    uint64_t first = scaleDelta(2, 96);  // 2.5
    uint64_t second = scaleDelta(2, 96);
    uint64_t third = scaleDelta(2, 96);
    EXPECT_EQ(first + second, 5u);
    EXPECT_NE(first, second);
    EXPECT_EQ(third, first);
}

// Conductor: 3/4 at 90, three flats; a time signature in the middle of measure 2 (ignored),
// 2/4 from measure 3. Track 2: named, program and volume, notes on channel 3. Track 3:
// controllers only.
std::vector<uint8_t> threeTracks() {
    // At 240 ticks per quarter a 3/4 measure has 720 ticks, so measures start at 0, 720 and 1440.
    // The 5/8 falls on tick 960, inside measure 2, and the 2/4 on 1440. The tempo is 60000000 /
    // 666666, about 90.
    TrackBytes conductor;
    conductor.tempo(0, 666666)
        .timeSignature(0, 3, 2)
        .keySignature(0, -3)
        .timeSignature(960, 5, 3)  // measure 2, beat 2
        .timeSignature(480, 2, 2)  // measure 3 start
        .end();
    // In absolute ticks the events lie at 0, 360, 660, 1440 and 1680, so measure 2 stays empty.
    TrackBytes melody;
    melody.name("A rather long melody name")
        .event(0, {0xC2, 40})
        .event(0, {0xB2, 7, 90})
        .event(0, {0x92, 60, 100})
        .event(360, {60, 0})      // running status
        .event(0, {0xB2, 7, 50})  // beat 4: not taken
        .event(0, {0xE2, 0, 64})
        .event(300, {0x82, 60, 0})
        .event(780, {0x92, 62, 100})
        .event(240, {0x92, 62, 0})  // measure 3
        .end();
    TrackBytes controls;
    controls.event(0, {0xB5, 7, 100}).event(1440, {0xB5, 10, 64}).end();
    return midiFile(1, 240, {conductor, melody, controls});
}

TEST_F(Lists, ScanGathersSummaryAndSignaturesAtMeasureStarts) {
    std::vector<uint8_t> file = threeTracks();
    MidiInput in(file.data(), file.size());
    uint16_t channels[3], volumes[3], programs[3];
    char names[3][kTrackNameLength];
    TrackSummary summary{channels, volumes, programs, names};
    int32_t measures = 0;
    ASSERT_EQ(scanMidiTracks(in, attributes, measures, summary), kImportOk);
    EXPECT_EQ(channels[0], 0);
    EXPECT_EQ(channels[1], 3);
    EXPECT_EQ(channels[2], 0);  // listed as an empty track
    EXPECT_EQ(volumes[1], 90);
    EXPECT_EQ(volumes[2], 100);
    // Stored as program + 1, so that 0 can mean none: 40 becomes 41.
    EXPECT_EQ(programs[1], 41);
    // The name fills all 15 characters and leaves no terminator, hence the string is built with an
    // explicit length.
    EXPECT_EQ(std::string(names[1], kTrackNameLength), "A rather long m");
    EXPECT_EQ(names[0][0], 0);
    // The last event, at tick 1680, lies in measure 3, which runs from 1440 to 1920 in 2/4.
    EXPECT_EQ(measures, 3);

    ASSERT_TRUE(findFirstAttributes(attributes, MeasureAttributes::kTempo));
    EXPECT_EQ(attributes.cursorItem()->tempo, 90);
    EXPECT_EQ(findAttributes(attributes, 1, 0xFF), MeasureAttributes::kTempo |
                                                       MeasureAttributes::kKey |
                                                       MeasureAttributes::kTimeSignature);
    EXPECT_EQ(attributes.cursorItem()->key, -3);
    // The find before each cursorItem() call sets the cursor it reads, so the order of these lines
    // matters.
    EXPECT_EQ(findAttributes(attributes, 2, 0xFF), 0);
    EXPECT_EQ(findAttributes(attributes, 3, MeasureAttributes::kTimeSignature),
              MeasureAttributes::kTimeSignature);
    EXPECT_EQ(attributes.cursorItem()->numerator, 2);
}

TEST_F(Lists, TrackReadingMarksMeasuresAndKeepsWhatIsSwitchedOn) {
    std::vector<uint8_t> file = threeTracks();
    MidiInput in(file.data(), file.size());
    int32_t measures = 0;
    // The signatures stand in track 1 alone; without this scan the reads of track 2 below would
    // have no 3/4 to count measures with.
    ASSERT_EQ(scanMidiTracks(in, attributes, measures, TrackSummary{}), kImportOk);

    ASSERT_EQ(readMidiTrack(in, events, 2, 1, 999, &attributes, true, true, {}), kImportOk);
    // 240 file ticks per quarter: deltas halve.
    std::vector<Read> expected = {
        {TimeSignatureMark, 0, 3, 2}, {KeySignatureMark, 0, 0xFD},  {0x92, 0, 60, 100},
        {0x92, 180, 60, 0},           {0x82, 150, 60, 0},           {MeasureEndMark, 30, 0},
        {MeasureEndMark, 360, 0},     {TimeSignatureMark, 0, 2, 2}, {0x92, 0, 62, 100},
        {0x92, 120, 62, 0},
    };
    // The first measure end comes at 180 + 150 + 30 = 360, which is three quarters of 120. The
    // file's deltas are all even, so no exact half occurs and the rounding turn cannot change the
    // result.
    EXPECT_EQ(contents(events), expected);
    freeEvents(events);

    // Controllers, programs and pitch bend kept; measures 2 to 2 only, no marks.
    TrackFilter keep;
    keep.controllers = keep.programChanges = keep.pitchBend = true;
    ASSERT_EQ(readMidiTrack(in, events, 2, 2, 2, &attributes, false, false, keep), kImportOk);
    EXPECT_TRUE(contents(events).empty());
    ASSERT_EQ(readMidiTrack(in, events, 2, 1, 1, &attributes, false, false, keep), kImportOk);
    expected = {{0xC2, 0, 40},    {0xB2, 0, 7, 90}, {0x92, 0, 60, 100}, {0x92, 180, 60, 0},
                {0xB2, 0, 7, 50}, {0xE2, 0, 0, 64}, {0x82, 150, 60, 0}};
    EXPECT_EQ(contents(events), expected);
    freeEvents(events);

    // From measure 3: the deltas count from its start, its signatures come first.
    ASSERT_EQ(readMidiTrack(in, events, 2, 3, 3, &attributes, true, true, {}), kImportOk);
    // The key was set in measure 1 and still holds here, so it is given again although measure 3
    // has no key change of its own.
    expected = {{TimeSignatureMark, 0, 2, 2},
                {KeySignatureMark, 0, 0xFD},
                {0x92, 0, 62, 100},
                {0x92, 120, 62, 0}};
    EXPECT_EQ(contents(events), expected);
    freeEvents(events);

    EXPECT_EQ(readMidiTrack(in, events, 4, 1, 999, &attributes, true, true, {}), kImportReadError);
}

TEST_F(Lists, DamagedTracksGiveReadErrors) {
    std::vector<uint8_t> file = threeTracks();
    int32_t measures = 0;
    // Takes the four bytes of the end-of-track event and both data bytes of the last controller,
    // while the chunk length still promises them.
    std::vector<uint8_t> cut(file.begin(), file.end() - 6);
    MidiInput cutIn(cut.data(), cut.size());
    EXPECT_EQ(scanMidiTracks(cutIn, attributes, measures, TrackSummary{}), kImportReadError);
    EXPECT_EQ(readMidiTrack(cutIn, events, 3, 1, 999, nullptr, true, true, {}), kImportReadError);

    std::vector<uint8_t> badTag = file;
    badTag[14 + 3] = 'X';  // the first track's "MTrk"
    MidiInput badIn(badTag.data(), badTag.size());
    EXPECT_EQ(scanMidiTracks(badIn, attributes, measures, TrackSummary{}), kImportReadError);
    // Track 2 itself is intact, but the way to it leads through the first track's tag.
    EXPECT_EQ(readMidiTrack(badIn, events, 2, 1, 999, nullptr, true, true, {}), kImportReadError);
}

TEST_F(Lists, ADosFileIsReadInBlocksAsMemoryIs) {
    // Two tracks of some 6 000 bytes each, so that skipping and reading cross blocks.
    TrackBytes first, second;
    for (int i = 0; i < 1500; ++i) {
        // The second event has no status byte and relies on running status; its velocity 0 ends
        // the note.
        first.event(10, {0x90, uint8_t(40 + i % 40), 100}).event(20, {uint8_t(40 + i % 40), 0});
        second.event(15, {0x91, uint8_t(50 + i % 30), 90})
            .event(15, {0x81, uint8_t(50 + i % 30), 0});
    }
    std::vector<uint8_t> bytes = midiFile(1, 96, {first.end(), second.end()});
    platform::dosMakeDir("MIDITST");
    platform::DosFile out;
    ASSERT_TRUE(out.open("MIDITST\\BLOCKS.MID", platform::DosFile::Mode::Write));
    out.write(bytes.data(), bytes.size());
    ASSERT_TRUE(out.close());

    platform::DosFile file;
    ASSERT_TRUE(file.open("MIDITST\\BLOCKS.MID", platform::DosFile::Mode::Read));
    MidiInput fromFile(file);
    MidiInput fromMemory(bytes.data(), bytes.size());
    int32_t measures[2] = {0, 0};
    ASSERT_EQ(scanMidiTracks(fromFile, attributes, measures[0], TrackSummary{}), kImportOk);
    ASSERT_EQ(scanMidiTracks(fromMemory, attributes, measures[1], TrackSummary{}), kImportOk);
    EXPECT_EQ(measures[0], measures[1]);
    // Going back to track 1 and forward again makes the file input reposition across blocks, not
    // just read on.
    for (int track : {2, 1, 2}) {
        EventList memoryEvents;
        ASSERT_EQ(readMidiTrack(fromFile, events, track, 3, 40, nullptr, true, false, {}),
                  kImportOk);
        ASSERT_EQ(readMidiTrack(fromMemory, memoryEvents, track, 3, 40, nullptr, true, false, {}),
                  kImportOk);
        // Keeps the comparison below from passing on two empty lists.
        EXPECT_GT(events.count, 100);
        EXPECT_EQ(contents(events), contents(memoryEvents));
        freeEvents(events);
        freeEvents(memoryEvents);
    }
    file.close();
    platform::dosDelete("MIDITST\\BLOCKS.MID");
}

}  // namespace midi_reader_test
