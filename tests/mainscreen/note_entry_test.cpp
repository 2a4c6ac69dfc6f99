// Writing a score as a person does: the note-entry window driven by keys, the mouse and MIDI
// notes in headless runs, each song saved by the script and read back through korvatool dump.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/mainscreen/main_screen_run.h"

namespace note_entry_test {

struct DumpNote {
    bool treble = true;
    int pitch = 0, step = 0, accidental = 0, duration = 0, finger = 0, tie = 0;
};
struct DumpColumn {
    int measure = 0;
    int flags = 0;
    std::vector<DumpNote> notes;
};

// The columns of a korvatool dump, in order.
std::vector<DumpColumn> columnsOf(const std::string& dump) {
    std::vector<DumpColumn> columns;
    std::istringstream lines(dump);
    std::string line;
    int measure = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "measure") {
            words >> measure;
        } else if (word == "column") {
            DumpColumn column;
            column.measure = measure;
            const std::size_t at = line.rfind(" flags ");
            column.flags = std::atoi(line.c_str() + at + 7);
            columns.push_back(column);
        } else if ((word == "treble" || word == "bass") && !columns.empty()) {
            DumpNote note;
            note.treble = word == "treble";
            std::string name;
            int value = 0;
            while (words >> name >> value) {
                if (name == "pitch") note.pitch = value;
                if (name == "step") note.step = value;
                if (name == "accidental") note.accidental = value;
                if (name == "duration") note.duration = value;
                if (name == "finger") note.finger = value;
                if (name == "tie") note.tie = value;
            }
            columns.back().notes.push_back(note);
        }
    }
    return columns;
}

std::vector<int> pitches(const DumpColumn& column) {
    std::vector<int> list;
    for (const DumpNote& note : column.notes) list.push_back(note.pitch);
    return list;
}

// F2 with a new name, as the file tests do.
std::string saveAs(const char* name) {
    return std::string("key F2\nwait 500\n") + typed(name) +
           "key Enter\nwait 300\nkey Enter\nwait 500\n";
}

std::string keyLines(std::initializer_list<const char*> names) {
    std::string lines;
    for (const char* name : names) lines += std::string("key ") + name + "\nwait 30\n";
    return lines;
}

// Enter opens the window on the empty column; the letter (pressed as often as its octave
// needs) and the finger make the note; Enter writes it; Right goes on to the empty column.
std::string fingeredNote(const char* letter, int presses, int finger) {
    std::string lines = keyLines({"Enter"});
    for (int i = 0; i < presses; ++i) lines += keyLines({letter});
    lines += "key " + std::to_string(finger) + "\nwait 30\n";
    return lines + keyLines({"Enter", "Right"});
}

TEST(NoteEntry, ScaleWithFingersFromTheKeyboard) {
    KorvaRunner korva = preparedRunner("scale");
    std::string script = std::string(kStartUp) + keyLines({"Enter"}) + "snapshot open.png\n" +
                         keyLines({"c", "1"}) + "snapshot first.png\n" + keyLines({"Esc"}) +
                         "snapshot discarded.png\n";
    const struct {
        const char* letter;
        int presses, finger;
    } scale[] = {{"c", 1, 1}, {"d", 1, 2}, {"e", 1, 3}, {"f", 1, 1},
                 {"g", 2, 2}, {"a", 2, 3}, {"b", 2, 4}, {"c", 2, 5}};
    for (const auto& n : scale) script += fingeredNote(n.letter, n.presses, n.finger);
    script += "snapshot scale.png\n" + saveAs("SCALE.PNO") + "end\n";
    KorvaRun run = korva.run({}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;

    const auto [open, first, discarded, written] =
        readSnapshots(korva.folder(), {"open.png", "first.png", "discarded.png", "scale.png"});
    ASSERT_TRUE(open.ok() && first.ok() && written.ok()) << run.errors;
    EXPECT_TRUE(matchesGolden(first, "note-entry-window"));

    const std::vector<DumpColumn> columns = columnsOf(korvatoolDump(korva, "SCALE.PNO"));
    ASSERT_EQ(columns.size(), 9u);
    const int expectedPitches[8] = {60, 62, 64, 65, 67, 69, 71, 72};
    const int fingers[8] = {1, 2, 3, 1, 2, 3, 4, 5};
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(columns[i].notes.size(), 1u) << i;
        EXPECT_EQ(columns[i].notes[0].pitch, expectedPitches[i]) << i;
        EXPECT_EQ(columns[i].notes[0].finger, fingers[i]) << i;
        EXPECT_EQ(columns[i].notes[0].duration, 5) << i;
    }
    EXPECT_TRUE(columns[8].notes.empty());
}

// The window's left edge in a snapshot: its mode-word band starts 88 pixels right of it.
int windowLeftIn(const Snapshot& shot) {
    for (int x = 104; x < 560; ++x)
        if (shot.count(x, 10, x + 15, 10, 1) == 16) return x - 88;
    return -1;
}

// Clicks of the tool panel: the note bar's eighth, the "Rest" switch, the quarter rest.
const char* const kChooseEighth = "click left 593 194\nwait 300\n";
const char* const kShowRests = "click left 609 268\nwait 300\n";
const char* const kQuarterRest = "click left 593 194\nwait 300\n";

TEST(NoteEntry, ChordTieTripletAndRestFromTheKeyboard) {
    KorvaRunner korva = preparedRunner("elements");
    writeBytes(korva.folder() / "TWO.PNO", songFile({{}, {}}));
    std::string script = std::string(kStartUp) + kOpenOnlySong +
                         // C4 D4 G4: the second's upper head stands beside the stem.
                         keyLines({"Enter", "c", "Space", "d", "Space", "g", "g", "Space"}) +
                         "snapshot chord-window.png\n" + keyLines({"Enter", "Right"}) +
                         "snapshot chord.png\n" +
                         // C4 tied over the bar line to C4.
                         keyLines({"Enter", "c", "Space", "x", "Enter", "Right", "Right"}) +
                         keyLines({"Enter", "c", "Space", "Enter", "Right"}) +
                         // Three eighth notes E4 in a triplet.
                         kChooseEighth;
    for (int i = 0; i < 3; ++i) script += keyLines({"Enter", "e", "Space", "#", "Enter", "Right"});
    // C5 with a quarter rest above it.
    script += keyLines({"Enter", "c", "c", "Space"}) + kShowRests + kQuarterRest +
              "snapshot rest-window.png\n" + keyLines({"Enter"}) + saveAs("NOTES.PNO") + "end\n";
    KorvaRun run = korva.run({}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;

    const auto [chordWindow, chord, restWindow] =
        readSnapshots(korva.folder(), {"chord-window.png", "chord.png", "rest-window.png"});
    ASSERT_TRUE(chordWindow.ok() && chord.ok() && restWindow.ok()) << run.errors;
    // In the window the D4 head stands at the entry column in the space below line 10, and the
    // C4 head beside it on the right (a second), on its ledger line 11.
    const int left = windowLeftIn(chordWindow);
    ASSERT_GT(left, 0);
    EXPECT_GT(chordWindow.count(left + 49, 89, left + 56, 93, kBlack), 20);
    EXPECT_EQ(chordWindow.count(left + 49, 97, left + 56, 100, kBlack), 0);
    EXPECT_GT(chordWindow.count(left + 58, 97, left + 65, 99, kBlack), 15);
    EXPECT_EQ(chordWindow.count(left + 58, 89, left + 65, 92, kBlack), 0);
    // G4's head on line 9.
    EXPECT_GT(chordWindow.count(left + 49, 77, left + 56, 83, kBlack), 20);
    // The score draws the written column the same way at its place (column 7, x 160).
    EXPECT_TRUE(chord.sameAs(chordWindow, 166, 74, 180, 101));
    const std::vector<DumpColumn> c = columnsOf(korvatoolDump(korva, "NOTES.PNO"));
    ASSERT_EQ(c.size(), 9u);
    EXPECT_EQ(pitches(c[0]), (std::vector<int>{67, 62, 60}));
    ASSERT_EQ(pitches(c[1]), std::vector<int>{60});
    EXPECT_EQ(c[1].notes[0].tie, 1);
    EXPECT_TRUE(c[2].notes.empty());
    EXPECT_EQ(c[3].measure, 2);
    ASSERT_EQ(pitches(c[3]), std::vector<int>{60});
    EXPECT_EQ(c[3].notes[0].tie, 0);
    for (int i = 4; i < 7; ++i) {
        ASSERT_EQ(pitches(c[i]), std::vector<int>{64}) << i;
        EXPECT_EQ(c[i].notes[0].duration, 3) << i;
        EXPECT_EQ(c[i].flags & 1, 1) << i;
    }
    ASSERT_EQ(pitches(c[7]), (std::vector<int>{128, 72}));
    EXPECT_EQ(c[7].notes[0].duration, 5);
    EXPECT_TRUE(c[8].notes.empty());
}

TEST(NoteEntry, ChordFromMidiInput) {
    KorvaRunner korva = preparedRunner("midi-chord");
    const std::string script = std::string(kStartUp) + keyLines({"Enter"}) +
                               "midi 90 3C 64\nwait 50\nmidi 80 3C 00\nwait 50\n"
                               "midi 90 40 64\nwait 50\nmidi 90 43 50\nwait 50\n"
                               "midi 90 30 64\nwait 50\nmidi 90 30 00\nwait 50\n"
                               "midi 90 30 64\nwait 50\n" +  // on, off, on: toggled out again
                               "snapshot midi.png\n" +
                               keyLines({"Enter"}) + saveAs("MIDI.PNO") + "end\n";
    KorvaRun run = korva.run({"-mpu"}, script, {"KORVA_MIDI=loop"});
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const std::vector<DumpColumn> c = columnsOf(korvatoolDump(korva, "MIDI.PNO"));
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(pitches(c[0]), (std::vector<int>{67, 64, 60}));
}

TEST(NoteEntry, CutAndPasteAColumnAndUndo) {
    KorvaRunner korva = preparedRunner("clipboard");
    const std::string script =
        std::string(kStartUp) + keyLines({"Enter", "c", "Space", "Enter", "Right"}) +
        keyLines({"Enter", "d", "Space", "Enter", "Left", "Shift+Del", "Right", "Shift+Ins"}) +
        "snapshot pasted.png\n" +
        // Edit the pasted C4 column: take its note away, then Undo brings it back.
        keyLines({"Enter", "Space"}) + "snapshot removed.png\n" + "click left 256 211\nwait 400\n" +
        "snapshot undone.png\n" + keyLines({"Esc"}) +
        // Insert before the first column: D4 moves right of the window while E4 goes in.
        keyLines({"Home", "Ins"}) + "snapshot insert.png\n" + keyLines({"e", "Space", "Enter"}) +
        saveAs("CLIP.PNO") + "end\n";
    KorvaRun run = korva.run({}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const auto [removed, undone] = readSnapshots(korva.folder(), {"removed.png", "undone.png"});
    ASSERT_TRUE(removed.ok() && undone.ok()) << run.errors;
    // The window stands over the pasted column, the second of the measure (its Undo button is
    // the one clicked); Undo shows the note again.
    EXPECT_EQ(windowLeftIn(removed), 144);
    EXPECT_FALSE(removed.sameAs(undone, 144, 8, 231, 216));
    const std::vector<DumpColumn> c = columnsOf(korvatoolDump(korva, "CLIP.PNO"));
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(pitches(c[0]), std::vector<int>{64});
    EXPECT_EQ(pitches(c[1]), std::vector<int>{62});
    EXPECT_EQ(pitches(c[2]), std::vector<int>{60});
    EXPECT_TRUE(c[3].notes.empty());
}

// Mouse lines; a press waits out the double-click time so that the next one is a new click.
std::string mouse(const std::string& action, int x, int y) {
    const bool press = action != "move" && action.rfind("release", 0) != 0;
    return action + " " + std::to_string(x) + " " + std::to_string(y) + "\nwait " +
           (press ? "700" : "100") + "\n";
}
// The window's buttons from its left edge: Close is the first, the next column the fourth.
std::string windowButton(int left, int index) {
    return mouse("click left", left + 112, 8 + 26 + 21 * index + 9) + "wait 300\n";
}

TEST(NoteEntry, TwoMeasuresWithTheMouse) {
    KorvaRunner korva = preparedRunner("mouse");
    writeBytes(korva.folder() / "TWO.PNO", songFile({{}, {}}));
    constexpr int kNext = 3, kClose = 0;
    // A double click on the empty column opens the window (left edge 112): C4 placed, dragged
    // up twice to D4 and right to a dotted quarter.
    std::string script =
        std::string(kStartUp) + kOpenOnlySong + mouse("dclick left", 160, 150) +
        mouse("click left", 170, 96) + mouse("press left", 170, 96) + mouse("move", 170, 91) +
        mouse("move", 170, 86) + mouse("move", 187, 86) + mouse("release left", 187, 86) +
        "snapshot first.png\n" + windowButton(112, kNext) +
        // G4 by a click, on to the measure's empty column and on into measure 2.
        mouse("click left", 202, 80) + windowButton(144, kNext) + "snapshot empty.png\n" +
        windowButton(176, kNext) + "snapshot second.png\n";
    const int left = 216;
    const int x = left + 58;
    // B4, A4, G4 placed and swept away with the right button, then F4; Close writes it.
    script += mouse("click left", x, 72) + mouse("click left", x, 75) + mouse("click left", x, 80) +
              "snapshot three.png\n" + mouse("press right", x, 72) + mouse("move", x, 75) +
              mouse("move", x, 80) + mouse("release right", x, 80) + "snapshot swept.png\n" +
              mouse("click left", x, 83) + windowButton(left, kClose) + saveAs("MOUSE.PNO") +
              "end\n";
    KorvaRun run = korva.run({}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const auto [first, empty, second, three, swept] = readSnapshots(
        korva.folder(), {"first.png", "empty.png", "second.png", "three.png", "swept.png"});
    ASSERT_TRUE(first.ok() && second.ok() && swept.ok()) << run.errors;
    EXPECT_EQ(windowLeftIn(first), 112);
    EXPECT_EQ(windowLeftIn(empty), 176);
    EXPECT_EQ(windowLeftIn(second), left);
    // The three heads stood in the window before the sweep and are gone after it.
    EXPECT_GT(three.count(left + 48, 68, left + 66, 86, kBlack),
              swept.count(left + 48, 68, left + 66, 86, kBlack) + 60);

    const std::vector<DumpColumn> c = columnsOf(korvatoolDump(korva, "MOUSE.PNO"));
    ASSERT_EQ(c.size(), 5u);
    ASSERT_EQ(pitches(c[0]), std::vector<int>{62});
    EXPECT_EQ(c[0].notes[0].duration, 6);
    EXPECT_EQ(pitches(c[1]), std::vector<int>{67});
    EXPECT_TRUE(c[2].notes.empty());
    EXPECT_EQ(c[3].measure, 2);
    EXPECT_EQ(pitches(c[3]), std::vector<int>{65});
    EXPECT_TRUE(c[4].notes.empty());
}

TEST(NoteEntry, NotesUntilMemoryRunsOutLeaveAWholeSong) {
    KorvaRunner korva = preparedRunner("memory");
    std::string script = std::string(kStartUp);
    const char* const letters[7] = {"c", "d", "e", "f", "g", "a", "b"};
    for (int i = 0; i < 80; ++i)
        script += keyLines({"Enter", letters[i % 7], "Space", "Enter", "Right"});
    script += "snapshot end.png\n" + keyLines({"Esc", "Esc"}) + "snapshot closed.png\n" +
              saveAs("FULL.PNO") + "end\n";
    KorvaRun run = korva.run({}, script, {"KORVA_FAR_HEAP_KB=40"});
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.errors.find("ERROR"), std::string::npos) << run.errors;
    const std::vector<DumpColumn> c = columnsOf(korvatoolDump(korva, "FULL.PNO"));
    // Memory ran out before the eightieth note; what was written is whole: a column per note
    // and the measure's empty column last.
    ASSERT_GE(c.size(), 3u);
    EXPECT_LT(c.size(), 81u);
    for (std::size_t i = 0; i + 1 < c.size(); ++i) EXPECT_EQ(c[i].notes.size(), 1u) << i;
    EXPECT_TRUE(c.back().notes.empty());
}

}  // namespace note_entry_test
