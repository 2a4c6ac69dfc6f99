#include "midi/measure_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "song/test_support.h"

namespace {

// One clef of a measure: columns with notes there, "pitch:type" ("R" for a rest, "~" tied).
std::string clefText(const Measure& measure, int clef) {
    std::string text;
    measure.columns.forEach([&](const Column* column) {
        if (!column->hasNotes(clef)) return;
        if (!text.empty()) text += " ";
        std::string chord;
        column->notes[clef].forEach([&](const Note* note) {
            if (!chord.empty()) chord += ",";
            chord += note->isRest() ? std::string("R") : std::to_string(note->pitch);
            chord += ":" + std::to_string(note->duration) + (note->tie() ? "~" : "");
        });
        text += chord;
    });
    return text;
}

struct Entry {
    int clef;
    std::vector<int> pitches;
    int duration;
};

class MeasureCommands : public SongFixture {
  protected:
    // The first measure holds these columns, then its closing empty column.
    void fillFirstMeasure(const std::vector<std::vector<Entry>>& columns) {
        Measure* measure = song->gotoMeasure(0);
        measure->deleteAllColumns();
        for (const auto& entries : columns) {
            Column column;
            column.measure = measure;
            for (const Entry& entry : entries)
                for (int pitch : entry.pitches)
                    ASSERT_TRUE(column.addNote(entry.clef, pitch, entry.duration, kNoChord));
            measure->columns.toLast();
            ASSERT_TRUE(measure->insertColumn(column));
        }
        measure->columns.toLast();
        ASSERT_TRUE(measure->insertColumn(Column()));
    }
};

TEST_F(MeasureCommands, QuantizeOnAQuarterGridJoinsTwoEighthsIntoAChord) {
    fillFirstMeasure({{{kTreble, {60}, 3}, {kBass, {48}, 9}},
                      {{kTreble, {62}, 3}},
                      {{kTreble, {64}, 7}},
                      {{kTreble, {kRestPitch}, 5}}});
    ASSERT_EQ(quantizeMeasures(*song, 0, 0, kTreble, 4, 4), 0);
    EXPECT_EQ(clefText(*song->gotoMeasure(0), kTreble), "62:5,60:5 64:7 R:5");
    EXPECT_EQ(clefText(*song->gotoMeasure(0), kBass), "48:9");
    EXPECT_EQ(song->modified, 1);
    EXPECT_EQ(song->currentMeasure(), song->gotoMeasure(0));
}

TEST_F(MeasureCommands, TransferMovesNotesPastTheBoundaryToTheOtherClef) {
    fillFirstMeasure(
        {{{kTreble, {64, 55}, 7}, {kBass, {43}, 7}}, {{kTreble, {67}, 7}, {kBass, {62}, 7}}});
    ASSERT_EQ(transferNotes(*song, 0, 0, 0, 60), 0);
    EXPECT_EQ(clefText(*song->gotoMeasure(0), kTreble), "64:7 67:7");
    EXPECT_EQ(clefText(*song->gotoMeasure(0), kBass), "55:7,43:7 62:7");
    ASSERT_EQ(transferNotes(*song, 0, 0, 1, 60), 0);
    EXPECT_EQ(clefText(*song->gotoMeasure(0), kTreble), "64:7 67:7,62:7");
    EXPECT_EQ(clefText(*song->gotoMeasure(0), kBass), "55:7,43:7 R:7");
}

}  // namespace
