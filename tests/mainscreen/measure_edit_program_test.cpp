// Measure editing driven through the program by keys: the Measure Editing dialog's operations
// over ranges, its refusals and clamping, the markers; the saved song and the exported buffer
// are read back through korvatool's dump.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/mainscreen/main_screen_run.h"

namespace measure_edit_program_test {

struct Pitch {
    int pitch, duration, step, octave;  // duration type: 5 quarter, 7 half
};
struct Col {
    std::vector<Pitch> treble, bass;
};
struct Bar {
    std::vector<Col> columns;
    std::string lyric;
};

void word(std::string& out, int value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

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
        out += std::string("\0\4\4", 3);
        out += m + 1 == bars.size() ? '\0' : '\1';
        out += static_cast<char>(bars[m].lyric.size() + 1);
        out += bars[m].lyric + '\0';
        word(out, -1);
        word(out, static_cast<int>(bars[m].columns.size() + 1));
        for (const Col& c : bars[m].columns) {
            notes(out, c.treble);
            notes(out, c.bass);
            out += '\0';
        }
        word(out, 0);
        word(out, 0);
        out += '\0';
    }
    return out;
}

// Measure n (1..) with one treble quarter of a distinct pitch and a lyric naming it.
Bar numbered(int n) {
    return {{{{{59 + n, 5, (n + 6) % 7, 1}}, {}}}, "m" + std::to_string(n)};
}

std::string dumpOf(const KorvaRunner& korva, const std::string& file) {
    const std::string bin =
        std::getenv("KORVA_BIN_DIR") != nullptr ? std::getenv("KORVA_BIN_DIR") : ".";
    const std::string line = "cd '" + korva.folder().string() + "' && '" + bin +
                             "/korvatool' dump " + file + " > dump.txt";
    const int status = std::system(line.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << line;
    return readBytes(korva.folder() / "dump.txt");
}

std::vector<std::string> linesWith(const std::string& text, const std::string& word) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos && line.compare(start, word.size() + 1, word + " ") == 0)
            lines.push_back(line.substr(start));
    }
    return lines;
}

// The Measure Editing dialog from the measure box.
const char* const kEdit = "key Alt+m\nwait 100\nkey i\nwait 500\n";
// A number typed into the field of the hot key.
std::string field(char key, int value) {
    return std::string("key ") + key + "\nwait 100\n" + typed(std::to_string(value)) +
           "key Enter\nwait 100\n";
}
const char* const kOk = "key Enter\nwait 500\n";
std::string saveSong(const std::string& name) {
    return "key F2\nwait 500\n" + typed(name) + "key Enter\nwait 300\nkey Enter\nwait 500\n";
}
std::string exportBuffer(const std::string& name) {
    return "key F3\nwait 200\nkey e\nkey b\nwait 500\n" + typed(name) +
           "key Enter\nwait 300\nkey Enter\nwait 500\n";
}

TEST(MeasureEditing, CutTwoOfFiveAndPasteThemBack) {
    KorvaRunner korva = preparedRunner("measure-edit-cut");
    std::vector<Bar> five;
    for (int n = 1; n <= 5; ++n) five.push_back(numbered(n));
    writeBytes(korva.folder() / "FIVE.PNO", song(five));
    const std::string script = std::string(kStartUp) + kOpenOnlySong + kEdit +
                               "snapshot dialog.png\nkey u\nwait 100\n" + field('f', 2) +
                               field('t', 3) + kOk + "snapshot question.png\n" + kOk +
                               saveSong("CUT.PNO") + exportBuffer("CUT.BUF") + kEdit +
                               "key p\nwait 100\n" + kOk + saveSong("BACK.PNO") + "end\n";
    KorvaRun run = korva.run({"-q"}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const std::string cut = dumpOf(korva, "CUT.PNO");
    EXPECT_EQ(linesWith(cut, "measure").size(), 3u) << cut;
    EXPECT_EQ(linesWith(dumpOf(korva, "CUT.BUF"), "measure").size(), 2u);
    const std::string original = dumpOf(korva, "FIVE.PNO");
    EXPECT_EQ(dumpOf(korva, "BACK.PNO"), original);
}

}  // namespace measure_edit_program_test
