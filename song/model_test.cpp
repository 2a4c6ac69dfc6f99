/*
 * Checks the song model through its public functions: notes in columns, columns in measures,
 * measures in a song, and what happens when far memory runs out. Tests start from the fixture's
 * song of one measure, change it and compare lists, cursors and flags. Helpers build measures from
 * short plans and turn them into text, so that two ways to a result can be compared. Hooks are
 * lambdas without captures that report through static variables, set afresh by each test using
 * them. Once farAllocFailed is set, insertions fail until callReleaseMemory clears it.
 */
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "song/far_insert.h"
#include "song/test_support.h"

namespace model_test {

using ModelTest = SongFixture;

TEST_F(ModelTest, NotesStayInDescendingOrderWithoutRepeats) {
    Measure* measure = song->currentMeasure();
    Column& column = *measure->columns.firstItem();
    // Cleared by hand, so that the 1 found at the end proves that adding a note to a column marks
    // the measure it belongs to.
    measure->dirty = 0;
    EXPECT_EQ(column.addNote(kTreble, 64, 5, kNoChord), 1);
    EXPECT_EQ(column.addNote(kTreble, 60, 5, kNoChord), 1);
    EXPECT_EQ(column.addNote(kTreble, 67, 5, kNoChord), 1);
    EXPECT_EQ(column.selectedNote(kTreble)->pitch, 67);
    // The pitch alone decides what a repeat is: 64 is refused although its duration differs, and
    // the 64 already there stays.
    EXPECT_EQ(column.addNote(kTreble, 64, 3, kNoChord), 0);
    EXPECT_EQ(pitchesOf(column, kTreble), (std::vector<int>{67, 64, 60}));
    EXPECT_EQ(column.selectedNote(kTreble)->pitch, 67);  // a refused note selects nothing
    EXPECT_EQ(measure->dirty, 1);

    // A rest sorts first; a second rest replaces the first one's duration.
    column.addRest(kTreble, 5);
    column.addRest(kTreble, 7);
    // A rest is held as pitch 128, above the note pitches used here, so descending order puts it
    // in front.
    EXPECT_EQ(pitchesOf(column, kTreble), (std::vector<int>{128, 67, 64, 60}));
    EXPECT_EQ(column.notes[kTreble].firstItem()->duration, 7);
    EXPECT_EQ(column.notes[kTreble].firstItem()->staffLine, 6);
    EXPECT_TRUE(column.hasNotes(kTreble));
    EXPECT_FALSE(column.hasNotes(kBass));
    // A clef without notes answers 10. Lower duration codes are shorter, so across both clefs the
    // notes' 5 wins over the rest's 7.
    EXPECT_EQ(column.shortestDuration(kBass), 10);
    EXPECT_EQ(column.shortestDuration(), 5);
}

TEST_F(ModelTest, FingerAndTieShareTheFlagsByte) {
    Note note;
    note.setFinger(3);
    note.setTie(true);
    EXPECT_EQ(note.finger(), 3);
    note.setFinger(5);
    EXPECT_EQ(note.finger(), 5);
    // Finger 5 is bit 0x10 and the tie is 0x20. Comparing the whole byte also proves that the bit
    // of finger 3 is gone.
    EXPECT_EQ(note.flags, 0x10 | 0x20);
    note.flags |= 0x02;  // two bits: the lowest wins
    EXPECT_EQ(note.finger(), 2);
    // Both finger bits, 0x02 and 0x10, are set at this point. Finger 0 has to clear them together
    // and leave the tie alone.
    note.setFinger(0);
    EXPECT_EQ(note.finger(), 0);
    EXPECT_TRUE(note.tie());
}

TEST_F(ModelTest, AppendedMeasuresTakeCurrentKeyAndTimeAndStopAt999) {
    int32_t reported = 0;
    // The hook below captures nothing, so it reaches this run's local count through a static
    // pointer, which is set again on each run.
    static int32_t* seen;
    seen = &reported;
    songHooks.measureCountChanged = [](int32_t count) { *seen = count; };
    song->currentKey = 3;
    song->currentTimeNumerator = 6;
    song->currentTimeDenominator = 8;
    Measure* first = song->currentMeasure();
    ASSERT_EQ(song->appendMeasureAfter(), 1);
    Measure* added = song->currentMeasure();
    EXPECT_NE(added, first);
    EXPECT_EQ(added->key, 3);
    EXPECT_EQ(added->timeNumerator, 6);
    EXPECT_EQ(added->timeDenominator, 8);
    EXPECT_EQ(added->barType, kBarOpen);
    EXPECT_EQ(added->columns.count, 1);
    EXPECT_TRUE(added->columns.firstItem()->isEmpty());
    // The hook is given the new total, not the number of measures added: one was there and one
    // came.
    EXPECT_EQ(reported, 2);

    song->measures.toFirst();
    ASSERT_EQ(song->appendMeasureBefore(), 1);
    EXPECT_EQ(song->measures.firstItem(), song->currentMeasure());
    // The measure put in front takes index 0 and becomes current, which moves the old first one to
    // index 1.
    EXPECT_EQ(song->measureIndex(first), 1);

    while (song->measureCount() < 999) ASSERT_EQ(song->appendMeasureAfter(), 1);
    // At the limit both ways of adding refuse with 0 and the count stays where it is.
    EXPECT_EQ(song->appendMeasureAfter(), 0);
    EXPECT_EQ(song->appendMeasureBefore(), 0);
    EXPECT_EQ(song->measureCount(), 999);
    EXPECT_EQ(farAllocFailed, 0);  // the limit is not a memory shortage
}

TEST_F(ModelTest, DeletingMeasuresNeverEmptiesTheSong) {
    // Addresses of freed measures come back: lyrics tell the measures apart.
    song->currentMeasure()->setLyric("only");
    song->deleteCurrentMeasure();
    // The only measure is replaced by a fresh one: the count is still 1, but the lyric is gone and
    // there is one column again.
    ASSERT_EQ(song->measureCount(), 1);
    EXPECT_STREQ(song->currentMeasure()->lyric.text(), "");
    EXPECT_EQ(song->currentMeasure()->columns.count, 1);

    // Deleting a middle measure makes the next one current; deleting the last appends one.
    Measure* a = song->currentMeasure();
    song->appendMeasureAfter();
    Measure* b = song->currentMeasure();
    song->appendMeasureAfter();
    Measure* c = song->currentMeasure();
    c->setLyric("c");
    // Called for its side effect: it makes b the current measure. Without it c would still be
    // current and the next call would delete the last measure instead of the middle one.
    song->measureIndex(b);
    song->deleteCurrentMeasure();
    EXPECT_EQ(song->currentMeasure(), c);
    EXPECT_EQ(song->measureCount(), 2);
    song->deleteCurrentMeasure();
    // The count stays at 2 because a new measure takes the place of c. Its empty lyric tells it
    // from c, even if it got the same address.
    EXPECT_EQ(song->measureCount(), 2);
    EXPECT_EQ(song->measures.firstItem(), a);
    EXPECT_EQ(song->currentMeasure(), song->measures.lastItem());
    EXPECT_STREQ(song->currentMeasure()->lyric.text(), "");
}

TEST_F(ModelTest, BufferHoldsDeepCopiesWithOpenBarsClosed) {
    Measure* measure = song->currentMeasure();
    Column& column = *measure->columns.firstItem();
    column.addNote(kTreble, 60, 5, kNoChord);
    measure->setLyric("la");
    ASSERT_EQ(song->copyToBuffer(*measure), 1);
    measure->barType = kBarDouble;
    ASSERT_EQ(song->copyToBuffer(*measure), 1);
    // The source changes only after both copies were made, so a copy that shared notes or lyric
    // with it would show up in the checks below.
    column.emptyClef(kTreble);
    measure->setLyric("changed");

    ASSERT_EQ(song->measureBuffer.count, 2);
    Measure* copy = song->measureBuffer.firstItem();
    // The first copy was made while the bar was still open and is closed to a single bar; the
    // double bar of the second is kept.
    EXPECT_EQ(copy->barType, kBarSingle);
    EXPECT_EQ(song->measureBuffer.lastItem()->barType, kBarDouble);
    EXPECT_STREQ(copy->lyric.text(), "la");
    EXPECT_EQ(pitchesOf(*copy->columns.firstItem(), kTreble), std::vector<int>{60});
    // A copied column has to point to the copied measure. Still pointing to the source, it would
    // mark the wrong measure as dirty.
    EXPECT_EQ(copy->columns.firstItem()->measure, copy);

    song->removeBufferMeasure();
    EXPECT_EQ(song->measureBuffer.count, 1);
    // Releasing memory gives up the measures in the buffer, and the 1 reports that something was
    // released.
    EXPECT_EQ(releaseSongMemory(), 1);
    EXPECT_EQ(song->measureBuffer.count, 0);
}

TEST_F(ModelTest, ColumnAssignmentIsADeepCopyKeepingTheSelection) {
    Column source;
    source.addNote(kTreble, 60, 5, kNoChord);
    source.addNote(kTreble, 67, 5, kNoChord);
    // Adding 67 had selected it, so going back to 60 gives a selection that differs from the one
    // left by plain insertion.
    source.findPitch(kTreble, 60);
    source.setLabel("Tag");
    // A note in the other clef beforehand shows that assignment replaces the old contents and does
    // not merge with them.
    song->entryColumn.addNote(kBass, 40, 5, kNoChord);
    song->entryColumn = source;
    source.emptyClef(kTreble);
    EXPECT_EQ(pitchesOf(song->entryColumn, kTreble), (std::vector<int>{67, 60}));
    EXPECT_FALSE(song->entryColumn.hasNotes(kBass));
    EXPECT_EQ(song->entryColumn.selectedNote(kTreble)->pitch, 60);
    EXPECT_STREQ(song->entryColumn.label.text(), "Tag");
    EXPECT_TRUE(song->entryColumn.hasUserLabel());
}

TEST_F(ModelTest, DeletingTheLastMeasureWithoutMemoryReopensTheNewLast) {
    song->currentMeasure()->barType = kBarSingle;
    song->appendMeasureAfter();
    song->measures.toFirst();
    song->currentMeasure()->barType = kBarDouble;
    song->measures.toLast();
    // With the flag set no measure can be added, so the deletion cannot put a new one at the end.
    // The measure with the double bar becomes the last and has to be opened.
    farAllocFailed = 1;  // as after a failed allocation
    song->deleteCurrentMeasure();
    ASSERT_EQ(song->measureCount(), 1);
    EXPECT_EQ(song->currentMeasure()->barType, kBarOpen);
}

// Columns of quarter notes at beats 1 and 2, then the editor's empty column.
void fillTwoBeats(Measure& measure) {
    measure.deleteAllColumns();
    Column column;
    column.addNote(kTreble, 60, 5, kNoChord);
    measure.insertColumn(column);
    // The measure holds its own copy of the first quarter, so the column can be used again. Unless
    // emptied, it would carry 60 as well as 62 into beat 2.
    column.empty();
    column.addNote(kTreble, 62, 5, kNoChord);
    measure.insertColumn(column);
    measure.insertColumn(Column());
}

TEST_F(ModelTest, InsertColumnAtBeatPlacesOrMerges) {
    Measure& measure = *song->currentMeasure();
    Column incoming;
    incoming.addNote(kTreble, 64, 5, kNoChord);
    incoming.addNote(kTreble, 62, 5, kNoChord);
    // The flag is not part of the pitch lists compared below; it is checked separately after the
    // loops, on a merged column.
    incoming.setTriplet(kTreble, true);

    struct Case {
        Rational beat;
        std::vector<std::vector<int>> trebles;  // every column's treble pitches afterwards
    };
    const Case cases[] = {
        // Same beat as an existing column: merged, the repeated 62 skipped.
        {Rational(2), {{60}, {64, 62}, {}}},
        // Between two columns: before the later one.
        {Rational(3, 2), {{60}, {64, 62}, {62}, {}}},
        // After everything: before the final empty column.
        {Rational(3), {{60}, {62}, {64, 62}, {}}},
        // Beat 0 never merges: at the front.
        {Rational(0), {{64, 62}, {60}, {62}, {}}},
    };
    // Given an rvalue, a new column takes the notes; a merge copies them.
    for (bool moved : {false, true}) {
        for (const Case& c : cases) {
            fillTwoBeats(measure);
            // Each round needs its own source, since a moved one may lose its notes and the next
            // case would then start with nothing.
            Column source(incoming);
            if (moved)
                measure.insertColumnAtBeat(std::move(source), c.beat);
            else
                measure.insertColumnAtBeat(source, c.beat);
            std::vector<std::vector<int>> trebles;
            measure.columns.forEach([&](Column* column) {
                trebles.push_back(pitchesOf(*column, kTreble));
                EXPECT_EQ(column->measure, &measure);
            });
            EXPECT_EQ(trebles, c.trebles) << "beat " << c.beat.toDouble() << " moved " << moved;
            // Four columns mean that a new one was made, and only then does a moved source end up
            // empty. A merge leaves three columns and the source keeps 64 and 62, as it does in
            // every copying round.
            const std::vector<int> left =
                moved && c.trebles.size() == 4 ? std::vector<int>{} : std::vector<int>{64, 62};
            EXPECT_EQ(pitchesOf(source, kTreble), left);
        }
    }
    fillTwoBeats(measure);
    measure.insertColumnAtBeat(incoming, Rational(2));
    EXPECT_TRUE(measure.columns.itemAt(1)->triplet(kTreble));
    // An empty column is refused with 0 even where a column starts at that beat, and the measure
    // keeps its three columns.
    EXPECT_EQ(measure.insertColumnAtBeat(Column(), Rational(2)), 0);
    EXPECT_EQ(measure.columns.count, 3);
}

// A column of one clef: pitches (kRestPitch for a rest) of one duration, "t" flags a triplet.
struct ColumnPlan {
    int clef;
    std::vector<int> pitches;
    int duration = kQuarterNote;
    bool triplet = false;
};

void appendColumns(Measure& measure, const std::vector<ColumnPlan>& plans) {
    for (const ColumnPlan& plan : plans) {
        Column column;
        for (int pitch : plan.pitches) {
            if (pitch == kRestPitch)
                column.addRest(plan.clef, plan.duration);
            else
                column.addNote(plan.clef, pitch, plan.duration, kNoChord);
        }
        column.setTriplet(plan.clef, plan.triplet);
        // insertColumn works from the cursor, so it goes to the end each time; the plans then keep
        // their order wherever the cursor was.
        measure.columns.toLast();
        measure.insertColumn(std::move(column));
    }
}

// Every column's notes of both clefs, selected notes marked, and the current column.
std::string layout(const Measure& measure) {
    std::string text;
    int32_t index = 0;
    measure.columns.forEach([&](const Column* column) {
        // The star after the bracket marks the current column, the one after a pitch the selected
        // note. A current column with a lone treble 72 and no flags reads "[*72* ||0]".
        text += measure.columns.cursorItem() == column ? "[*" : "[";
        for (int clef = 0; clef < kClefCount; ++clef) {
            column->notes[clef].forEach([&](const Note* note) {
                text += std::to_string(note->pitch);
                text += column->selectedNote(clef) == note ? "* " : " ";
            });
            text += "|";
        }
        text += std::to_string(column->flags) + "]";
        // Ownership does not appear in the text, so it is checked here, for every measure that is
        // laid out.
        EXPECT_EQ(column->measure, &measure) << "column " << index;
        ++index;
    });
    return text;
}

TEST_F(ModelTest, TakingColumnsAtBeatsPlacesThemAsInsertingEachInTurn) {
    const int R = kRestPitch;
    // Four quarters, at beats 1 to 4, and the empty closing column.
    const std::vector<ColumnPlan> quarters = {
        {kTreble, {72}}, {kTreble, {74}}, {kTreble, {76}}, {kTreble, {77}}, {kTreble, {}}};
    struct Case {
        const char* name;
        std::vector<ColumnPlan> target;
        std::vector<ColumnPlan> incoming;
        std::vector<Rational> beats;
    };
    // The cases cover both ways of searching: rising beats without triplets go on from the column
    // placed last, while a falling beat, or a triplet flag in either measure, makes the search
    // start from the first column.
    const Case cases[] = {
        {"eighths of the other clef, merging on the beats",
         quarters,
         {{kBass, {48, 43}, kEighthNote},
          {kBass, {50}, kEighthNote},
          {kBass, {R}, kEighthNote},
          {kBass, {52}, kEighthNote},
          {kBass, {53}, kHalfNote}},
         {Rational(1), Rational(3, 2), Rational(2), Rational(5, 2), Rational(3)}},
        {"beats falling back start the search again",
         quarters,
         {{kBass, {48}}, {kBass, {50}}, {kBass, {52}}},
         {Rational(3), Rational(2), Rational(5, 2)}},
        {"one beat twice, a pitch already there stays behind",
         quarters,
         {{kTreble, {60, 55}}, {kTreble, {60, 57}}, {kTreble, {72}}},
         {Rational(2), Rational(2), Rational(1)}},
        {"an empty column in the middle stops every search",
         {{kTreble, {72}}, {kTreble, {}}, {kTreble, {74}}, {kTreble, {}}},
         {{kBass, {48}}, {kBass, {50}}},
         {Rational(1), Rational(2)}},
        {"triplets in the measure",
         {{kTreble, {72}, kEighthNote, true},
          {kTreble, {74}, kEighthNote, true},
          {kTreble, {76}, kEighthNote, true},
          {kTreble, {77}, kHalfNote},
          {kTreble, {}}},
         {{kBass, {48}}, {kBass, {50}}, {kBass, {52}}},
         {Rational(1), Rational(4, 3), Rational(2)}},
        {"triplets coming in: a group found only once its last column is there",
         {{kBass, {48}}, {kBass, {50}}, {kBass, {}}},
         {{kTreble, {72}, kEighthNote, true},
          {kTreble, {74}, kEighthNote, true},
          {kTreble, {76}, kEighthNote, true},
          {kTreble, {77}}},
         {Rational(1), Rational(4, 3), Rational(5, 3), Rational(2)}},
        {"an empty measure", {}, {{kBass, {48}}, {kBass, {50}}}, {Rational(1), Rational(2)}},
        {"an empty column coming in is dropped",
         quarters,
         {{kBass, {}}, {kBass, {48}}},
         {Rational(1), Rational(2)}},
    };
    Measure& target = *song->currentMeasure();
    Measure expected, source;
    // Kept because leaveFarBytes changes the budget. It is put back after each case, as building
    // the next one allocates again.
    const std::size_t budget = platform::farHeapBudget();
    for (const Case& c : cases) {
        target.deleteAllColumns();
        appendColumns(target, c.target);
        expected.deleteAllColumns();
        appendColumns(expected, c.target);
        source.deleteAllColumns();
        appendColumns(source, c.incoming);
        // Both measures start with the same current column, since layout also compares where the
        // cursor ends up.
        target.columns.toLast();
        expected.columns.toLast();
        int32_t i = 0;
        // The expected result is built first and by copying, because the move tested below empties
        // the source. The index i pairs each column with its beat.
        source.columns.forEach(
            [&](const Column* column) { expected.insertColumnAtBeat(*column, c.beats[i++]); });

        // Moving allocates nothing: it works with the far heap full.
        leaveFarBytes(0);
        target.takeColumnsAtBeats(source, c.beats.data(), static_cast<int32_t>(c.beats.size()));
        platform::setFarHeapBudget(budget);
        EXPECT_EQ(farAllocFailed, 0) << c.name;
        EXPECT_EQ(source.columns.count, 0) << c.name;
        EXPECT_EQ(layout(target), layout(expected)) << c.name;
    }
    // takeColumns puts them in order before the last column.
    target.deleteAllColumns();
    appendColumns(target, {{kTreble, {}}});
    // The source can be filled again without clearing it, as the last case left it without
    // columns.
    appendColumns(source, {{kBass, {48}}, {kTreble, {72}}});
    target.takeColumns(source);
    // The bass 48 and the treble 72 keep their order in front of the closing column, and the
    // column linked last, 72, is the current one.
    EXPECT_EQ(layout(target), "[|48* |0][*72* ||0][||0]");
    EXPECT_EQ(source.columns.count, 0);
}

TEST_F(ModelTest, ClearingAClefDropsColumnsLeftEmpty) {
    Measure& measure = *song->currentMeasure();
    measure.deleteAllColumns();
    Column trebleOnly;
    trebleOnly.addNote(kTreble, 72, 5, kNoChord);
    Column both(trebleOnly);
    both.addNote(kBass, 48, 5, kNoChord);
    measure.insertColumn(trebleOnly);
    measure.insertColumn(both);
    measure.insertColumn(Column());
    measure.clearClef(kTreble);
    // The column with only treble notes goes and the one with bass 48 stays. The closing column
    // stays too: it was empty before, so it lost nothing.
    ASSERT_EQ(measure.columns.count, 2);
    EXPECT_EQ(pitchesOf(*measure.columns.firstItem(), kBass), std::vector<int>{48});
    EXPECT_FALSE(measure.columns.firstItem()->hasNotes(kTreble));
    EXPECT_TRUE(measure.columns.lastItem()->isEmpty());
}

TEST_F(ModelTest, MemoryAndFileSizes) {
    Measure& measure = *song->currentMeasure();
    measure.setLyric("abc");
    Column& column = *measure.columns.firstItem();
    column.addNote(kTreble, 60, 5, kNoChord);
    column.addNote(kBass, 48, 5, kNoChord);
    // 33 for the measure, 3 for the lyric, 42 for the column and 13 for each of two notes make
    // 104.
    EXPECT_EQ(measure.memorySize(), 33 + 3 + 42 + 2 * 13);
    EXPECT_EQ(measure.fileSize(), 10 + 3 + 5 + 2 * 7);
    column.setLabel("Hi");
    EXPECT_EQ(measure.memorySize(), 33 + 3 + 42 + 2 + 2 * 13);
    // In memory the label costs its 2 characters, in the file 2 bytes more: 32 grows to 36.
    EXPECT_EQ(measure.fileSize(), 10 + 3 + 5 + 2 * 7 + 2 + 2);
    EXPECT_EQ(song->fileSize(), 32 + measure.fileSize());
    // An empty buffer still counts the fixed 32 bytes that song->fileSize() adds to its measures.
    EXPECT_EQ(song->bufferFileSize(), 32);
}

TEST_F(ModelTest, LongTextsKeep79Characters) {
    std::string text(120, 'x');
    song->currentMeasure()->setLyric(text.c_str());
    EXPECT_EQ(song->currentMeasure()->lyric.length(), 79u);
    song->currentMeasure()->columns.firstItem()->setLabel(text.c_str());
    EXPECT_EQ(song->currentMeasure()->columns.firstItem()->label.length(), 79u);
}

TEST_F(ModelTest, RelayoutAllHandsEachMeasureThePreviousSignatures) {
    static std::vector<LayoutContext> seen;
    // The static list outlives the test, so a repeated run would otherwise find the contexts of
    // the run before.
    seen.clear();
    songHooks.measureWidth = [](Measure& measure, const LayoutContext& context) {
        seen.push_back(context);
        return static_cast<int16_t>(10 + measure.key);
    };
    song->currentMeasure()->key = 3;
    // Only the appended measure takes this 3; the first one keeps 4. That makes the 4 expected in
    // seen[1] the numerator of the measure before, not of the measure being laid out.
    song->currentTimeNumerator = 3;
    song->appendMeasureAfter();
    song->currentMeasure()->key = 9;
    Column& column = *song->currentMeasure()->columns.firstItem();
    for (int pitch : {60, 64, 67}) column.addNote(kTreble, pitch, 5, kNoChord);
    song->relayoutAll();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].firstMeasure);
    EXPECT_EQ(seen[0].previousKey, 0);
    EXPECT_EQ(seen[0].previousTimeNumerator, 4);
    EXPECT_FALSE(seen[1].firstMeasure);
    EXPECT_EQ(seen[1].previousKey, 3);
    EXPECT_EQ(seen[1].previousTimeNumerator, 4);
    // The hook answers 10 plus the key, so key 9 gives 19.
    EXPECT_EQ(song->measures.lastItem()->width, 19);
    EXPECT_EQ(song->measures.lastItem()->dirty, 0);
    EXPECT_STREQ(column.label.text(), "C");  // prepared before it was measured
}

TEST_F(ModelTest, ModifiedMarkDrawnOnlyOnChange) {
    static int calls;
    calls = 0;
    songHooks.showModifiedMark = [](int16_t) { ++calls; };
    song->setModified(1);
    song->setModified(1);
    song->setModified(0);
    // Three calls but two changes: to 1 and back to 0. Setting 1 a second time draws nothing.
    EXPECT_EQ(calls, 2);
}

TEST_F(ModelTest, PositionsAreRestored) {
    Measure* first = song->currentMeasure();
    Column* firstColumn = first->columns.firstItem();
    // The new column becomes current, so finding firstColumn current again later proves that the
    // column was restored as well as the measure.
    first->insertColumn(Column());
    song->appendMeasureAfter();
    song->appendMeasureAfter();
    // Measure numbers count from 0 here, so 1 is the second of three.
    EXPECT_EQ(song->gotoMeasure(1), song->measures.itemAt(1));
    song->restorePosition(first, firstColumn);
    EXPECT_EQ(song->currentMeasure(), first);
    EXPECT_EQ(first->columns.cursorItem(), firstColumn);
    EXPECT_EQ(first->columnIndex(), 0);
    EXPECT_EQ(song->measureIndex(song->measures.lastItem()), 2);
}

TEST_F(ModelTest, OutOfMemoryRefusesInsertionsAndKeepsTheModelConsistent) {
    Measure& measure = *song->currentMeasure();
    Column& column = *measure.columns.firstItem();
    // Little enough that the 88 pitches from 21 to 108 cannot all fit, yet enough for some of
    // them.
    leaveFarBytes(600);
    int added = 0;
    for (int pitch = 21; pitch <= 108; ++pitch) added += column.addNote(kTreble, pitch, 5, 25);
    ASSERT_EQ(farAllocFailed, 1);
    EXPECT_GT(added, 0);
    EXPECT_LT(added, 88);
    EXPECT_EQ(column.notes[kTreble].count, added);
    std::vector<int> pitches = pitchesOf(column, kTreble);
    // Read from the back the pitches must rise, which means that the list itself is still in
    // descending order after the refusal.
    EXPECT_TRUE(std::is_sorted(pitches.rbegin(), pitches.rend()));

    // Freeing memory is not enough: the flag refuses insertions until memory is released.
    column.emptyClef(kTreble);
    EXPECT_EQ(column.addNote(kTreble, 60, 5, kNoChord), 0);
    EXPECT_EQ(song->appendMeasureAfter(), 0);
    EXPECT_EQ(song->measureCount(), 1);
    std::size_t left = platform::farCoreLeft();
    EXPECT_EQ(song->copyToBuffer(measure), 0);
    EXPECT_EQ(platform::farCoreLeft(), left);  // the refused copy was freed

    callReleaseMemory();
    EXPECT_EQ(farAllocFailed, 0);
    EXPECT_EQ(column.addNote(kTreble, 60, 5, kNoChord), 1);
}

// Whichever block runs out, the note or its list node, the column keeps the notes it had.
TEST_F(ModelTest, ANoteRefusedForMemoryLeavesTheColumnAsItWas) {
    Column& column = *song->currentMeasure()->columns.firstItem();
    // Five rounds, from 560 to 624 bytes in steps of 16, shift the point at which memory ends, so
    // that the failing block is not the same one each time.
    for (std::size_t room = 560; room < 640; room += 16) {
        SCOPED_TRACE(room);
        column.emptyClef(kTreble);
        // The flag from the round before has to be cleared first, or the loop below would end
        // before its first note.
        callReleaseMemory();
        leaveFarBytes(room);
        int added = 0;
        for (int pitch = 21; pitch <= 108 && farAllocFailed == 0; ++pitch)
            added += column.addNote(kTreble, pitch, 5, kNoChord);
        EXPECT_EQ(farAllocFailed, 1);
        EXPECT_GT(added, 0);
        // A note counted as added must be in the list, and a refused one must not have left a node
        // behind.
        EXPECT_EQ(column.notes[kTreble].count, added);
    }
}

TEST_F(ModelTest, NewSongResetsEverything) {
    static int renewed;
    renewed = 0;
    songHooks.songRenewed = [] { ++renewed; };
    // The values from here on differ from those a new song has, so a field that newSong passed
    // over would fail its check.
    song->settings.tempo = 50;
    song->textMode = kTextLyrics;
    song->currentKey = 5;
    std::strcpy(song->fileName, "X.PNO");
    song->entryColumn.addNote(kTreble, 60, 5, kNoChord);
    song->columnClipboard.addNote(kTreble, 60, 5, kNoChord);
    song->appendMeasureAfter();
    song->copyToBuffer(*song->currentMeasure());
    song->newSong();
    EXPECT_EQ(renewed, 1);
    // Compared as a whole with default settings, so settings other than the tempo are covered too.
    EXPECT_EQ(song->settings, SongSettings());
    EXPECT_EQ(song->textMode, kTextChordLabels);
    EXPECT_EQ(song->currentKey, 0);
    EXPECT_STREQ(song->fileName, "NONAME.PNO");
    EXPECT_EQ(song->measureCount(), 1);
    EXPECT_EQ(song->currentMeasure()->key, 0);
    EXPECT_TRUE(song->entryColumn.isEmpty());
    EXPECT_TRUE(song->columnClipboard.isEmpty());
    EXPECT_EQ(song->measureBuffer.count, 0);
}

}  // namespace model_test
