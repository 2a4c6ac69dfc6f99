/*
 * Checks the quantisation and the clef transfer on the first measure of a test song, then the same
 * work run through its dialogs. A test fills the measure with columns, calls the function and
 * compares the clefs as text from clefText. The dialog tests load a script of keys before the
 * call, since the call itself waits for that input. One test checks the marker's pitch arithmetic
 * without a song.
 */
#include "midi/measure_commands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "midi/measure_dialogs.h"
#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/mouse.h"
#include "platform/script.h"
#include "platform/surface.h"
#include "song/codes.h"
#include "song/test_support.h"
#include "ui/dialog.h"
#include "ui/graphics.h"
#include "ui/input.h"
#include "ui/message_box.h"

namespace measure_commands_test {

// One clef of a measure: columns with notes there, "pitch:type" ("R" for a rest, "~" tied).
std::string clefText(const Measure& measure, int clef) {
    // Notes stand in the order of the column's list, so the expected texts fix that order too:
    // 62:5,60:5 has the higher note first.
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

// One chord, or a rest through kRestPitch, for one clef of a column. Durations are codes: 3 an
// eighth, 5 a quarter, 7 a half and 9 a whole note.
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
            // Going to the last column before each insertion keeps the columns in the order given.
            measure->columns.toLast();
            ASSERT_TRUE(measure->insertColumn(column));
        }
        measure->columns.toLast();
        ASSERT_TRUE(measure->insertColumn(Column()));
    }
};

// The second eighth starts half a quarter into the measure and is pulled back to the start, where
// it joins 60; both are lengthened to quarters. The half note and the rest already lie on the
// grid. Only the treble is asked for, so the bass keeps its whole note.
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

// With boundary 60, direction 0 takes 55 out of the treble chord and puts it beside 43 in the
// bass. Direction 1 then starts from that result: 62 is above 60 and joins 67, leaving a half rest
// in the bass, while 55 and 43 stay.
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

TEST(BoundaryPitch, PlacesCountWhiteKeysFromMiddleCAndTakeTheKeysAccidentals) {
    struct Case {
        int halfLine, clef, key, pitch;
    } cases[] = {
        {22, kTreble, 0, 60}, {21, kTreble, 0, 62}, {20, kTreble, 0, 64},
        {23, kTreble, 0, 59}, {34, kBass, 0, 60},   {35, kBass, 0, 59},
        {48, kBass, 0, 36},   {19, kTreble, 1, 66},  // F sharp in G major
        {16, kTreble, 9, 70},                        // B flat in F major
        {22, kTreble, 2, 61},                        // C sharp in D major
        {0, kTreble, 0, 98},  {51, kBass, 0, 31},
    };
    for (const Case& c : cases)
        EXPECT_EQ(boundaryPitch(c.halfLine, c.clef, c.key), c.pitch)
            << c.halfLine << " clef " << c.clef << " key " << c.key;
}

// The commands with their dialogs, answered by a script of keys on the virtual clock.
class MeasureDialogs : public MeasureCommands {
  protected:
    void SetUp() override {
        MeasureCommands::SetUp();
        platform::setClockMode(platform::ClockMode::Virtual);
        // A script too short for its dialog would leave the call waiting for good, so the process
        // ends with an error instead.
        platform::setQuitHandler([](platform::QuitReason) {
            std::fputs("dialog still waiting after the script ended\n", stderr);
            std::_Exit(1);
        });
        startGraphics();
        platform::mouseSetPresent(true);
        mouseReset();
        mouseSetRangeX(0, 631);
        mouseSetRangeY(0, 341);
        buildDialogButtons();
        platform::biosClearKeys();
        // The warning uses the real message box here, so it takes its answer from the script as
        // well.
        programHooks.askOkCancel = askOkCancel;
    }
    void TearDown() override {
        endGraphics();
        MeasureCommands::TearDown();
    }
    // One script has to answer the dialog and the warning after it, so the names run on across
    // both.
    static void keys(const std::vector<std::string>& names) {
        std::string script = "wait 30\n";
        for (const std::string& k : names) script += "key " + k + "\nwait 30\n";
        std::string error;
        ASSERT_TRUE(platform::loadScript(script, error)) << error;
    }
    // Takes in the rows the marker crosses in these tests and stops at 216, one above the boundary
    // dialog's top edge.
    static std::vector<int> scoreArea() {
        std::vector<int> pixels;
        for (int y = 8; y <= 216; ++y)
            for (int x = 104; x <= 576; ++x) pixels.push_back(platform::pagePixel(0, x, y));
        return pixels;
    }
    void fillEighths() {
        fillFirstMeasure({{{kTreble, {60}, 3}, {kBass, {48}, 9}},
                          {{kTreble, {62}, 3}},
                          {{kTreble, {64}, 7}},
                          {{kTreble, {kRestPitch}, 5}}});
    }
};

TEST_F(MeasureDialogs, QuantizeTakesTheDialogsGridsAfterTheWarning) {
    fillEighths();
    const std::string before = clefText(*song->gotoMeasure(0), kTreble);
    // Escape in the dialog, then Cancel at the warning: nothing changes.
    keys({"Esc"});
    EXPECT_EQ(quantizeCommand(*song, 0, 0, kTreble), 1);
    keys({"Enter", "Esc"});
    EXPECT_EQ(quantizeCommand(*song, 0, 0, kTreble), 1);
    EXPECT_EQ(clefText(*song->gotoMeasure(0), kTreble), before);
    EXPECT_EQ(song->modified, 0);
    // Note On 16 down to 8 and 4, Duration "?" round to 4; OK and OK.
    keys({"n", "Down", "Down", "Enter", "d", "Space", "Enter", "Enter", "Enter"});
    EXPECT_EQ(quantizeCommand(*song, 0, 0, kTreble), 0);
    // The same text as from the direct call with both grids at 4.
    EXPECT_EQ(clefText(*song->gotoMeasure(0), kTreble), "62:5,60:5 64:7 R:5");
    EXPECT_EQ(clefText(*song->gotoMeasure(0), kBass), "48:9");
}

TEST_F(MeasureDialogs, BoundaryMarkerMovesByKeysAndClicksAndLeavesTheScoreAsItWas) {
    const std::vector<int> score = scoreArea();
    // The marker starts on middle C. Two steps up give E, 64; plus and minus then change only the
    // number, from 64 to 66 and back to 65. One step down in the bass is B at 59, lowered to 58 by
    // F major.
    struct Case {
        int direction, key;
        std::vector<std::string> keys;
        int value;
    } cases[] = {
        {0, 0, {"Enter"}, 60},
        {0, 0, {"Up", "Up", "Enter"}, 64},
        {0, 0, {"Up", "Up", "+", "+", "-", "Enter"}, 65},
        {1, 9, {"Down", "Enter"}, 58},  // B flat in F major
        {1, 0, {"Down", "Esc"}, -1},
    };
    for (const Case& c : cases) {
        song->gotoMeasure(0)->key = static_cast<int16_t>(c.key);
        keys(c.keys);
        EXPECT_EQ(boundaryDialog(*song, c.direction), c.value) << c.keys.front();
        EXPECT_TRUE(scoreArea() == score) << "the marker stayed";
    }
    // A click on the score puts the marker there: half line 30 of the treble is B below C.
    std::string error;
    // Row 128 gives (128 - 8 + 2) / 4 = 30, which is 8 steps below middle C: 60 - 24 + 11 = 47.
    ASSERT_TRUE(platform::loadScript("wait 30\nclick left 300 128\nwait 30\nkey Enter\n", error));
    song->gotoMeasure(0)->key = 0;
    EXPECT_EQ(boundaryDialog(*song, 0), 47);
}

TEST_F(MeasureDialogs, TransferAsksForTheBoundaryThenMovesTheNotes) {
    fillFirstMeasure(
        {{{kTreble, {64, 55}, 7}, {kBass, {43}, 7}}, {{kTreble, {67}, 7}, {kBass, {62}, 7}}});
    keys({"Enter", "Enter"});  // middle C, then OK to the warning
    ASSERT_EQ(transferNotesCommand(*song, 0, 0, 0), 0);
    EXPECT_EQ(clefText(*song->gotoMeasure(0), kTreble), "64:7 67:7");
    EXPECT_EQ(clefText(*song->gotoMeasure(0), kBass), "55:7,43:7 62:7");
    EXPECT_EQ(song->modified, 1);
}

}  // namespace measure_commands_test
