#include "shell/settings_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "song/song.h"
#include "song/test_support.h"

namespace settings_dialogs_test {

class StatisticsLine : public SongFixture {
  protected:
    // The measure with one column per treble note (duration types), then the final empty one.
    Measure& measureWith(const std::vector<int>& treble, const std::vector<int>& bass = {}) {
        Measure& m = *song->currentMeasure();
        m.deleteAllColumns();
        const std::size_t columns = std::max(treble.size(), bass.size());
        for (std::size_t i = 0; i < columns; ++i) {
            Column column;
            if (i < treble.size()) column.addNote(kTreble, 72, treble[i], 0);
            if (i < bass.size()) column.addNote(kBass, 48, bass[i], 0);
            EXPECT_EQ(i == 0 ? m.insertColumnFirst(column) : m.insertColumn(column), 1);
        }
        EXPECT_EQ(m.insertColumn(Column()), 1);
        return m;
    }
    std::string line(const Measure& m, int number) {
        char text[40];
        statisticsLine(m, number, text);
        return text;
    }
};

TEST_F(StatisticsLine, ColumnsOfTheWorkFileLine) {
    // Three quarters in 4/4: 3 beats, short of the numerator; the bass is empty.
    Measure& m = measureWith({kQuarterNote, kQuarterNote, kQuarterNote});
    m.key = kKeyCSharpSide + 6;  // F#
    EXPECT_EQ(line(m, 7), "7    F#   4/4       3*      0*      \n");
    // A score, a two-digit numerator, a fractional length and a full bass.
    Measure& n = measureWith({kQuarterNote, kEighthNote}, {kWholeNote});
    n.key = 10;
    n.score = 80;
    EXPECT_EQ(line(n, 123), "123  Bb   4/4   1.500*      4   80 %\n");
    n.timeNumerator = 12;
    n.timeDenominator = 8;
    n.score = 100;
    EXPECT_EQ(line(n, 999), "999  Bb  12/8       3*      8* 100 %\n");
}

}  // namespace settings_dialogs_test
