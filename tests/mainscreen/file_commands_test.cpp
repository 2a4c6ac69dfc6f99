#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/mainscreen/main_screen_run.h"
#include "tests/support/file_times.h"

namespace {

void word(std::string& out, int16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// A song file of measures with one empty column each, the given lyrics, single bar lines and
// an open last bar.
std::string songFile(const std::vector<std::string>& lyrics) {
    std::string out = "<<KORVAV1.1>>\n";
    word(out, static_cast<int16_t>(lyrics.size()));
    for (int16_t setting : {100, 1, 2, 100, 100, 1, 1}) word(out, setting);
    word(out, 1);  // text mode: chord labels
    for (std::size_t i = 0; i < lyrics.size(); ++i) {
        out += '\0';  // key C
        out += '\4';  // 4/4
        out += '\4';
        out += static_cast<char>(i + 1 < lyrics.size() ? 1 : 0);  // bar type
        out += static_cast<char>(lyrics[i].size() + 1);
        out += lyrics[i];
        out += '\0';
        word(out, -1);  // never practised
        word(out, 1);   // one column
        word(out, 0);   // no treble notes
        word(out, 0);   // no bass notes
        out += '\0';    // column flags
    }
    return out;
}

TEST(FileCommands, OpenRewindSaveUnderANewNameAndExportTheBuffer) {
    KorvaRunner korva = preparedRunner("open-save");
    const std::string song = songFile({"one", "two", "three"});
    writeBytes(korva.folder() / "FIXTURE.PNO", song);
    setFixedFileTime(korva.folder() / "FIXTURE.PNO");
    const std::string script =
        std::string(kStartUp) +
        "snapshot empty.png\n"
        // F3, Open; the file list has the only song: Enter takes it.
        "key F3\nwait 200\nsnapshot functions.png\nkey o\nwait 500\nsnapshot open.png\n"
        "key Enter\nwait 500\nsnapshot opened.png\n"
        "key Alt+p\nwait 300\nsnapshot player1.png\n"
        "key Right\nwait 300\nsnapshot player2.png\n"
        "key w\nwait 300\nsnapshot rewound.png\n"
        // F2 proposes the song's name; a new one is typed and confirmed.
        "key F2\nwait 500\n" +
        typed("COPY.PNO") +
        "key Enter\nwait 300\nkey Enter\nwait 500\n"
        // Export Buffer proposes COPY.BUF: Enter and the confirmation take it.
        "key F3\nwait 200\nkey e\nkey b\nwait 500\nkey Enter\nwait 300\nkey Enter\nwait 500\n"
        "end\n";
    KorvaRun run = korva.run({}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;

    const auto [functions, open, opened, player1, player2, rewound] = readSnapshots(
        korva.folder(),
        {"functions.png", "open.png", "opened.png", "player1.png", "player2.png", "rewound.png"});
    for (const Snapshot* s : {&functions, &open, &opened, &player1, &player2, &rewound})
        ASSERT_TRUE(s->ok()) << run.errors;
    EXPECT_TRUE(matchesGolden(functions, "file-functions-dialog"));
    EXPECT_TRUE(matchesGolden(open, "open-song-dialog"));
    // The opened song's name is on the top line and its lyrics under the score.
    EXPECT_TRUE(matchesGolden(opened, "editor-song-opened"));
    // Right moves the measure bar to measure 2; REW brings measure 1 back exactly.
    EXPECT_TRUE(matchesGolden(player2, "player-measure-2"));
    EXPECT_TRUE(rewound == player1);

    // Saved under the new name, unchanged byte for byte; the buffer file is named after it.
    EXPECT_EQ(readBytes(korva.folder() / "COPY.PNO"), song);
    const std::string buffer = readBytes(korva.folder() / "COPY.BUF");
    ASSERT_GE(buffer.size(), 16u);
    EXPECT_EQ(buffer.substr(0, 16), std::string("<<KORVAV1.1>>\n\0\0", 16)) << "no measures";
}

TEST(FileCommands, ALyricLineOf100CharactersFillsTwoMeasures) {
    KorvaRunner korva = preparedRunner("lyrics");
    std::string line;
    for (int i = 0; i < 100; ++i) line += static_cast<char>('a' + i % 26);
    writeBytes(korva.folder() / "LONG.LRC", line + "\r\n");
    const std::string script = std::string(kStartUp) +
                               // Import Lyrics: the only lyrics file is taken with Enter.
                               "key F3\nwait 200\nkey i\nkey l\nwait 500\nkey Enter\nwait 500\n"
                               // Export Lyrics under a typed name (the song has none to propose).
                               "key F3\nwait 200\nkey e\nkey l\nwait 500\n" +
                               typed("OUT.LRC") +
                               "key Enter\nwait 300\n"
                               "key Enter\nwait 500\nend\n";
    KorvaRun run = korva.run({}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(readBytes(korva.folder() / "OUT.LRC"),
              line.substr(0, 79) + "\r\n" + line.substr(79) + "\r\n\r\n");
}

TEST(FileCommands, UnsavedChangesAreAskedForAndNeverLostBehindACancelledSave) {
    KorvaRunner korva = preparedRunner("new-cancel");
    writeBytes(korva.folder() / "LONG.LRC", "x\r\ny\r\n");
    const std::string script =
        std::string(kStartUp) +
        // An import marks the song modified.
        "key F3\nwait 200\nkey i\nkey l\nwait 500\nkey Enter\nwait 500\n"
        "snapshot modified.png\n"
        // New asks first; Cancel leaves the song as it was.
        "key F3\nwait 200\nkey n\nwait 300\nsnapshot question.png\n"
        "key Esc\nwait 300\nsnapshot kept.png\n"
        // Quit, Yes to saving, then the save dialog cancelled (Esc ends the name's editing,
        // the second Esc the dialog): the program stays with the song.
        "key Alt+q\nwait 300\nkey y\nwait 500\nkey Esc\nwait 300\nkey Esc\nwait 300\n"
        "snapshot stayed.png\n"
        // No at the quit question ends the program.
        "key Alt+q\nwait 300\nkey n\nwait 300\nsnapshot afterquit.png\n";
    KorvaRun run = korva.run({}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const auto [modified, question, kept, stayed] =
        readSnapshots(korva.folder(), {"modified.png", "question.png", "kept.png", "stayed.png"});
    for (const Snapshot* s : {&modified, &question, &kept, &stayed})
        ASSERT_TRUE(s->ok()) << run.errors;
    EXPECT_TRUE(matchesGolden(question, "save-changes-question"));
    EXPECT_TRUE(kept == modified);
    EXPECT_TRUE(stayed == modified);
    EXPECT_FALSE(std::filesystem::exists(korva.folder() / "afterquit.png"));
    EXPECT_NE(run.output.find("KORVA v1.1a - "), std::string::npos);
}

}  // namespace
