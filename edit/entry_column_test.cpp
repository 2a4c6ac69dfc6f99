// The note-entry tools on the song's entry column: modes, cursor pitch and spelling, the
// accidental state, raising and lowering, and the write-back into the measure.
#include "edit/entry_column.h"

#include <gtest/gtest.h>

#include "edit/entry_window.h"
#include "song/spelling.h"
#include "song/test_support.h"

namespace entry_column_test {

// Gives the note-entry globals a known start in each test, since they do not belong to the song.
// The tests call the tools without the window's screen updates, so where a write depends on
// entryChanged they set it themselves.
class EntryColumnTest : public SongFixture {
  protected:
    void SetUp() override {
        SongFixture::SetUp();
        entryClef = kTreble;
        entryDuration = kQuarterNote;
        resetEntryCursors();
        lastLetterKey = 0;
        measure()->columns.toFirst();
    }
    void TearDown() override {
        // The columns are emptied while the song is still there, before the base fixture is torn
        // down.
        song->entryColumn.empty();
        song->columnClipboard.empty();
        entryWindowOpen = 0;
        SongFixture::TearDown();
    }
    Measure* measure() { return song->currentMeasure(); }
    // A column with the treble pitches before the measure's last (empty) column.
    void addColumn(std::initializer_list<int> pitches) {
        Column column;
        column.measure = measure();
        for (int pitch : pitches) column.addNote(kTreble, pitch, kQuarterNote, kNoChord);
        // insertColumnBefore works from the measure's cursor, so that is put on the last column
        // first. Afterwards the new column is the current one.
        measure()->columns.toLast();
        measure()->insertColumnBefore(column);
    }
    void open(int16_t mode) {
        // The mode has to be set first: prepareEntry reads it and may turn edit into merge.
        entryMode = mode;
        prepareEntry(*song);
    }
    void cursorAt(int line, bool onLine) {
        entryCursor[entryClef] = {static_cast<int16_t>(line), onLine};
    }
    // Gives the first treble note, without checking that there is no other.
    const Note* only() { return song->entryColumn.notes[kTreble].firstItem(); }
};

TEST_F(EntryColumnTest, ModesHaveTheirWords) {
    EXPECT_STREQ(entryModeWord(kEntryEdit), "Edit");
    EXPECT_STREQ(entryModeWord(kEntryAdd), "Add");
    EXPECT_STREQ(entryModeWord(kEntryInsert), "Insert");
    EXPECT_STREQ(entryModeWord(kEntryMerge), "Merge");
}

TEST_F(EntryColumnTest, CursorPlacesGiveTheirWhiteKeys) {
    EXPECT_EQ(naturalPitchAt(kTreble, {11, true}), 60);
    EXPECT_EQ(naturalPitchAt(kTreble, {10, true}), 64);
    EXPECT_EQ(naturalPitchAt(kTreble, {9, false}), 65);
    EXPECT_EQ(naturalPitchAt(kTreble, {6, true}), 77);
    EXPECT_EQ(naturalPitchAt(kBass, {17, true}), 60);
    EXPECT_EQ(naturalPitchAt(kBass, {22, true}), 43);
    EXPECT_EQ(naturalPitchAt(kBass, {25, false}), 31);
}

TEST_F(EntryColumnTest, EditWithoutChangeWritesNothing) {
    addColumn({64, 60});
    measure()->columns.toFirst();
    const Column* before = measure()->columns.cursorItem();
    open(kEntryEdit);
    EXPECT_EQ(entryMode, kEntryEdit);
    EXPECT_FALSE(writeBackEntry(*song));
    // The same pointer shows that the column was not deleted and replaced by an equal copy.
    EXPECT_EQ(measure()->columns.firstItem(), before);
    EXPECT_EQ(measure()->columns.count, 2);
    EXPECT_EQ(song->modified, 0);
}

TEST_F(EntryColumnTest, RemovingEveryNoteDeletesTheColumn) {
    addColumn({64});
    measure()->columns.toFirst();
    open(kEntryEdit);
    // prepareEntry has put the cursor on the column's note, so toggleNote finds E4 there and
    // removes it.
    EXPECT_EQ(entryCursor[kTreble], (StaffPosition{10, true}));
    ASSERT_TRUE(toggleNote());
    // toggleNote does not set this flag, and without it writeBackEntry would skip the edit.
    entryChanged = 1;
    EXPECT_TRUE(song->entryColumn.isEmpty());
    EXPECT_TRUE(writeBackEntry(*song));
    // The old column is deleted and nothing takes its place, which leaves the empty last one.
    EXPECT_EQ(measure()->columns.count, 1);
    EXPECT_TRUE(measure()->columns.firstItem()->isEmpty());
}

TEST_F(EntryColumnTest, AddModeInsertsBeforeTheLastColumn) {
    open(kEntryAdd);
    cursorAt(11, true);
    ASSERT_TRUE(toggleNote());
    // toggleNote has left a note at the cursor, so setFinger marks that one instead of adding
    // another.
    ASSERT_TRUE(setFinger(3));
    EXPECT_TRUE(writeBackEntry(*song));
    ASSERT_EQ(measure()->columns.count, 2);
    const Column* first = measure()->columns.firstItem();
    EXPECT_EQ(measure()->columns.cursorItem(), first);
    ASSERT_EQ(pitchesOf(*first, kTreble), std::vector<int>{60});
    EXPECT_EQ(first->notes[kTreble].firstItem()->finger(), 3);
    EXPECT_TRUE(measure()->columns.lastItem()->isEmpty());
}

TEST_F(EntryColumnTest, GMajorCursorGivesEAndTheKeysFSharp) {
    // The key has to be set before open, which works out the accidentals the cursor pitch depends
    // on.
    measure()->key = 1;
    open(kEntryAdd);
    cursorAt(10, true);
    ASSERT_TRUE(toggleNote());
    EXPECT_EQ(only()->pitch, 64);
    cursorAt(9, false);
    EXPECT_EQ(cursorPitch(), 66);
    ASSERT_TRUE(toggleNote());
    // Higher notes come first in the list, so the F stands before the E.
    const Note* f = song->entryColumn.notes[kTreble].firstItem();
    EXPECT_EQ(f->pitch, 66);
    EXPECT_EQ(f->step, kStepF);
    EXPECT_EQ(f->accidental, kSharp);
    EXPECT_FALSE(f->showAccidental());
    // The same place again takes the note away.
    ASSERT_TRUE(toggleNote());
    EXPECT_EQ(pitchesOf(song->entryColumn, kTreble), std::vector<int>{64});
}

TEST_F(EntryColumnTest, FNaturalInForceGivesFNaturalAgain) {
    measure()->key = 1;
    Column column;
    column.measure = measure();
    column.addNote(kTreble, 65, kQuarterNote, kNoChord);  // F natural in G major
    measure()->columns.toLast();
    measure()->insertColumnBefore(column);
    // The F natural must lie before the current column, because the saved accidentals are those
    // ahead of it.
    measure()->columns.toLast();
    open(kEntryAdd);
    cursorAt(9, false);
    EXPECT_EQ(cursorPitch(), 65);
    ASSERT_TRUE(toggleNote());
    EXPECT_EQ(only()->pitch, 65);
    // The natural is already in force from the earlier column, so it is not shown a second time.
    EXPECT_FALSE(only()->showAccidental());
}

TEST_F(EntryColumnTest, RaiseAndLowerSpellWithSharpsAndFlats) {
    struct Case {
        std::vector<int> column;
        StaffPosition cursor;
        bool raise;
        int pitch, step, accidental;
    };
    const Case cases[] = {
        {{64}, {10, true}, true, 65, kStepE, kSharp},             // E4 -> E#4
        {{72}, {7, false}, false, 71, kStepC, kFlat},             // C5 -> Cb5
        {{65, 64}, {10, true}, true, 67, kStepG, kNoAccidental},  // F4 taken: G4
    };
    for (const Case& c : cases) {
        song->entryColumn.empty();
        open(kEntryAdd);
        for (int pitch : c.column) song->entryColumn.addNote(kTreble, pitch, kHalfNote, kNoChord);
        entryCursor[kTreble] = c.cursor;
        // Lowering looks downwards with flat spelling, so 72 becomes 71 written as C flat, still
        // on the place of C5.
        ASSERT_TRUE(c.raise ? raiseNote() : lowerNote());
        const Note* moved = nullptr;
        song->entryColumn.notes[kTreble].forEach([&](const Note* n) {
            if (n->pitch == c.pitch) moved = n;
        });
        ASSERT_NE(moved, nullptr) << c.pitch;
        EXPECT_EQ(moved->step, c.step) << c.pitch;
        EXPECT_EQ(moved->accidental, c.accidental) << c.pitch;
        EXPECT_EQ(moved->duration, kHalfNote);
        // The note is replaced rather than added, so the count stays and the cursor goes along
        // with it.
        EXPECT_EQ(song->entryColumn.notes[kTreble].count, static_cast<int32_t>(c.column.size()));
        EXPECT_EQ(entryCursor[kTreble], positionOf(*moved));
    }
}

TEST_F(EntryColumnTest, LetterKeysClimbByOctavesAndWrapToTheBottom) {
    open(kEntryAdd);
    const StaffPosition expected[] = {{11, true}, {7, false}, {4, true}, {0, false}, {25, true}};
    for (const StaffPosition& p : expected) {
        cursorToLetter('C');
        EXPECT_EQ(entryCursor[kTreble], p) << p.line;
    }
    cursorToLetter('G');
    EXPECT_EQ(entryCursor[kTreble], (StaffPosition{12, false}));
    entryClef = kBass;
    lastLetterKey = 0;
    cursorToLetter('F');
    EXPECT_EQ(entryCursor[kBass], (StaffPosition{22, false}));
}

TEST_F(EntryColumnTest, UpAndDownStopAtTheFrame) {
    open(kEntryAdd);
    cursorAt(0, false);
    EXPECT_FALSE(cursorUp());
    EXPECT_TRUE(cursorDown());
    EXPECT_EQ(entryCursor[kTreble], (StaffPosition{1, true}));
    cursorAt(25, false);
    EXPECT_FALSE(cursorDown());
    // The y values 49, 51 and 55 lie in row 5 at its pixels 1, 3 and 7: the line, the space and
    // the line below.
    EXPECT_EQ(positionAtY(8 + 8 * 5 + 1), (StaffPosition{5, true}));
    EXPECT_EQ(positionAtY(8 + 8 * 5 + 3), (StaffPosition{5, false}));
    EXPECT_EQ(positionAtY(8 + 8 * 5 + 7), (StaffPosition{6, true}));
}

TEST_F(EntryColumnTest, RestStandsAboveTheNotesAndToggles) {
    open(kEntryAdd);
    cursorAt(3, true);  // G5, above the staff
    ASSERT_TRUE(toggleNote());
    ASSERT_TRUE(enterRest(kQuarterNote));
    const Note* rest = song->entryColumn.notes[kTreble].firstItem();
    ASSERT_TRUE(rest->isRest());
    EXPECT_LT(rest->staffLine, 6);
    EXPECT_TRUE(dotRest());
    EXPECT_EQ(rest->duration, kDottedQuarter);
    // dotRest has changed the length in place, so only the dotted value matches now; a plain
    // quarter would go to addRest instead.
    ASSERT_TRUE(enterRest(kDottedQuarter));  // the same rest again takes it away
    EXPECT_EQ(song->entryColumn.notes[kTreble].count, 1);
}

TEST_F(EntryColumnTest, MidiNoteTogglesItsPitch) {
    open(kEntryAdd);
    EXPECT_TRUE(midiNote(61));
    EXPECT_EQ(pitchesOf(song->entryColumn, kTreble), std::vector<int>{61});
    EXPECT_TRUE(midiNote(60));  // C4 sits where C#4 is written: it replaces it
    EXPECT_EQ(pitchesOf(song->entryColumn, kTreble), std::vector<int>{60});
    EXPECT_TRUE(midiNote(60));
    EXPECT_TRUE(song->entryColumn.isEmpty());
    // Pitch 20 lies below kLowestKey and is refused before the column is touched.
    EXPECT_FALSE(midiNote(20));
}

TEST_F(EntryColumnTest, TwoNotesAtOnePlaceAreTakenOutToBeMerged) {
    Column column;
    column.measure = measure();
    column.addNote(kTreble, 64, kQuarterNote, kNoChord);
    // The note is spelled beforehand because 65 has to stand on E4's line, not on the place of F4,
    // for the two to clash.
    column.addPreparedNote(kTreble, spellNote(kTreble, 65, kQuarterNote, 7, kNoChord));  // E#4
    measure()->columns.toLast();
    measure()->insertColumnBefore(column);
    open(kEntryEdit);
    EXPECT_EQ(entryMode, kEntryMerge);
    EXPECT_TRUE(entryTookNotes);
    // The first of the two in the list stays in the measure's column and the second goes to the
    // entry column.
    EXPECT_EQ(pitchesOf(song->entryColumn, kTreble), std::vector<int>{64});
    EXPECT_EQ(pitchesOf(*measure()->columns.cursorItem(), kTreble), std::vector<int>{65});
    // Closed without a change, the note goes back in; closed after moving it, it merges there.
    restoreTakenNotes(*song);
    EXPECT_EQ(pitchesOf(*measure()->columns.cursorItem(), kTreble), (std::vector<int>{65, 64}));
    // With the note back in, the column clashes again, so this opening ends in merge mode as well.
    open(kEntryEdit);
    entryCursor[kTreble] = {10, true};
    ASSERT_TRUE(lowerNote());  // E4 down to Eb4
    // entryChanged is still 0 here. A merge does not ask for it, only for an entry column that is
    // not empty.
    EXPECT_TRUE(writeBackEntry(*song));
    EXPECT_EQ(pitchesOf(*measure()->columns.cursorItem(), kTreble), (std::vector<int>{65, 63}));
}

TEST_F(EntryColumnTest, ClefWideOperations) {
    open(kEntryAdd);
    for (int line : {8, 10, 11}) {  // B4, E4, C4
        cursorAt(line, true);
        ASSERT_TRUE(toggleNote());
    }
    // Shift+Up and Shift+Down find the neighbouring notes.
    cursorAt(9, false);
    EXPECT_TRUE(cursorToNoteAbove());
    EXPECT_EQ(entryCursor[kTreble], (StaffPosition{8, true}));
    EXPECT_TRUE(cursorToNoteBelow());
    EXPECT_EQ(entryCursor[kTreble], (StaffPosition{10, true}));
    // Tie all follows the first note; Longer all gives every note the first one's length + 1.
    EXPECT_TRUE(toggleTieAll());
    song->entryColumn.notes[kTreble].forEach([](const Note* n) { EXPECT_TRUE(n->tie()); });
    ASSERT_TRUE(shorterNote());  // E4 an eighth shorter than the others
    // B4 comes first and is still a quarter, so the shortened E4 also ends as a dotted quarter.
    EXPECT_TRUE(longerAll());
    song->entryColumn.notes[kTreble].forEach(
        [](const Note* n) { EXPECT_EQ(n->duration, kDottedQuarter); });
    // The triplet flag is the entry clef's.
    EXPECT_TRUE(toggleTriplet());
    EXPECT_TRUE(song->entryColumn.triplet(kTreble));
    EXPECT_FALSE(song->entryColumn.triplet(kBass));
    // A sharp entered and then the clef cleared: the accidental state is back to the key's.
    cursorAt(9, false);
    // Written straight into the live state, the sharp makes the cursor pitch 66. The saved state
    // does not have it, so clearing the clef brings back 65.
    entryAccidentals.table[kTreble][65] = kSharp;
    ASSERT_TRUE(toggleNote());
    EXPECT_TRUE(clearEntryClef());
    EXPECT_TRUE(song->entryColumn.isEmpty());
    EXPECT_EQ(cursorPitch(), 65);
}

TEST_F(EntryColumnTest, PasteWithAnEmptyClipboardDoesNothing) {
    addColumn({60});
    pasteColumnCommand();
    // The two columns are the added one and the empty last one.
    EXPECT_EQ(measure()->columns.count, 2);
    EXPECT_EQ(song->modified, 0);
}

TEST_F(EntryColumnTest, MemoryRunningOutLeavesTheMeasureWhole) {
    open(kEntryAdd);
    for (int line = 4; line <= 12; ++line) {
        cursorAt(line, true);
        toggleNote();
    }
    // Memory is cut only once the entry column is filled, so that the shortage falls into the
    // write-back.
    leaveFarBytes(40);
    const bool wrote = writeBackEntry(*song);
    // The result only tells that a write was tried; the shortage shows in farAllocFailed.
    EXPECT_TRUE(wrote);
    EXPECT_TRUE(farAllocFailed);
    // The column either went in whole or not at all; the measure's list is intact.
    int32_t seen = 0;
    measure()->columns.forEach([&](const Column* c) {
        ++seen;
        EXPECT_EQ(c->measure, measure());
    });
    // Checking the walk against the stored count would reveal a column linked in but not counted,
    // or the reverse.
    EXPECT_EQ(seen, measure()->columns.count);
    EXPECT_TRUE(measure()->columns.lastItem()->isEmpty());
}

}  // namespace entry_column_test
