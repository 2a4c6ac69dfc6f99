/*
 * Checks the song reader, the writer and the file commands against a fixture, its text dump, and
 * songs built in memory. The reader tests fill a SongFileContents from bytes, then look at its
 * text form, its fields or the image written back from it. The damage tests patch a copy of
 * TWINKLE.PNO at fixed offsets, so they depend on the layout of that fixture. The command tests go
 * through real files, in a folder named after the process.
 */
#include "song/song_file.h"

#include <unistd.h>
#include <cstdlib>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "song/song_text.h"
#include "song/spelling.h"
#include "song/test_support.h"

namespace song_file_test {

// An ASSERT needs a function returning void, so a missing fixture is reported with ADD_FAILURE and
// the test runs on with 200 zero bytes. A file that exists but is empty counts as missing too.
std::vector<uint8_t> fixtureBytes(const char* name) {
    std::string path = std::string(KORVA_SONG_FIXTURES) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    if (bytes.empty()) {
        ADD_FAILURE() << "missing fixture " << path;
        bytes.resize(200);  // keeps the tests that index it from reading outside
    }
    return bytes;
}

std::string fixtureText(const char* name) {
    std::vector<uint8_t> bytes = fixtureBytes(name);
    return std::string(bytes.begin(), bytes.end());
}

// Runs chord recognition, chord naming and accidental display over the measures just read.
// Comparisons with a dump or a laid-out song need it first, because this pass can change the
// labels and accidentals that songText prints.
void prepareAll(FarListOf<Measure>& measures) {
    measures.forEach([](Measure* measure) { prepareMeasure(*measure); });
}

std::vector<uint8_t> imageOf(const SongFileContents& contents) {
    MemoryOutput out;
    writeSongFileImage(out, contents.settings, contents.textMode, contents.measures);
    return out.data;
}

std::string textOf(const SongFileContents& contents) {
    return songText(contents.settings, contents.textMode, contents.measures);
}

using SongFileTest = SongFixture;

// Goes from bytes to text and back to bytes. prepareAll runs before both comparisons, so the last
// one also shows that preparing leaves the stored bytes of this song unchanged.
TEST_F(SongFileTest, HandWrittenFileReadsAsExpectedAndIsWrittenBackByteForByte) {
    std::vector<uint8_t> bytes = fixtureBytes("TWINKLE.PNO");
    SongFileContents contents;
    ASSERT_EQ(readSongBytes(bytes.data(), bytes.size(), contents), FileResult::ok);
    prepareAll(contents.measures);
    EXPECT_EQ(textOf(contents), fixtureText("TWINKLE.dump"));
    // Derived values come from step and octave, not from the file.
    const Note* g5 = contents.measures.firstItem()->columns.firstItem()->notes[kTreble].firstItem();
    EXPECT_EQ(g5->staffLine, 5);
    EXPECT_EQ(imageOf(contents), bytes);
}

TEST_F(SongFileTest, OlderIdentificationLineReadsTheSameAndOthersAreRefused) {
    std::vector<uint8_t> bytes = fixtureBytes("TWINKLE.PNO");
    std::vector<uint8_t> old = bytes;
    // Replaces the 13 visible characters only; the line feed at offset 13 completes the 14 bytes
    // and stays from the fixture.
    std::memcpy(old.data(), "<<KORVAV.01>>", 13);
    SongFileContents contents;
    EXPECT_EQ(readSongBytes(old.data(), old.size(), contents), FileResult::ok);
    // Offsets 0, 7 and 12 are the first bracket, the second V and the last bracket; 13 is the line
    // feed. Flipping bit 0x20 turns V into v, so the comparison has to be exact down to letter
    // case.
    for (std::size_t at : {0u, 7u, 12u, 13u}) {
        std::vector<uint8_t> wrong = bytes;
        wrong[at] ^= 0x20;
        SongFileContents refused;
        EXPECT_EQ(readSongBytes(wrong.data(), wrong.size(), refused), FileResult::invalidId) << at;
    }
}

// Overwrites one byte per case in a fresh copy and looks for the clamped value in the text. The
// fragments end in a space so that a number matches whole: "key 1" would also be found in "key
// 15". prepareAll is left out because AccidentalState::apply may rewrite the accidental just read.
TEST_F(SongFileTest, CodesOutsideTheirRangesAreClamped) {
    struct Clamp {
        std::size_t offset;
        uint8_t value;
        const char* expected;  // a line fragment of the text form
    };
    // Offsets into TWINKLE.PNO: header at 14, measure 1 at 32, its first note at 51.
    const Clamp cases[] = {
        {32, 20, "measure 1 key 15 "},  {34, 3, "time 4/1 "},     {35, 9, "bar 5 "},
        {51, 200, "treble pitch 128 "}, {52, 12, "duration 10 "}, {53, 9, "step 7 "},
        {54, 5, "accidental 3 "},       {16, 0, "song tempo 1 "}, {20, 40, "bass-channel 16 "},
        {30, 7, "text-mode 2 "},
    };
    std::vector<uint8_t> bytes = fixtureBytes("TWINKLE.PNO");
    for (const Clamp& c : cases) {
        std::vector<uint8_t> changed = bytes;
        changed[c.offset] = c.value;
        SongFileContents contents;
        ASSERT_EQ(readSongBytes(changed.data(), changed.size(), contents), FileResult::ok);
        EXPECT_NE(textOf(contents).find(c.expected), std::string::npos) << c.expected;
    }
}

// Tries each length from 0 to one byte short of the whole file. Below 14 bytes the identification
// line is itself incomplete, hence invalidId; from 14 on the line is good and the missing rest
// gives readError, even where the cut falls between two records.
TEST_F(SongFileTest, DamagedFilesAreRefusedWhereverTheyEnd) {
    std::vector<uint8_t> bytes = fixtureBytes("TWINKLE.PNO");
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        SongFileContents contents;
        FileResult result = readSongBytes(bytes.data(), size, contents);
        EXPECT_EQ(result, size < 14 ? FileResult::invalidId : FileResult::readError) << size;
    }
    struct Word {
        std::size_t offset;
        int16_t value;
    };
    // Negative or impossible counts: measures, columns, treble notes.
    for (Word w : {Word{14, -1}, Word{14, 1000}, Word{47, -2}, Word{49, -3}}) {
        std::vector<uint8_t> changed = bytes;
        changed[w.offset] = static_cast<uint8_t>(w.value & 0xFF);
        changed[w.offset + 1] = static_cast<uint8_t>((w.value >> 8) & 0xFF);
        SongFileContents contents;
        EXPECT_EQ(readSongBytes(changed.data(), changed.size(), contents), FileResult::readError)
            << w.offset;
    }
}

TEST_F(SongFileTest, LongTextsAreCutTo79AndTheRestOfTheFileStaysInStep) {
    std::vector<uint8_t> bytes = fixtureBytes("TWINKLE.PNO");
    // Bytes 0 to 35 end just before the first lyric's length byte. The fixture stores "Twinkle" as
    // a length of 8 at offset 36, then 7 letters and a zero in 37 to 44, so copying resumes at 45.
    std::vector<uint8_t> changed(bytes.begin(), bytes.begin() + 36);
    changed.push_back(201);  // 200 characters and the zero
    for (int i = 0; i < 200; ++i) changed.push_back('a' + i % 26);
    changed.push_back(0);
    changed.insert(changed.end(), bytes.begin() + 45, bytes.end());
    SongFileContents contents;
    ASSERT_EQ(readSongBytes(changed.data(), changed.size(), contents), FileResult::ok);
    const Measure* first = contents.measures.firstItem();
    EXPECT_EQ(first->lyric.length(), 79u);
    // These values lie behind the lyric in the file, so they come out right only if the reader
    // passed over all 201 bytes of text and not just the 79 it kept.
    EXPECT_EQ(first->columns.count, 2);
    EXPECT_EQ(contents.measures.lastItem()->score, 85);
    // Written back as 79 characters with its zero.
    std::vector<uint8_t> image = imageOf(contents);
    EXPECT_EQ(image[36], 80);
    EXPECT_EQ(image.size(), bytes.size() + 79 - 7);
}

TEST_F(SongFileTest, RunningOutOfMemoryWhileReadingReleasesAndReports) {
    std::vector<uint8_t> bytes = fixtureBytes("TWINKLE.PNO");
    song->copyToBuffer(*song->currentMeasure());
    auto used = [] { return platform::farHeapBudget() - platform::farCoreLeft(); };
    std::size_t settled = 0;
    for (std::size_t left : {0u, 200u, 600u, 1000u}) {
        leaveFarBytes(left);
        {
            // The inner block ends the life of contents before the memory is counted, so whatever
            // was read up to the failure is freed by then.
            SongFileContents contents;
            EXPECT_EQ(readSongBytes(bytes.data(), bytes.size(), contents), FileResult::outOfMemory)
                << left;
            EXPECT_EQ(farAllocFailed, 0);  // releaseMemory ran
        }
        platform::setFarHeapBudget(platform::farHeapBudget() + (1 << 20));
        EXPECT_EQ(song->measureBuffer.count, 0);  // ... and emptied the buffer
        // The first pass only records what is in use once the buffer has been emptied. The three
        // later passes compare with it, so a measure or column left over from a failed read would
        // show.
        if (settled == 0) settled = used();
        EXPECT_EQ(used(), settled);  // nothing leaked
    }
}

// A song using every stored field, built through the model's own operations.
void buildRichSong(Song& song) {
    // In field order: tempo 120, treble channel 3, bass channel 0 (silent), volumes 90 and 80,
    // instruments 41 and 33. They differ from each other and from the defaults, so swapped or
    // skipped fields show in the comparison.
    song.settings = SongSettings{120, 3, 0, 90, 80, 41, 33};
    song.textMode = kTextLyrics;
    Measure* m1 = song.currentMeasure();
    m1->key = 11;
    m1->setLyric("Quote \" and \\ back\t");
    m1->barType = kBarRepeatFrom;
    m1->score = 73;
    Column column;
    column.measure = m1;
    column.addNote(kTreble, 63, 3, kNoChord);
    column.addNote(kTreble, 67, 3, kNoChord);
    column.selectedNote(kTreble)->setFinger(4);
    column.addNote(kBass, 39, 3, kNoChord);
    column.selectedNote(kBass)->setTie(true);
    column.setTriplet(kTreble, true);
    m1->columns.toFirst();
    // Three equal columns make up the triplet. The same local column is inserted each time, then
    // emptied and reused for the rest, which works only while the insert calls store a copy.
    for (int i = 0; i < 3; ++i) m1->insertColumnFirst(column);
    column.empty();
    column.addRest(kBass, kWholeNote);
    column.setLabel("User label");
    m1->insertColumn(column);
    song.currentTimeNumerator = 6;
    song.currentTimeDenominator = 8;
    song.appendMeasureAfter();
    song.currentMeasure()->columns.firstItem()->addNote(kTreble, 108, 0, kNoChord);
    song.currentMeasure()->columns.firstItem()->addNote(kBass, 21, 10, kNoChord);
}

TEST_F(SongFileTest, SavedSongsReadBackTheSame) {
    buildRichSong(*song);
    song->relayoutAll();
    std::string before = songText(song->settings, song->textMode, song->measures);
    MemoryOutput out;
    writeSongFileImage(out, song->settings, song->textMode, song->measures);
    EXPECT_EQ(static_cast<int32_t>(out.data.size()), song->fileSize());
    SongFileContents contents;
    ASSERT_EQ(readSongBytes(out.data.data(), out.data.size(), contents), FileResult::ok);
    prepareAll(contents.measures);
    EXPECT_EQ(textOf(contents), before);
    EXPECT_NE(before.find("lyric \"Quote \\\" and \\\\ back\\x09\"\n"), std::string::npos);
    EXPECT_EQ(imageOf(contents), out.data);
}

TEST_F(SongFileTest, ExportNamesFollowTheSongName) {
    char name[16];
    proposedFileName(*song, "BUF", name, sizeof name);
    EXPECT_STREQ(name, "*.BUF");
    std::strcpy(song->fileName, "SONG.PNO");
    proposedFileName(*song, "BUF", name, sizeof name);
    EXPECT_STREQ(name, "SONG.BUF");
    std::strcpy(song->fileName, "SONG");
    proposedFileName(*song, "LRC", name, sizeof name);
    EXPECT_STREQ(name, "SONG.LRC");
    fileNameOfPath("C:\\MUSIC\\TUNES\\WALTZ.PNO", name, sizeof name);
    EXPECT_STREQ(name, "WALTZ.PNO");
}

// Commands on real files in a folder of the current directory.
class SongFileCommandTest : public SongFixture {
  protected:
    // The base set-up comes first, as it provides the song. Files are deleted up front because the
    // folder is shared by the tests of one process and may remain from an earlier process with the
    // same number.
    void SetUp() override {
        SongFixture::SetUp();
        platform::dosMakeDir(folder().c_str());
        for (const char* name : {"A.PNO", "B.PNO", "C.BUF", "ZERO.PNO", "BAD.PNO"})
            platform::dosDelete(path(name).c_str());
        for (const char* name : {"KORVAS00.TMP", "KORVAS01.TMP"})
            platform::dosDelete(path(name).c_str());
    }
    // A folder of this test process's own: tests run two at a time.
    static const std::string& folder() {
        // ST and at most six digits make eight characters, the longest folder name DOS takes:
        // process 1234567 gives ST234567. The static string is built once, so the name holds for
        // the whole process.
        static const std::string name = "ST" + std::to_string(getpid() % 1000000);
        return name;
    }
    static std::string path(const char* name) { return folder() + "\\" + name; }
    // A failed ASSERT marks the test as failed but returns only from this helper; the calling test
    // runs on.
    void writeBytes(const char* name, const std::vector<uint8_t>& bytes) {
        platform::DosFile file;
        ASSERT_TRUE(file.open(path(name).c_str(), platform::DosFile::Mode::Write));
        file.write(bytes.data(), bytes.size());
        ASSERT_TRUE(file.close());
    }
    std::vector<uint8_t> readBytes(const char* name) {
        platform::DosFile file;
        if (!file.open(path(name).c_str(), platform::DosFile::Mode::Read)) return {};
        std::vector<uint8_t> bytes(static_cast<std::size_t>(file.size()));
        file.read(bytes.data(), bytes.size());
        return bytes;
    }
    std::string songNow() { return songText(song->settings, song->textMode, song->measures); }
};

TEST_F(SongFileCommandTest, SaveAndOpenKeepTheSongAndItsName) {
    buildRichSong(*song);
    song->setModified(1);
    song->copyToBuffer(*song->currentMeasure());
    song->relayoutAll();
    std::string saved = songNow();
    ASSERT_EQ(saveSongFile(*song, path("A.PNO").c_str()), FileResult::ok);
    EXPECT_STREQ(song->fileName, "A.PNO");
    EXPECT_EQ(song->modified, 0);

    // Starts from a different song, so that the text compared after opening can only have come
    // from the file.
    song->newSong();
    song->copyToBuffer(*song->currentMeasure());
    ASSERT_EQ(openSongFile(*song, path("A.PNO").c_str()), FileResult::ok);
    EXPECT_EQ(songNow(), saved);
    EXPECT_STREQ(song->fileName, "A.PNO");
    EXPECT_EQ(song->currentMeasure(), song->measures.firstItem());
    EXPECT_EQ(song->measureBuffer.count, 1);  // the buffer outlives the song
    // Every column belongs to its measure.
    song->measures.forEach([](Measure* measure) {
        measure->columns.forEach([&](Column* column) { EXPECT_EQ(column->measure, measure); });
    });
}

TEST_F(SongFileCommandTest, RefusedFilesLeaveTheSongUntouched) {
    buildRichSong(*song);
    std::strcpy(song->fileName, "KEEP.PNO");
    std::string before = songNow();
    std::vector<uint8_t> bytes = fixtureBytes("TWINKLE.PNO");
    // With just the last three bytes gone, the damage appears after nearly everything has been
    // read. A reader that put measures into the song as they arrived would fail the comparison
    // below.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 3);
    writeBytes("BAD.PNO", cut);
    EXPECT_EQ(openSongFile(*song, path("BAD.PNO").c_str()), FileResult::readError);
    bytes[3] = 'X';
    writeBytes("BAD.PNO", bytes);
    EXPECT_EQ(openSongFile(*song, path("BAD.PNO").c_str()), FileResult::invalidId);
    EXPECT_EQ(openSongFile(*song, path("NONE.PNO").c_str()), FileResult::cannotOpen);
    EXPECT_EQ(songNow(), before);
    EXPECT_STREQ(song->fileName, "KEEP.PNO");
    EXPECT_STREQ(fileResultMessage(FileResult::readError, FileCommand::open),
                 "Error loading specified file.");
}

TEST_F(SongFileCommandTest, ASongWithoutMeasuresOpensWithOne) {
    std::vector<uint8_t> bytes = fixtureBytes("TWINKLE.PNO");
    // Keeps the 14 bytes of the identification line and the 18 of the header and cuts off the
    // measures. Zeroing the low byte then turns the count of 2 into 0.
    bytes.resize(32);
    bytes[14] = 0;
    writeBytes("ZERO.PNO", bytes);
    ASSERT_EQ(openSongFile(*song, path("ZERO.PNO").c_str()), FileResult::ok);
    EXPECT_EQ(song->measureCount(), 1);
    EXPECT_EQ(song->currentMeasure()->columns.count, 1);
}

TEST_F(SongFileCommandTest, BufferFilesCarryMeasuresButNotSettings) {
    writeBytes("C.BUF", fixtureBytes("TWINKLE.PNO"));
    song->settings.tempo = 77;
    song->copyToBuffer(*song->currentMeasure());
    ASSERT_EQ(importBufferFile(*song, path("C.BUF").c_str()), FileResult::ok);
    EXPECT_EQ(song->settings.tempo, 77);
    ASSERT_EQ(song->measureBuffer.count, 2);
    EXPECT_EQ(song->measureBuffer.lastItem()->barType, kBarSingle);  // the open bar closed
    EXPECT_STREQ(song->measureBuffer.firstItem()->lyric.text(), "Twinkle");

    // A refused import keeps the buffer.
    writeBytes("BAD.PNO", std::vector<uint8_t>(20, 'x'));
    // Twenty bytes are more than the 14 of an identification line, so it is the content and not
    // the length that gets this file refused.
    EXPECT_EQ(importBufferFile(*song, path("BAD.PNO").c_str()), FileResult::invalidId);
    EXPECT_EQ(song->measureBuffer.count, 2);

    ASSERT_EQ(exportBufferFile(*song, path("B.PNO").c_str()), FileResult::ok);
    std::vector<uint8_t> exported = readBytes("B.PNO");
    ASSERT_EQ(exported.size(), static_cast<std::size_t>(song->bufferFileSize()));
    EXPECT_EQ(exported[16], 77);  // the song's settings are written
}

TEST_F(SongFileCommandTest, FailedSavesKeepTheEarlierFile) {
    std::vector<uint8_t> original = fixtureBytes("TWINKLE.PNO");
    writeBytes("A.PNO", original);
    // A full disk: the far budget is not involved, so fail the write by a missing folder for
    // the target's temporary file instead, and by a target that is a folder.
    EXPECT_EQ(saveSongFile(*song, "NOFOLDER\\A.PNO"), FileResult::cannotOpen);
    platform::dosMakeDir(path("DIR.PNO").c_str());
    EXPECT_EQ(saveSongFile(*song, path("DIR.PNO").c_str()), FileResult::cannotOpen);
    EXPECT_EQ(readBytes("A.PNO"), original);
    EXPECT_STREQ(song->fileName, "NONAME.PNO");
    // No temporary file is left behind.
    platform::FindData found;
    // The wildcard finds a leftover temporary file whatever number it was given.
    EXPECT_FALSE(platform::dosFindFirst(path("KORVAS*.TMP").c_str(), 0, found));
    platform::dosFindClose(found);
    // A successful save replaces the earlier file.
    ASSERT_EQ(saveSongFile(*song, path("A.PNO").c_str()), FileResult::ok);
    EXPECT_EQ(readBytes("A.PNO").size(), static_cast<std::size_t>(song->fileSize()));
}

}  // namespace song_file_test
