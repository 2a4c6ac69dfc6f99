// Measure editing driven through the program by keys: the Measure Editing dialog's operations
// over ranges, its refusals and clamping, the markers; the saved song and the exported buffer
// are read back through korvatool's dump.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/mainscreen/main_screen_run.h"

namespace measure_edit_program_test {

// The step counts from C as 0 to B as 6, and octave 1 begins at middle C, pitch 60. So 72 is step
// 0 of octave 2, and 43 is step 4 of octave -1. The pitch and its step and octave are stored
// separately; nothing here derives one from the other.
struct Pitch {
    int pitch, duration, step, octave;  // duration type: 5 quarter, 7 half
};
// Notes that start together. Either clef may be empty and is then written as a zero count.
struct Col {
    std::vector<Pitch> treble, bass;
};
// Holds only the columns with notes; song() adds the closing empty column itself, so Bar{} becomes
// a measure with just that one.
struct Bar {
    std::vector<Col> columns;
    std::string lyric;
};

// Low byte first: 999 is written as E7 03, and -1 as FF FF.
void word(std::string& out, int value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// A count word, then seven bytes for each note: pitch, duration, step, two zero bytes and the
// octave as a word. An empty list is the count alone.
void notes(std::string& out, const std::vector<Pitch>& list) {
    word(out, static_cast<int>(list.size()));
    for (const Pitch& p : list) {
        out += static_cast<char>(p.pitch);
        out += static_cast<char>(p.duration);
        out += static_cast<char>(p.step);
        out += '\0';
        out += '\0';
        word(out, p.octave);
    }
}

// A song of 4/4 measures in C; every measure ends with its empty column; the last is open.
std::string song(const std::vector<Bar>& bars) {
    std::string out = "<<KORVAV1.1>>\n";
    word(out, static_cast<int>(bars.size()));
    for (int setting : {100, 1, 2, 100, 100, 1, 1}) word(out, setting);
    word(out, 1);
    for (std::size_t m = 0; m < bars.size(); ++m) {
        // Built with a length of 3, because the first byte is zero and would end a plain literal
        // at once.
        out += std::string("\0\4\4", 3);
        // The bar line byte: 1 after a measure that has a successor, 0 for the open last one. The
        // dump shows it as "bar 1" or "bar 0".
        out += m + 1 == bars.size() ? '\0' : '\1';
        // The length counts the terminating zero, so "m1" is stored as 3 and an empty lyric as 1.
        // It is a single byte, which limits a lyric to 254 characters.
        out += static_cast<char>(bars[m].lyric.size() + 1);
        out += bars[m].lyric + '\0';
        word(out, -1);
        // One more than the columns given, for the empty column written after the loop; the two
        // must change together.
        word(out, static_cast<int>(bars[m].columns.size() + 1));
        for (const Col& c : bars[m].columns) {
            notes(out, c.treble);
            notes(out, c.bass);
            out += '\0';
        }
        // The closing column: no treble notes, no bass notes and the column's last byte.
        word(out, 0);
        word(out, 0);
        out += '\0';
    }
    return out;
}

// Measure n (1..) with one treble quarter of a distinct pitch and a lyric naming it.
Bar numbered(int n) {
    // Measure 1 gets pitch 60 and measure 10 gets 69, so a pitch in a dump tells which measure it
    // came from. The step wraps to stay within 0 to 6, and the octave is fixed at 1, which suits
    // pitches below 72.
    return {{{{{59 + n, 5, (n + 6) % 7, 1}}, {}}}, "m" + std::to_string(n)};
}

// The Measure Editing dialog from the measure box.
const char* const kEdit = "key Alt+m\nwait 100\nkey i\nwait 500\n";
// A number typed into the field of the hot key.
std::string field(char key, int value) {
    // The Enter here ends the field only; the dialog stays open and needs kOk of its own.
    // field('t', 3) sends t, the digit 3 and Enter, with a wait after each.
    return std::string("key ") + key + "\nwait 100\n" + typed(std::to_string(value)) +
           "key Enter\nwait 100\n";
}
// A far heap that holds the program and some hundred measures.
const char* const kHeapKb = "400";
// The Clef group: its cursor starts on "Both".
const char* const kTrebleClef =
    "key c\nwait 100\nkey Left\nkey Left\nwait 30\nkey Enter\nwait 100\n";
// One step left of "Both" is "Bass"; the treble string above goes one step further.
const char* const kBassClef = "key c\nwait 100\nkey Left\nwait 30\nkey Enter\nwait 100\n";
// The same key accepts a dialog and answers a question or warning box, so a script repeats kOk
// once for each box that follows.
const char* const kOk = "key Enter\nwait 500\n";
std::string saveSong(const std::string& name) {
    return "key F2\nwait 500\n" + typed(name) + "key Enter\nwait 300\nkey Enter\nwait 500\n";
}
// Writes the measure buffer to a file of its own, which lets a test look at the buffer apart from
// the song.
std::string exportBuffer(const std::string& name) {
    return "key F3\nwait 200\nkey e\nkey b\nwait 500\n" + typed(name) +
           "key Enter\nwait 300\nkey Enter\nwait 500\n";
}

// Cuts measures 2 and 3, saves the song and the buffer, then pastes and saves again. The paste
// goes in at the current measure, so a full match with the input also shows where the cut left the
// cursor.
TEST(MeasureEditing, CutTwoOfFiveAndPasteThemBack) {
    KorvaRunner korva = preparedRunner("measure-edit-cut");
    std::vector<Bar> five;
    for (int n = 1; n <= 5; ++n) five.push_back(numbered(n));
    // Five measures that differ in pitch and lyric, so a swapped or misplaced one changes the
    // dump.
    writeBytes(korva.folder() / "FIVE.PNO", song(five));
    // First the treble of 2 to 3, cancelled at the question; then both clefs.
    const std::string script =
        std::string(kStartUp) + kOpenOnlySong + kEdit + "key u\nwait 100\n" + kTrebleClef +
        field('f', 2) + field('t', 3) + kOk + "snapshot treble.png\nkey Esc\nwait 500\n" + kEdit +
        "key u\nwait 100\n" + field('f', 2) + field('t', 3) + kOk + "snapshot question.png\n" +
        kOk + saveSong("CUT.PNO") + exportBuffer("CUT.BUF") + kEdit + "key p\nwait 100\n" + kOk +
        saveSong("BACK.PNO") + "end\n";
    KorvaRun run = korva.run({"-q"}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    // Both pictures show the question before it is answered. Esc declines the first, and had the
    // treble been cleared anyway, the final comparison would miss notes.
    const auto [treble, question] = readSnapshots(korva.folder(), {"treble.png", "question.png"});
    ASSERT_TRUE(treble.ok() && question.ok()) << run.errors;
    EXPECT_TRUE(matchesGolden(treble, "measure-edit-clear-treble-question"));
    EXPECT_TRUE(matchesGolden(question, "measure-edit-cut-question"));
    const std::string cut = korvatoolDump(korva, "CUT.PNO");
    // The measures move from the song to the buffer: three stay behind and two are exported.
    EXPECT_EQ(dumpLines(cut, "measure").size(), 3u) << cut;
    EXPECT_EQ(dumpLines(korvatoolDump(korva, "CUT.BUF"), "measure").size(), 2u);
    // The script saves under other names, so FIVE.PNO still holds the input when it is dumped
    // here.
    const std::string original = korvatoolDump(korva, "FIVE.PNO");
    // Dumps are compared, not file bytes, so a mismatch can be read in the test's output.
    EXPECT_EQ(korvatoolDump(korva, "BACK.PNO"), original);
}

// The treble and bass pitches of the dump, in file order, as "t60" and "b48".
std::vector<std::string> pitches(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // A line counts only if it begins with a clef, the word "pitch" and a number: "treble
        // pitch 60" gives "t60". On other lines the extraction or one of the comparisons fails,
        // and they are skipped.
        std::istringstream words(line);
        std::string clef, pitch;
        int value = 0;
        if (words >> clef >> pitch >> value && pitch == "pitch" &&
            (clef == "treble" || clef == "bass"))
            out.push_back(clef.substr(0, 1) + std::to_string(value));
    }
    return out;
}

// Returns the lyric of each measure with its quotes, which is why the expected values contain
// escaped ones: a line ending in lyric "m1" gives "m1" with both quotes, and an empty lyric gives
// the two quotes alone.
std::vector<std::string> lyricsOf(const std::string& text) {
    std::vector<std::string> out;
    // The 6 is the length of "lyric " with its space. The dump has to carry that word on each
    // measure line.
    for (const std::string& line : dumpLines(text, "measure"))
        out.push_back(line.substr(line.find("lyric ") + 6));
    return out;
}

// A song keeps an open measure at its end. Cutting measure 3 of three therefore leaves three
// measures, the last without notes or lyric, where a cut inside the song lowers the count.
TEST(MeasureEditing, CutOfTheLastMeasureLeavesAnEmptyOpenOne) {
    KorvaRunner korva = preparedRunner("measure-edit-cut-last");
    writeBytes(korva.folder() / "THREE.PNO", song({numbered(1), numbered(2), numbered(3)}));
    // The bass of measure 3 asked about and cancelled, then the measure cut.
    const std::string script = std::string(kStartUp) + kOpenOnlySong + kEdit + "key u\nwait 100\n" +
                               kBassClef + field('f', 3) + field('t', 3) + kOk +
                               "snapshot bass.png\nkey Esc\nwait 500\n" + kEdit +
                               "key u\nwait 100\n" + field('f', 3) + field('t', 3) + kOk + kOk +
                               saveSong("OUT.PNO") + "end\n";
    // The script sends kOk twice at its second cut, once for the dialog and once for the question.
    KorvaRun run = korva.run({"-q"}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const auto [bass] = readSnapshots(korva.folder(), {"bass.png"});
    ASSERT_TRUE(bass.ok()) << run.errors;
    EXPECT_TRUE(matchesGolden(bass, "measure-edit-clear-bass-question"));
    const std::string saved = korvatoolDump(korva, "OUT.PNO");
    // Whole lines are compared, so the test also pins the bar line: measure 2 keeps its single bar
    // and the emptied measure 3 is still open.
    EXPECT_EQ(dumpLines(saved, "measure"),
              (std::vector<std::string>{"measure 1 key 0 time 4/4 bar 1 score -1 lyric \"m1\"",
                                        "measure 2 key 0 time 4/4 bar 1 score -1 lyric \"m2\"",
                                        "measure 3 key 0 time 4/4 bar 0 score -1 lyric \"\""}))
        << saved;
    // Pitch 62 belonged to measure 3 and went with it; the neighbours keep theirs.
    EXPECT_EQ(pitches(saved), (std::vector<std::string>{"t60", "t61"})) << saved;
}

TEST(MeasureEditing, CopyTheTrebleThenPasteGivesTrebleOnlyAndNoLyric) {
    KorvaRunner korva = preparedRunner("measure-edit-copy-treble");
    // Treble, bass and lyric all sit in the copied measure, so whatever is taken besides the
    // treble shows up after the paste.
    const Bar both{{{{{60, 5, 0, 1}}, {{48, 5, 0, 0}}}}, "la"};
    writeBytes(korva.folder() / "TWO.PNO", song({both, numbered(2)}));
    // Clef: the group's cursor starts on "Both"; two to the left is "Treble".
    const std::string script = std::string(kStartUp) + kOpenOnlySong + kEdit + "key o\nwait 100\n" +
                               kTrebleClef + kOk + kEdit + "key p\nwait 100\n" + kOk +
                               saveSong("OUT.PNO") + "end\n";
    KorvaRun run = korva.run({"-q"}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const std::string saved = korvatoolDump(korva, "OUT.PNO");
    // The paste lands before measure 1, and the copied measure arrives without its lyric.
    EXPECT_EQ(lyricsOf(saved), (std::vector<std::string>{"\"\"", "\"la\"", "\"m2\""})) << saved;
    // The first t60 is the pasted treble. The second, with b48, is the source measure, which a
    // copy leaves untouched.
    EXPECT_EQ(pitches(saved), (std::vector<std::string>{"t60", "t60", "b48", "t61"})) << saved;
}

// Copies both measures with the "a" key instead of typing a range, then pastes them three times in
// one operation.
TEST(MeasureEditing, PasteWithRepeatThreeOfTwoMeasuresEmptiesTheBuffer) {
    KorvaRunner korva = preparedRunner("measure-edit-repeat");
    writeBytes(korva.folder() / "TWO.PNO", song({numbered(1), numbered(2)}));
    const std::string script = std::string(kStartUp) + kOpenOnlySong + kEdit +
                               "key o\nwait 100\nkey a\nwait 100\n" + kOk + kEdit +
                               "key p\nwait 100\n" + field('r', 3) + kOk + saveSong("OUT.PNO") +
                               exportBuffer("OUT.BUF") + "end\n";
    KorvaRun run = korva.run({"-q"}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const std::string saved = korvatoolDump(korva, "OUT.PNO");
    // Three pastes of two measures and the two originals make eight.
    EXPECT_EQ(pitches(saved),
              (std::vector<std::string>{"t60", "t61", "t60", "t61", "t60", "t61", "t60", "t61"}))
        << saved;
    // A paste uses the buffer up, even with a repeat count: the export afterwards holds no
    // measure.
    EXPECT_EQ(dumpLines(korvatoolDump(korva, "OUT.BUF"), "measure").size(), 0u);
}

TEST(MeasureEditing, MergeOfFourQuartersIntoTwoHalves) {
    KorvaRunner korva = preparedRunner("measure-edit-merge");
    // Two halves fill the 4/4 measure, starting on beats 1 and 3.
    const Bar halves{{{{{60, 7, 0, 1}}, {}}, {{{64, 7, 2, 1}}, {}}}, ""};
    // Four quarters, one on each beat. Those on beats 1 and 3 meet a half note, the other two fall
    // between them.
    const Bar quarters{{{{{67, 5, 4, 1}}, {}},
                        {{{69, 5, 5, 1}}, {}},
                        {{{71, 5, 6, 1}}, {}},
                        {{{72, 5, 0, 2}}, {}}},
                       ""};
    writeBytes(korva.folder() / "TWO.PNO", song({halves, quarters}));
    // Measure 2 is copied while the cursor stays in measure 1, so that is where the merge goes.
    const std::string script = std::string(kStartUp) + kOpenOnlySong + kEdit + "key o\nwait 100\n" +
                               field('f', 2) + field('t', 2) + kOk + kEdit + "key m\nwait 100\n" +
                               kOk + "snapshot merged.png\n" + saveSong("OUT.PNO") + "end\n";
    KorvaRun run = korva.run({"-q"}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const std::string saved = korvatoolDump(korva, "OUT.PNO");
    // Measure 1: the halves merged with the quarters at beats 1 and 3, the quarters of beats 2
    // and 4 alone, then the empty column; measure 2 as it was.
    EXPECT_EQ(pitches(saved), (std::vector<std::string>{"t67", "t60", "t69", "t71", "t64", "t72",
                                                        "t67", "t69", "t71", "t72"}))
        << saved;
    // Five columns for each measure, four with notes and the empty one. Separate columns for the
    // notes that meet would give more than ten.
    EXPECT_EQ(dumpLines(saved, "column").size(), 10u) << saved;
}

// Copy from 5 to 3 is refused for its order and Shift for having both clefs selected. After each
// message the script goes on in the same dialog without kEdit, so a refusal that closed the dialog
// would break the keys that follow.
TEST(MeasureEditing, RefusalsKeepTheDialogAndFromToAreClamped) {
    KorvaRunner korva = preparedRunner("measure-edit-refusals");
    std::vector<Bar> ten;
    for (int n = 1; n <= 10; ++n) ten.push_back(numbered(n));
    writeBytes(korva.folder() / "TEN.PNO", song(ten));
    // The 0 and 999 are typed while Shift is selected and still apply after the switch back to
    // Copy, which accepts them.
    const std::string script =
        std::string(kStartUp) + kOpenOnlySong + kEdit + "key o\nwait 100\n" + field('f', 5) +
        field('t', 3) + kOk + "snapshot order.png\nkey Enter\nwait 300\n" + "key s\nwait 100\n" +
        field('f', 0) + field('t', 999) + kOk + "snapshot shift.png\nkey Enter\nwait 300\n" +
        // Back to Copy: From 0 To 999 copies the ten measures.
        "key o\nwait 100\n" + kOk + exportBuffer("ALL.BUF") + "end\n";
    KorvaRun run = korva.run({"-q"}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const auto [order, shift] = readSnapshots(korva.folder(), {"order.png", "shift.png"});
    ASSERT_TRUE(order.ok() && shift.ok()) << run.errors;
    EXPECT_TRUE(matchesGolden(order, "measure-edit-wrong-order"));
    EXPECT_TRUE(matchesGolden(shift, "measure-edit-shift-both"));
    const std::string buffer = korvatoolDump(korva, "ALL.BUF");
    // From 0 to 999 is taken as 1 to 10: ten measures with one note each.
    EXPECT_EQ(pitches(buffer).size(), 10u) << buffer;
    // Both ends are checked: measure 1 has pitch 59 + 1 and measure 10 has 59 + 10.
    EXPECT_EQ(pitches(buffer).front(), "t60") << buffer;
    EXPECT_EQ(pitches(buffer).back(), "t69") << buffer;
}

TEST(MeasureEditing, InsertAtTheMeasureLimitDoesNothing) {
    KorvaRunner korva = preparedRunner("measure-edit-limit");
    // Default bars hold only the empty column, which keeps a song of 999 measures small.
    writeBytes(korva.folder() / "FULL.PNO", song(std::vector<Bar>(999)));
    const std::string script = std::string(kStartUp) + kOpenOnlySong + kEdit + "key i\nwait 100\n" +
                               field('r', 5) + kOk + saveSong("OUT.PNO") + "end\n";
    KorvaRun run = korva.run({"-q"}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    // Five more were asked for and none is added, nor is a measure lost.
    EXPECT_EQ(dumpLines(korvatoolDump(korva, "OUT.PNO"), "measure").size(), 999u);
}

// Insert works at the current measure, so the cursor has to be moved into measure 2 first.
TEST(MeasureEditing, InsertAddsEmptyMeasuresBeforeTheCurrentOne) {
    KorvaRunner korva = preparedRunner("measure-edit-insert");
    // Each measure has two columns, the note and the empty one. The first Right reaches the empty
    // column and the second crosses the bar line into measure 2.
    writeBytes(korva.folder() / "TWO.PNO", song({numbered(1), numbered(2)}));
    const std::string script =
        std::string(kStartUp) + kOpenOnlySong + "key Right\nwait 100\nkey Right\nwait 100\n" +
        kEdit + "key i\nwait 100\n" + field('r', 2) + kOk + saveSong("OUT.PNO") + "end\n";
    KorvaRun run = korva.run({"-q"}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const std::string saved = korvatoolDump(korva, "OUT.PNO");
    // The two new measures stand between the old ones, with empty lyrics.
    EXPECT_EQ(lyricsOf(saved), (std::vector<std::string>{"\"m1\"", "\"\"", "\"\"", "\"m2\""}))
        << saved;
}

TEST(MeasureEditing, ShiftOfABassRunAboveTheBoundaryMovesItToTheTreble) {
    KorvaRunner korva = preparedRunner("measure-edit-shift");
    // All three notes are in the bass. With the boundary at middle C (60), 62 and 64 lie above it
    // and have to move, while 48 lies below and stays.
    const Bar run3{{{{}, {{62, 5, 1, 1}}}, {{}, {{64, 5, 2, 1}}}, {{}, {{48, 5, 0, 0}}}}, ""};
    // The added empty bar makes the measure under test an inner one, closed by a bar line, instead
    // of the open last one.
    writeBytes(korva.folder() / "ONE.PNO", song({run3, Bar{}}));
    // Bass; the boundary dialog starts at middle C; the warning is accepted.
    const std::string script = std::string(kStartUp) + kOpenOnlySong + kEdit +
                               "key s\nwait 100\nkey c\nwait 100\nkey Left\nwait 30\n"
                               "key Enter\nwait 100\n" +
                               kOk + "snapshot boundary.png\n" + kOk + kOk + saveSong("OUT.PNO") +
                               "end\n";
    // Three kOk in a row accept the Measure Editing dialog, the boundary dialog and the warning.
    KorvaRun runResult = korva.run({"-q"}, script);
    EXPECT_EQ(runResult.exitStatus, 0) << runResult.errors;
    const std::string saved = korvatoolDump(korva, "OUT.PNO");
    std::vector<std::string> got = pitches(saved);
    // Counting each name, instead of comparing the whole list, leaves the order of the notes in
    // the dump out of the test.
    EXPECT_EQ(std::count(got.begin(), got.end(), "t62"), 1) << saved;
    EXPECT_EQ(std::count(got.begin(), got.end(), "t64"), 1) << saved;
    EXPECT_EQ(std::count(got.begin(), got.end(), "b48"), 1) << saved;
    // The notes are moved, not copied: neither may remain in the bass.
    EXPECT_EQ(std::count(got.begin(), got.end(), "b62") + std::count(got.begin(), got.end(), "b64"),
              0)
        << saved;
}

// Ctrl+F1 sets the start marker to 2 and Ctrl+F2 the end marker to 4. Copy then takes its range
// from them through the "n" key, with no From or To typed in the dialog.
TEST(MeasureEditing, MarkersGiveTheRange) {
    KorvaRunner korva = preparedRunner("measure-edit-markers");
    std::vector<Bar> five;
    for (int n = 1; n <= 5; ++n) five.push_back(numbered(n));
    // Pitch 59 + n identifies the measures in the exported buffer.
    writeBytes(korva.folder() / "FIVE.PNO", song(five));
    const std::string script = std::string(kStartUp) + kOpenOnlySong +
                               "hold Ctrl\nkey F1\nrelease Ctrl\nwait 500\nsnapshot marker.png\n" +
                               field('f', 2) + kOk + "hold Ctrl\nkey F2\nrelease Ctrl\nwait 500\n" +
                               field('t', 4) + kOk +
                               "hold Ctrl\nwait 300\n"
                               "snapshot ctrlbar.png\nrelease Ctrl\nwait 100\n" +
                               kEdit + "key o\nwait 100\nkey n\nwait 100\nsnapshot dialog.png\n" +
                               kOk + exportBuffer("RANGE.BUF") + "end\n";
    KorvaRun run = korva.run({"-q"}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const auto [marker, dialog] = readSnapshots(korva.folder(), {"marker.png", "dialog.png"});
    ASSERT_TRUE(marker.ok() && dialog.ok()) << run.errors;
    EXPECT_TRUE(matchesGolden(marker, "measure-marker-dialog"));
    EXPECT_TRUE(matchesGolden(dialog, "measure-editing-dialog"));
    // Measures 2 to 4 carry 61, 62 and 63, so both markers are part of the range.
    EXPECT_EQ(pitches(korvatoolDump(korva, "RANGE.BUF")),
              (std::vector<std::string>{"t61", "t62", "t63"}));
}

TEST(MeasureEditing, QuantizeMovesANoteOffTheGridOntoIt) {
    KorvaRunner korva = preparedRunner("measure-edit-quantize");
    // A 32nd, then a quarter a 32nd after the beat, then quarters.
    const Bar ragged{{{{{60, 0, 0, 1}}, {}},
                      {{{62, 5, 1, 1}}, {}},
                      {{{64, 5, 2, 1}}, {}},
                      {{{65, 5, 3, 1}}, {}}},
                     ""};
    // A second, empty bar again keeps the tested measure from being the open last one.
    writeBytes(korva.folder() / "ONE.PNO", song({ragged, Bar{}}));
    // Quantize, its dialog with Note On "8", the warning accepted.
    const std::string script = std::string(kStartUp) + kOpenOnlySong + kEdit + "key q\nwait 100\n" +
                               kOk + "key n\nwait 100\nkey Down\nwait 30\nkey Enter\nwait 100\n" +
                               kOk + kOk + saveSong("OUT.PNO") + "end\n";
    // The first kOk leads from Measure Editing to the Quantize dialog; the last two accept that
    // dialog and its warning.
    KorvaRun run = korva.run({"-q"}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const std::string saved = korvatoolDump(korva, "OUT.PNO");
    // The 62 falls onto the beat with the 60: they share the first column.
    const std::vector<std::string> got = pitches(saved);
    // Stops the test on a shorter list, since begin() + 2 below would run past its end.
    ASSERT_GE(got.size(), 2u) << saved;
    // In the input 60 comes first, in a column of its own. The dump lists the higher note of a
    // column first, so 62 ahead of 60 shows that they now share one.
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 2),
              (std::vector<std::string>{"t62", "t60"}))
        << saved;
    // ONE.PNO still holds the unquantized input, as the result was saved as OUT.PNO.
    EXPECT_NE(saved, korvatoolDump(korva, "ONE.PNO"));
}

// The buffer belongs to the program and not to the open song: opening B must neither clear it nor
// leave it pointing at measures of A.
TEST(MeasureEditing, TheBufferOutlivesTheSongItCameFrom) {
    KorvaRunner korva = preparedRunner("measure-edit-other-song");
    writeBytes(korva.folder() / "A.PNO", song({numbered(1), numbered(2), numbered(3)}));
    // The numbers do not overlap with those of A, so each lyric names the song it came from.
    writeBytes(korva.folder() / "B.PNO", song({numbered(5), numbered(6)}));
    // Copy measure 2 of A (nothing changes, so Open asks nothing), open B, paste there.
    const std::string script = std::string(kStartUp) + kOpenOnlySong + kEdit + "key o\nwait 100\n" +
                               field('f', 2) + field('t', 2) + kOk +
                               "key F3\nwait 200\nkey o\nwait 500\nkey Down\nwait 100\n"
                               "key Enter\nwait 500\n" +
                               kEdit + "key p\nwait 100\n" + kOk + saveSong("OUT.PNO") + "end\n";
    // The second file dialog needs Down before Enter, because A.PNO is listed ahead of B.PNO.
    KorvaRun run = korva.run({"-q"}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const std::string saved = korvatoolDump(korva, "OUT.PNO");
    // Only measure 2 of A was copied, and it goes in before the first measure of B.
    EXPECT_EQ(lyricsOf(saved), (std::vector<std::string>{"\"m2\"", "\"m5\"", "\"m6\""})) << saved;
}

// When memory runs out the paste stops with a message. What has been pasted so far stays, the song
// can still be saved, and the program ends normally.
TEST(MeasureEditing, APasteThatRunsOutOfMemoryKeepsWhatWasPasted) {
    KorvaRunner korva = preparedRunner("measure-edit-memory");
    // Four columns with notes in both clefs and a lyric, so each pasted copy takes a fair amount
    // of memory and a half-copied one would show.
    const Bar full{{{{{60, 5, 0, 1}, {64, 5, 2, 1}}, {{48, 5, 0, 0}}},
                    {{{62, 5, 1, 1}}, {{43, 5, 4, -1}}},
                    {{{64, 5, 2, 1}}, {{48, 5, 0, 0}}},
                    {{{65, 5, 3, 1}}, {{41, 5, 3, -1}}}},
                   "la la la"};
    writeBytes(korva.folder() / "TWO.PNO", song({full, full}));
    // Both measures copied, then pasted 400 times: far more than the heap holds.
    const std::string script = std::string(kStartUp) + kOpenOnlySong + kEdit +
                               "key o\nwait 100\nkey a\nwait 100\n" + kOk + kEdit +
                               "key p\nwait 100\n" + field('r', 400) + kOk +
                               "wait 500\nsnapshot message.png\nkey Enter\nwait 500\n" +
                               saveSong("OUT.PNO") + exportBuffer("OUT.BUF") + "end\n";
    // The small far heap makes memory the limit that is met. The song would reach 2 + 400 * 2 =
    // 802 measures, which is below the limit of 999.
    KorvaRun run = korva.run({"-q"}, script, {"KORVA_FAR_HEAP_KB=" + std::string(kHeapKb)});
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const auto [message] = readSnapshots(korva.folder(), {"message.png"});
    ASSERT_TRUE(message.ok()) << run.errors;
    EXPECT_TRUE(matchesGolden(message, "measure-edit-no-memory"));
    const std::string saved = korvatoolDump(korva, "OUT.PNO");
    const std::size_t measures = dumpLines(saved, "measure").size();
    // Two measures were there and one full repeat makes four, so more than four means that the
    // paste got beyond its first repeat.
    EXPECT_GT(measures, 4u) << saved;
    // All 802 would mean that memory never ran out and the message was not tested.
    EXPECT_LT(measures, 802u) << saved;
    // Every measure whole: four columns of notes and the empty one each.
    EXPECT_EQ(dumpLines(saved, "column").size(), measures * 5) << saved;
    // The buffer is used up even though the paste was cut short.
    EXPECT_EQ(dumpLines(korvatoolDump(korva, "OUT.BUF"), "measure").size(), 0u);
}

}  // namespace measure_edit_program_test
