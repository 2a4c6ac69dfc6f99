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

[[maybe_unused]] std::vector<int> pitches(const DumpColumn& column) {
    std::vector<int> list;
    for (const DumpNote& note : column.notes) list.push_back(note.pitch);
    return list;
}

// The saved song as korvatool prints it; empty with a failed assertion when it cannot.
std::string dumpOf(const KorvaRunner& korva, const char* name) {
    const char* bin = std::getenv("KORVA_BIN_DIR");
    const std::string line = "cd '" + korva.folder().string() + "' && '" +
                             (bin != nullptr ? bin : ".") + "/korvatool' dump " + name +
                             " > dump.txt";
    const int status = std::system(line.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "korvatool dump " << name;
    return readBytes(korva.folder() / "dump.txt");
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

    const std::vector<DumpColumn> columns = columnsOf(dumpOf(korva, "SCALE.PNO"));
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

}  // namespace note_entry_test
