/*
 * Builds small songs in memory, exports them and checks the bytes, the way back through the MIDI
 * reader and the handling of files on disk. The Export fixture catches shown messages in a static
 * string, fills the song with measures and returns the exported bytes, expecting success. The
 * tests set tempo and channels on the song before they export, since the writer takes them from
 * its settings.
 */
#include "midi/midi_export.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "midi/midi_reader.h"
#include "platform/dos.h"
#include "song/song_file.h"
#include "song/test_support.h"

namespace midi_export_test {

class Export : public SongFixture {
  protected:
    void SetUp() override {
        SongFixture::SetUp();
        // The lambda captures nothing, so the text has to go to a static member. Clearing it keeps
        // a message of an earlier test out of this one.
        programHooks.showMessage = [](const char* text) { shown = text; };
        shown.clear();
    }
    // Measures of the given time with quarter notes of the given pitches in the treble and
    // a whole-measure note in the bass.
    void makeSong(int numerator, const std::vector<std::vector<int>>& measures) {
        song->currentTimeNumerator = static_cast<int16_t>(numerator);
        Measure* first = song->currentMeasure();
        first->timeNumerator = static_cast<int16_t>(numerator);
        first->key = kKeyCSharpSide;
        // The first round fills the measure the song already has; later rounds append one and go
        // on with it as the current measure. A failing ASSERT ends just this helper, not the test
        // that called it.
        for (std::size_t m = 0; m < measures.size(); ++m) {
            if (m > 0) {
                ASSERT_TRUE(song->appendMeasureAfter());
            }
            Measure* measure = song->currentMeasure();
            measure->key = kKeyCSharpSide;
            measure->deleteAllColumns();
            for (std::size_t i = 0; i < measures[m].size(); ++i) {
                Column column;
                column.measure = measure;
                ASSERT_TRUE(column.addNote(kTreble, measures[m][i], 5, kNoChord));
                if (i == 0) {
                    // The bass note starts together with the first treble note; its length is code
                    // 8 for three beats and 9 for four.
                    ASSERT_TRUE(column.addNote(kBass, 48, numerator == 3 ? 8 : 9, kNoChord));
                }
                ASSERT_TRUE(measure->insertColumn(column));
            }
            ASSERT_TRUE(measure->insertColumn(Column()));
        }
    }
    std::vector<uint8_t> exported() {
        MemoryOutput out;
        EXPECT_EQ(writeMidiExport(*song, out), 0) << shown;
        return out.data;
    }
    static std::string shown;
};
std::string Export::shown;

std::vector<uint8_t> slice(const std::vector<uint8_t>& data, std::size_t from, std::size_t n) {
    return std::vector<uint8_t>(data.begin() + static_cast<long>(from),
                                data.begin() + static_cast<long>(from + n));
}

TEST_F(Export, ConductorTrackOfTempo90In34) {
    song->settings.tempo = 90;
    song->settings.bassChannel = 0;
    makeSong(3, {{60, 62, 64}, {65, 67, 69}});
    std::vector<uint8_t> file = exported();
    // Format 1, two tracks (the conductor and the treble, as the bass is silent) and 120 ticks per
    // quarter.
    const std::vector<uint8_t> header = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0, 120};
    EXPECT_EQ(slice(file, 0, 14), header);
    // The length 25 is made up of 7 bytes for the tempo, 6 for the key, 8 for the time signature
    // and 4 for the track's end, their delta bytes included. Tempo 90 is 60000000 / 90 = 666666,
    // or 0A 2C 2A.
    const std::vector<uint8_t> conductor = {'M',  'T',  'r',  'k',  0,    0,    0,    25,   0x00,
                                            0xFF, 0x51, 0x03, 0x0A, 0x2C, 0x2A, 0x00, 0xFF, 0x59,
                                            0x02, 0x00, 0x00, 0x00, 0xFF, 0x58, 0x04, 0x03, 0x02,
                                            0x18, 0x08, 0x00, 0xFF, 0x2F, 0x00};
    EXPECT_EQ(slice(file, 14, conductor.size()), conductor);
    // The treble track: its name, program change and volume each with a status, then the
    // notes on channel 1 under running status (note-offs as note-ons of velocity 0).
    std::size_t treble = 14 + conductor.size();
    const std::vector<uint8_t> start = {'M', 'T', 'r', 'k'};
    EXPECT_EQ(slice(file, treble, 4), start);
    const std::vector<uint8_t> events = {0x00, 0xFF, 0x03, 11,  'T',  'r',  'e',  'b',  'l',
                                         'e',  ' ',  'C',  'l', 'e',  'f',  0x00, 0xC0, 0x00,
                                         0x00, 0xB0, 0x07, 100, 0x00, 0x90, 60,   100};
    EXPECT_EQ(slice(file, treble + 8, events.size()), events);
    // The low two bytes of the length are enough for a track under 65536 bytes. The treble track
    // must then end exactly where the file does.
    uint32_t length = (uint32_t(file[treble + 6]) << 8) | file[treble + 7];
    EXPECT_EQ(treble + 8 + length, file.size());
    const std::vector<uint8_t> end = {0x00, 0xFF, 0x2F, 0x00};
    EXPECT_EQ(slice(file, file.size() - 4, 4), end);
}

TEST_F(Export, ReadsBackThroughTheReaderWithNotesOnTheClefChannels) {
    song->settings.bassChannel = 3;
    makeSong(4, {{60, 62, 64, 65}, {67, 65, 64, 62}});
    std::vector<uint8_t> file = exported();
    MidiInput in(file.data(), file.size());
    AttributeList attributes;
    int32_t measures = 0;
    uint16_t channels[3];
    char names[3][kTrackNameLength];
    // There is room for the three tracks expected. The null slots for volume and program make the
    // scan leave those out.
    TrackSummary summary{channels, nullptr, nullptr, names};
    ASSERT_EQ(scanMidiTracks(in, attributes, measures, summary), kImportOk);
    EXPECT_EQ(channels[1], 1);
    EXPECT_EQ(channels[2], 3);
    // Compared by its nine letters, as the scan copies a name without adding a terminator.
    EXPECT_EQ(std::string(names[2], 9), "Bass Clef");
    // Two measures of 480 ticks end at 960, and that tick already belongs to the third.
    EXPECT_EQ(measures, 3);  // the last note ends on the bar line
    EventList events;
    // Track 1 is the conductor, so 2 is the treble.
    ASSERT_EQ(readMidiTrack(in, events, 2, 1, 999, &attributes, true, false, {}), kImportOk);
    std::vector<int> starts;
    uint32_t now = 0;
    // The deltas of measure marks and note ends are added up too, since each one counts from the
    // event before it, whatever its kind.
    events.forEach([&](const PlayEvent* e) {
        now += e->delta;
        if (e->status == 0x90 && e->data2 > 0) starts.push_back(static_cast<int>(now));
    });
    EXPECT_EQ(starts, (std::vector<int>{0, 120, 240, 360, 480, 600, 720, 840}));
    freeEvents(events);
    freeAttributes(attributes);
}

TEST_F(Export, SilentSongsNamesAndSafeFiles) {
    // Channel 0 silences a clef; with both silent the export stops before it writes a byte.
    song->settings.trebleChannel = song->settings.bassChannel = 0;
    MemoryOutput out;
    EXPECT_NE(writeMidiExport(*song, out), 0);
    EXPECT_EQ(shown, "Both treble and bass clefs are inactive.");

    // The export proposes the song's name with the extension MID.
    char name[16];
    std::strcpy(song->fileName, "SONG.PNO");
    proposedFileName(*song, "MID", name, sizeof name);
    EXPECT_STREQ(name, "SONG.MID");

    // A failed export leaves an earlier file as it was and nothing else behind.
    platform::dosMakeDir("MIDITST");
    platform::DosFile earlier;
    ASSERT_TRUE(earlier.open("MIDITST\\A.MID", platform::DosFile::Mode::Write));
    earlier.write("old", 3);
    earlier.close();
    // Both channels are still 0, so the export fails after the safe write was opened, and the
    // three bytes of the earlier file must survive.
    EXPECT_NE(writeMidiExportFile(*song, "MIDITST\\A.MID"), 0);
    platform::DosFile check;
    ASSERT_TRUE(check.open("MIDITST\\A.MID", platform::DosFile::Mode::Read));
    EXPECT_EQ(check.size(), 3);
    check.close();
    song->settings.trebleChannel = 1;
    makeSong(4, {{60}});
    EXPECT_EQ(writeMidiExportFile(*song, "MIDITST\\A.MID"), 0);
    ASSERT_TRUE(check.open("MIDITST\\A.MID", platform::DosFile::Mode::Read));
    // More than the three old bytes, so the new file has taken the place of the earlier one.
    EXPECT_GT(check.size(), 40);
    check.close();
    platform::FindData found;
    // Neither the failed export nor the good one may leave a temporary file.
    EXPECT_FALSE(platform::dosFindFirst("MIDITST\\KORVAS*.TMP", 0, found));
    platform::dosFindClose(found);
    platform::dosDelete("MIDITST\\A.MID");
}

}  // namespace midi_export_test
