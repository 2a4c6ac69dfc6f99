#include <string>

#include "views/score_test_fixture.h"

namespace notation_test {

constexpr int kB4 = 71;  // treble middle line (row 8, on a line)
constexpr int kEighth = 3;
constexpr int kQuarter = 5;

class NotationTest : public ScoreFixture {
  protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        song->textMode = kTextNone;
    }
    // Start column of the n-th measure drawn (0 = first) from the marker row.
    static int measureStart(size_t n) {
        const std::vector<int> found = measureMarkers();
        return n < found.size() ? found[n] : -100;
    }
    // Whether the beam between two columns' stems is drawn (notes on B4, flat beam).
    static bool joined(const Column& a, const Column& b) {
        const int x = layout::kScoreLeft + (8 * a.xPos + 9 + 8 * b.xPos + 9) / 2;
        return pixel(x, layout::kScoreTop + 8 * 8 - 28 + 1) == notationColours.ink;
    }
};

TEST_F(NotationTest, FirstMeasureShowsTimeButNoKeyAndTheKeyBoxShowsTheKey) {
    addMeasure(2, 3, 4, true);
    showFromStart();
    EXPECT_EQ(marker(3), kMarkerMeasure);
    // Time signature right after the opening column: 3 over 4, both staves.
    EXPECT_TRUE(symbolAt(notation::kDigitZeroRecord + 3, false, 8 * 4, 48));
    EXPECT_TRUE(symbolAt(notation::kDigitZeroRecord + 4, false, 8 * 4, 160));
    EXPECT_FALSE(symbolAt(notation::kSharpRecord, true, 8 * 4, 48));
    // The left panel's box holds the two sharps (F on a line, C in a space).
    EXPECT_TRUE(spriteAt(notation::symbol(notation::kSharpRecord, true), 38, 56, 0));
    EXPECT_TRUE(spriteAt(notation::symbol(notation::kSharpRecord, false), 46, 64, 0));
    EXPECT_TRUE(spriteAt(notation::symbol(notation::kSharpRecord, true), 38, 160, 0));
}

TEST_F(NotationTest, KeyChangesDrawNaturalsForTheCancelledSignsThenTheNewKey) {
    struct Case {
        int from, to;
        std::vector<int> naturals;  // which previous signs (from 1) are cancelled
        bool flats;
        int newSigns;
    };
    const Case cases[] = {
        {3, 1, {2, 3}, false, 1},  // three sharps to one: C and G cancelled
        {2, 10, {1, 2}, true, 2},  // sharps to flats: every sharp cancelled
        {11, 9, {2, 3}, true, 1},  // three flats to one
        {0, 3, {}, false, 3},      // no naturals when nothing is cancelled
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.from) + " -> " + std::to_string(k.to));
        song->deleteAllMeasures();
        song->clearSong();
        addMeasure(k.from, 4, 4, true);
        addMeasure(k.to);
        showFromStart();
        int x = measureStart(1) + 1;
        const bool previousFlats = k.from > 7;
        for (int i = 1; i <= keySignCount(k.from); ++i) {
            const SignPlace place = keySignPlace(previousFlats, i);
            const bool expected =
                std::find(k.naturals.begin(), k.naturals.end(), i) != k.naturals.end();
            EXPECT_EQ(symbolAt(notation::kNaturalRecord, place.onLine, 8 * (x + i - 1), place.y),
                      expected)
                << "natural " << i;
            EXPECT_EQ(
                symbolAt(notation::kNaturalRecord, place.onLine, 8 * (x + i - 1), place.y + 104),
                expected);
        }
        if (!k.naturals.empty()) x += keySignCount(k.from) + 1;
        const int sign = k.flats ? notation::kFlatRecord : notation::kSharpRecord;
        for (int i = 1; i <= k.newSigns; ++i) {
            const SignPlace place = keySignPlace(k.flats, i);
            EXPECT_TRUE(symbolAt(sign, place.onLine, 8 * (x + i - 1), place.y)) << "sign " << i;
            EXPECT_TRUE(symbolAt(sign, place.onLine, 8 * (x + i - 1), place.y + 104));
        }
    }
}

TEST_F(NotationTest, EighthsAreBeamedByTheBeatUnitOfTheTime) {
    struct Case {
        int numerator, denominator, eighths;
        std::string joins;  // one character per pair of neighbours: 1 beamed together
    };
    const Case cases[] = {
        {6, 8, 6, "11011"},    // unit 3/8: two groups of three
        {4, 4, 8, "1110111"},  // unit 1/2: groups of four
        {3, 4, 6, "10101"},    // unit 1/4: pairs
        {2, 4, 4, "101"},      // unit 1/4
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.numerator) + "/" + std::to_string(k.denominator));
        song->clearSong();
        Measure& m = addMeasure(0, k.numerator, k.denominator, true);
        std::vector<Column*> columns;
        for (int i = 0; i < k.eighths; ++i)
            columns.push_back(&addColumn(m, kTreble, {kB4}, kEighth));
        showFromStart();
        std::string joins;
        for (size_t i = 0; i + 1 < columns.size(); ++i)
            joins += joined(*columns[i], *columns[i + 1]) ? '1' : '0';
        EXPECT_EQ(joins, k.joins);
        for (Column* column : columns) EXPECT_TRUE(column->beamed(kTreble));
    }
}

TEST_F(NotationTest, ALoneEighthBetweenQuartersKeepsItsFlag) {
    Measure& m = addMeasure(0, 4, 4, true);
    addColumn(m, kTreble, {kB4}, kQuarter);
    Column& eighth = addColumn(m, kTreble, {kB4}, kEighth);
    addColumn(m, kTreble, {kB4}, kQuarter);
    showFromStart();
    EXPECT_FALSE(eighth.beamed(kTreble));
    EXPECT_TRUE(symbolAt(6, true, 8 * eighth.xPos, 8 * 8));  // eighth, stem up with flag
}

TEST_F(NotationTest, TripletOfEighthsIsBeamedWithItsNumeral) {
    Measure& m = addMeasure(0, 4, 4, true);
    Column* t[3];
    for (auto& column : t) column = &addColumn(m, kTreble, {kB4}, kEighth, true);
    showFromStart();
    for (Column* column : t) EXPECT_TRUE(column->beamed(kTreble));
    EXPECT_TRUE(joined(*t[0], *t[1]));
    EXPECT_TRUE(joined(*t[1], *t[2]));
    EXPECT_TRUE(symbolAt(notation::kTripletRecord, false, 8 * t[1]->xPos, 8 * 8 - 28 - 16));
}

TEST_F(NotationTest, AChordWithASecondPutsAHeadAcrossTheStemAndWidensTheColumn) {
    Measure& m = addMeasure(0, 4, 4, true);
    Column& second = addColumn(m, kTreble, {62, 60}, kQuarter);  // D4 and C4
    Column third;
    third.addNote(kTreble, 64, kQuarter, kNoChord);
    third.addNote(kTreble, 60, kQuarter, kNoChord);
    showFromStart();
    EXPECT_EQ(columnWidth(second), columnWidth(third) + 1);
    // C4 (row 11, on its ledger line) stands one column right, stem down.
    EXPECT_TRUE(symbolAt(5, true, 8 * (second.xPos + 1), 8 * 11));
    // D4 keeps the stem-up head at the column.
    EXPECT_TRUE(symbolAt(4, false, 8 * second.xPos, 8 * 10));
}

TEST_F(NotationTest, NotesFarOutsideTheRowsShowOctaveDashes) {
    Measure& m = addMeasure(0, 4, 4, true);
    Column& high = addColumn(m, kTreble, {108}, kQuarter);  // C8: four rows beyond the top
    Column& low = addColumn(m, kBass, {21}, kQuarter);      // A0: three rows below the bottom
    showFromStart();
    auto dash = [](int c, int y) {
        return pixel(layout::kScoreLeft + 8 * c + 20, layout::kScoreTop + y) == notationColours.ink;
    };
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(dash(high.xPos + 2 * k, 8)) << k;
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(dash(low.xPos + 2 * k, 200)) << k;
    EXPECT_FALSE(dash(low.xPos, 8));
}

TEST_F(NotationTest, RepeatBarDrawsItsDotsInTheFirstMeasure) {
    Measure& m = addMeasure(0, 4, 4, true);
    m.barType = kBarRepeatFrom;
    showFromStart();
    const int barColumn = measureStart(1) - 2;
    for (int y : {57, 65, 153, 161})
        EXPECT_TRUE(symbolAt(notation::kDotRecord, false, 8 * barColumn - 2, y)) << y;
    // Thick line at a + 4 (three pixels), thin at a + 8.
    for (int dx : {3, 4, 5, 8})
        EXPECT_EQ(pixel(layout::kScoreLeft + 8 * barColumn + dx, layout::kScoreTop + 100), 0);
    EXPECT_EQ(pixel(layout::kScoreLeft + 8 * barColumn + 6, layout::kScoreTop + 100), 15);
}

TEST_F(NotationTest, AMeasureIsNeverNarrowerThanItsLyric) {
    song->textMode = kTextLyrics;
    Measure& m = addMeasure(0, 4, 4, true);
    const LayoutContext first;
    song->relayoutAll();
    const int plain = measureWidth(m, first);
    m.setLyric("a lyric that runs well past the notes");
    const int length = static_cast<int>(m.lyric.length());
    EXPECT_EQ(measureWidth(m, first), length + 1 + 2);
    EXPECT_GT(measureWidth(m, first), plain);
    addMeasure(0);
    showFromStart();
    EXPECT_EQ(measureStart(1) - measureStart(0), length + 3);
}

TEST_F(NotationTest, TiesInsideAMeasureAndAcrossTheBarLine) {
    Measure& first = addMeasure(0, 4, 4, true);
    Column& a = addColumn(first, kTreble, {kB4}, kQuarter);
    Column& b = addColumn(first, kTreble, {kB4}, kQuarter);
    Measure& second = addMeasure(0);
    Column& c = addColumn(second, kTreble, {kB4}, kQuarter);
    a.selectedNote(kTreble)->setTie(true);
    b.selectedNote(kTreble)->setTie(true);
    showFromStart();
    // The lowest point of each arc: centre x1 + r, y = 8 * row + 6 + 8 (an on-line note).
    auto arcBottom = [](const Column& from, const Column& to) {
        const int x1 = 8 * from.xPos + 113, x2 = 8 * to.xPos + 104;
        const int r = static_cast<int>((x2 - x1) / 2.0 + 0.5);
        return pixel(x1 + r, 8 * 8 + 6 + 8) == notationColours.ink;
    };
    EXPECT_TRUE(arcBottom(a, b));
    EXPECT_TRUE(arcBottom(b, c));
    first.columns.toFirst();
    song->gotoMeasure(1);
    second.columns.toFirst();
    int16_t earlier = -1;
    EXPECT_TRUE(tiedFromEarlier(kTreble, kB4, &earlier));
    EXPECT_EQ(earlier, b.xPos);
    EXPECT_FALSE(tiedFromEarlier(kTreble, 72, nullptr));
    b.selectedNote(kTreble)->setTie(false);
    EXPECT_FALSE(tiedFromEarlier(kTreble, kB4, nullptr));
}

TEST_F(NotationTest, ARestMovesAboveTheNotesOfItsClef) {
    Measure& m = addMeasure(0, 4, 4, true);
    Column& column = addColumn(m, kTreble, {kRestPitch, 84}, kQuarter);  // rest and C6
    showFromStart();
    // The rest goes four rows above the highest note's line (C6 on the ledger line of row 4).
    const Note* high = nullptr;
    column.notes[kTreble].forEach([&](const Note* n) {
        if (!n->isRest()) high = n;
    });
    ASSERT_NE(high, nullptr);
    const int u = std::max(0, high->staffLine - (high->onLine() ? 1 : 0) - 4);
    EXPECT_TRUE(symbolAt(18, false, 8 * column.xPos - 4, 8 * u));
    EXPECT_FALSE(symbolAt(18, false, 8 * column.xPos, 8 * 6));
}

TEST_F(NotationTest, DrawnWidthMatchesTheComputedWidth) {
    // Accidentals, seconds, chord labels, dots, ties and key changes in one run of measures.
    song->textMode = kTextChordLabels;
    Measure& a = addMeasure(3, 6, 8, true);
    addColumn(a, kTreble, {61, 63, 65}, 4);
    addColumn(a, kBass, {48, 50}, 6);
    Measure& b = addMeasure(11, 12, 16);
    addColumn(b, kTreble, {kRestPitch, 60, 62, 64, 65}, 0);
    addColumn(b, kBass, {36, 38, 40}, 2);
    Measure& c = addMeasure(0, 4, 4);
    addColumn(c, kTreble, {108, 107}, 9);
    showFromStart();
    const std::vector<int> found = measureMarkers();
    ASSERT_GE(found.size(), 3u);
    EXPECT_EQ(found[1] - found[0], a.width);
    EXPECT_EQ(found[2] - found[1], b.width);
}

}  // namespace notation_test
