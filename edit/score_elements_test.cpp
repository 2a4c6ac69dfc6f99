/*
 * Tests the score element functions, and writing a chord into a measure, directly on the fixture's
 * song with no dialog involved. makeMeasures builds a run of measures and sets the cursor, keys()
 * reads the result back, and measure() reaches one measure without losing the current one. Tests
 * of chord names call prepareMeasure first, because that is the step that fills in a column's
 * chord code, kind and label.
 */
#include "edit/score_elements.h"

#include <gtest/gtest.h>

#include <vector>

#include "edit/chord_write_in.h"
#include "song/chords.h"
#include "song/spelling.h"
#include "song/test_support.h"

namespace score_elements_test {

class ScoreElements : public SongFixture {
  protected:
    // n measures of key 0 and 4/4, closed but the last; the cursor on measure `current`.
    void makeMeasures(int n, int current) {
        // The loop starts at 1 because a new song already has one measure. Each append makes the
        // new measure current, so the next round closes that one.
        for (int i = 1; i < n; ++i) {
            song->currentMeasure()->barType = kBarSingle;
            ASSERT_EQ(song->appendMeasureAfter(), 1);
        }
        song->gotoMeasure(current);
    }
    std::vector<int> keys() {
        std::vector<int> result;
        song->measures.forEach([&](const Measure* m) { result.push_back(m->key); });
        return result;
    }
    // gotoMeasure moves the cursor, so the current measure is looked up again afterwards. That
    // lets a test use this between setting the cursor and checking it.
    Measure& measure(int index) {
        Measure* current = song->currentMeasure();
        Measure* m = song->gotoMeasure(index);
        song->measures.findItem(current);
        return *m;
    }
};

TEST_F(ScoreElements, KeySignatureScopes) {
    struct Case {
        const char* intent;
        int scope;
        int keyOfMeasure5;
        std::vector<int> expected;
    };
    // The cursor is on index 2 in each case, so the two measures before it change only with the
    // song scope. In the second case index 5 keeps key 0 although it matches the old key, because
    // the section already ended at index 4.
    const Case cases[] = {
        {"a section runs to the end of the song", kScopeSection, 0, {0, 0, 3, 3, 3, 3}},
        {"a section stops at a measure of another key", kScopeSection, 1, {0, 0, 3, 3, 1, 0}},
        {"one measure", kScopeMeasure, 0, {0, 0, 3, 0, 0, 0}},
        {"every measure", kScopeSong, 1, {3, 3, 3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.intent);
        // A new song for each case keeps the keys set by the case before out of this one.
        song->newSong();
        makeMeasures(6, 2);
        // Indices count from 0, so the fifth measure is index 4.
        measure(4).key = static_cast<int16_t>(c.keyOfMeasure5);
        Column* column = song->currentMeasure()->columns.cursorItem();
        // The flag is cleared after the setup, so the 1 expected below must come from
        // setKeySignature.
        song->setModified(0);
        setKeySignature(*song, 3, c.scope);
        EXPECT_EQ(keys(), c.expected);
        EXPECT_EQ(song->currentKey, 3);
        EXPECT_EQ(song->modified, 1);
        // The cursor is back where it was.
        EXPECT_EQ(song->measures.cursorItem(), &measure(2));
        EXPECT_EQ(song->currentMeasure()->columns.cursorItem(), column);
    }
}

TEST_F(ScoreElements, TheSameKeyWithSongScopeRewritesEveryMeasure) {
    makeMeasures(4, 1);
    measure(3).key = 5;
    // All four measures count, including the three that had key 0 already: the result is the
    // number of measures written, not the number that differ.
    EXPECT_EQ(setKeySignature(*song, 0, kScopeSong), 4);
    EXPECT_EQ(keys(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(ScoreElements, TimeSectionNeedsBothNumbers) {
    makeMeasures(5, 1);
    measure(3).timeDenominator = 8;  // 4/8 ends the section of 4/4
    setTimeSignature(*song, 3, 4, kScopeSection);
    std::vector<int> numerators;
    song->measures.forEach([&](const Measure* m) { numerators.push_back(m->timeNumerator); });
    // The section runs over indices 1 and 2 and stops at the 4/8 measure. The last measure is 4/4
    // but lies behind the stop, so it keeps its 4.
    EXPECT_EQ(numerators, (std::vector<int>{4, 3, 3, 4, 4}));
    EXPECT_EQ(song->currentTimeNumerator, 3);
    EXPECT_EQ(song->currentTimeDenominator, 4);
}

TEST_F(ScoreElements, EndingTheOpenLastMeasure) {
    Measure* first = song->currentMeasure();
    EXPECT_EQ(endOpenMeasure(*song), MeasureEnd::Appended);
    EXPECT_EQ(song->measureCount(), 2);
    EXPECT_EQ(first->barType, kBarSingle);
    // The cursor has moved on to the new measure, which is open and holds one column.
    EXPECT_NE(song->currentMeasure(), first);
    EXPECT_EQ(song->currentMeasure()->barType, kBarOpen);
    EXPECT_EQ(song->currentMeasure()->columns.count, 1);
    // A closed measure goes to the dialog and changes nothing here.
    song->measures.findItem(first);
    EXPECT_EQ(endOpenMeasure(*song), MeasureEnd::Closed);
    EXPECT_EQ(song->measureCount(), 2);
}

TEST_F(ScoreElements, The999thMeasureEndsTheSong) {
    // The cursor is on the last measure, index kMaxMeasures - 1, which is the open one.
    makeMeasures(kMaxMeasures, kMaxMeasures - 1);
    EXPECT_EQ(endOpenMeasure(*song), MeasureEnd::SongEnded);
    EXPECT_EQ(song->measureCount(), kMaxMeasures);
    EXPECT_EQ(song->currentMeasure()->barType, kBarFinal);
}

TEST_F(ScoreElements, NoMemoryForTheNewMeasureLeavesTheMeasureOpen) {
    Measure* first = song->currentMeasure();
    // Memory is taken away only after the fixture has built its song, so the append is what fails.
    leaveFarBytes(0);
    EXPECT_EQ(endOpenMeasure(*song), MeasureEnd::NoMemory);
    EXPECT_EQ(song->measureCount(), 1);
    // The cursor is still on the old measure even though the append was tried.
    EXPECT_EQ(song->currentMeasure(), first);
    EXPECT_EQ(first->barType, kBarOpen);
}

TEST_F(ScoreElements, ChordCodesOfTheDialogsButtons) {
    EXPECT_EQ(chordCodeOf(7, 3), 21);  // "A     " "m7"
    EXPECT_EQ(kChordTypeTable[3].kind, kSeventh);
    EXPECT_EQ(chordCodeOf(0, 0), 0);
    EXPECT_EQ(chordCodeOf(11, 1), 23);  // B minor
    // "dim" carries no minor flag, so 12 is not added and the code is the pitch class of F#.
    EXPECT_EQ(chordCodeOf(1, 8), 6);    // F# dim
}

TEST_F(ScoreElements, ChordWriteInPutsANewColumnBeforeTheCurrentOne) {
    Measure& m = *song->currentMeasure();
    Column* last = m.columns.cursorItem();
    ASSERT_TRUE(chordWriteIn(*song, 21, kSeventh, kHalfNote));
    ASSERT_EQ(m.columns.count, 2);
    Column& chord = *m.columns.cursorItem();
    EXPECT_EQ(m.columns.first->item, &chord);
    EXPECT_EQ(m.columns.lastItem(), last);
    EXPECT_EQ(pitchesOf(chord, kBass), (std::vector<int>{57}));
    // Code 21 is 9 + 12, A minor: the bass gets the A of 57 and the treble gets A, C, E and G as
    // 69, 72, 76 and 79, listed from the top down.
    EXPECT_EQ(pitchesOf(chord, kTreble), (std::vector<int>{79, 76, 72, 69}));
    chord.notes[kTreble].forEach([](const Note* n) { EXPECT_EQ(n->duration, kHalfNote); });
    prepareMeasure(m);
    EXPECT_EQ(chord.chordCode, 21);
    EXPECT_EQ(chord.chordKind, kSeventh);
    EXPECT_STREQ(chord.label.text(), "Am7");
    // The chord was built up in the song's entry column, which must be empty again afterwards.
    EXPECT_TRUE(song->entryColumn.isEmpty());
    EXPECT_EQ(song->modified, 1);
    // A second chord goes before the first.
    ASSERT_TRUE(chordWriteIn(*song, 0, kTriad, kQuarterNote));
    EXPECT_EQ(m.columns.count, 3);
    EXPECT_EQ(m.columns.first->item, m.columns.cursorItem());
}

TEST_F(ScoreElements, ChordWriteInWithoutMemoryLeavesTheMeasureAsItWas) {
    Measure& m = *song->currentMeasure();
    Column* last = m.columns.cursorItem();
    leaveFarBytes(0);
    EXPECT_FALSE(chordWriteIn(*song, 21, kSeventh, kQuarterNote));
    EXPECT_EQ(m.columns.count, 1);
    EXPECT_EQ(m.columns.cursorItem(), last);
    // A failed write has to clean up the entry column as well, and leave it tied to no measure.
    EXPECT_TRUE(song->entryColumn.isEmpty());
    EXPECT_EQ(song->entryColumn.measure, nullptr);
}

TEST_F(ScoreElements, ALabelEqualToTheChordNameFollowsTheChordAgain) {
    Measure& m = *song->currentMeasure();
    // Code 9 is below 12, so this is the major chord on A.
    ASSERT_TRUE(chordWriteIn(*song, 9, kTriad, kQuarterNote));  // A major
    prepareMeasure(m);
    Column& column = *m.columns.cursorItem();
    char name[32];
    defaultChordLabel(column, name, sizeof name);
    EXPECT_STREQ(name, "A");

    EXPECT_TRUE(applyUserLabel(column, "Intro", name));
    EXPECT_TRUE(column.hasUserLabel());
    EXPECT_STREQ(column.label.text(), "Intro");
    // The default is still the chord's name, and the user's label is left as it was.
    defaultChordLabel(column, name, sizeof name);
    EXPECT_STREQ(name, "A");
    EXPECT_STREQ(column.label.text(), "Intro");
    EXPECT_TRUE(column.hasUserLabel());

    // The text is already the column's label, so nothing changes and the answer is false.
    EXPECT_FALSE(applyUserLabel(column, "Intro", name));
    // "A" is the default name: the call reports a change, but the column ends up without a user
    // label.
    EXPECT_TRUE(applyUserLabel(column, "A", name));
    EXPECT_FALSE(column.hasUserLabel());
    // Following the chord: new notes rename it.
    column.addNote(kTreble, 60 + 9 + 10, kQuarterNote, kNoChord);
    // The added note is 60 + 9 + 10 = 79, the G ten semitones above A, which turns the A major
    // triad into a dominant seventh.
    prepareMeasure(m);
    EXPECT_STREQ(column.label.text(), "A7");
}

TEST_F(ScoreElements, LyricAndTextModeReportOnlyChanges) {
    Measure& m = *song->currentMeasure();
    // A new measure has an empty lyric, so setting "" is no change.
    EXPECT_FALSE(applyMeasureLyric(m, ""));
    EXPECT_TRUE(applyMeasureLyric(m, "la la"));
    EXPECT_STREQ(m.lyric.text(), "la la");
    // The song starts in the chord label mode, so choosing it again answers false.
    EXPECT_FALSE(applyTextMode(*song, kTextChordLabels));
    EXPECT_TRUE(applyTextMode(*song, kTextLyrics));
    EXPECT_EQ(song->textMode, kTextLyrics);
}

TEST(KeyNames, TheDialogsNames) {
    // Keys 0 and 8 are both C major, and only the sign in brackets tells the sharp half from the
    // flat half.
    EXPECT_STREQ(keyNames(0).firstLine, "C Major (#)");
    EXPECT_STREQ(keyNames(8).firstLine, "C Major (b)");
    EXPECT_STREQ(keyNames(6).secondLine, "(D# Minor)");
    EXPECT_STREQ(keyNames(10).major, "Bb");
    EXPECT_STREQ(keyNames(15).minor, "Ab");
}

}  // namespace score_elements_test
