// korvatool as a program: its output, its exit status and the files it writes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace korvatool_test {

// Runs the korvatool program through the shell and compares its exit status, output and written
// files with the fixtures. Each test gets its own scratch folder holding a copy of the Twinkle
// song; run executes one command there and returns what it printed, while write and slurp put
// bytes into files and read them back unchanged. Many tests damage or alter the Twinkle bytes at
// fixed offsets, so they depend on that fixture's layout.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

class KorvatoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test process does not enter the folder, so the tests build paths from dir_ and run
        // changes folder in its own shell.
        scratch_ = std::make_unique<ScratchFolder>("korvatool", ScratchFolder::Enter::no);
        ASSERT_TRUE(scratch_->ok());
        dir_ = scratch_->path();
        fs::copy_file(fixture("TWINKLE.PNO"), dir_ / "twinkle.pno");
    }
    static fs::path fixture(const char* name) { return fs::path(KORVA_SONG_FIXTURES) / name; }

    // The arguments go into a shell command line as they are, so a name with spaces needs its own
    // quotes.
    ToolRun run(const std::string& arguments) {
        // Drive C: is the test's folder: other tests make and remove folders beside it.
        std::string command = "cd '" + dir_.string() + "' && KORVA_DRIVE_C=. '" + KORVATOOL + "' " +
                              arguments + " > out.txt 2> err.txt";
        int status = std::system(command.c_str());
        // A status of -1 means the shell did not exit normally, which no test here expects.
        ToolRun result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(dir_ / "out.txt"),
                       slurp(dir_ / "err.txt")};
        // Both captures are read by now; left in place, they would add to the file count in the
        // resave test.
        fs::remove(dir_ / "out.txt");
        fs::remove(dir_ / "err.txt");
        return result;
    }
    void write(const char* name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    std::unique_ptr<ScratchFolder> scratch_;
    fs::path dir_;
};

TEST_F(KorvatoolTest, DumpPrintsTheSongAsText) {
    ToolRun r = run("dump twinkle.pno");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, slurp(fixture("TWINKLE.dump")));
    EXPECT_EQ(r.err, "");
}

TEST_F(KorvatoolTest, DumpPrintsTheScreensCharactersAsUtf8AndResaveKeepsTheirBytes) {
    std::string song = slurp(dir_ / "twinkle.pno");
    const std::size_t lyric = song.find("Twinkle");
    ASSERT_NE(lyric, std::string::npos);
    // One byte replaces one byte, so nothing after it in the file moves. In the dump the same
    // letter takes two bytes, C3 B6.
    song[lyric + 2] = '\x94';  // o with diaeresis in the screen's code page
    write("umlaut.pno", song);
    ToolRun r = run("dump umlaut.pno");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"Tw\xC3\xB6nkle\""), std::string::npos) << r.out.substr(0, 400);
    ASSERT_EQ(run("resave umlaut.pno again.pno").status, 0);
    EXPECT_EQ(slurp(dir_ / "again.pno"), song);
}

TEST_F(KorvatoolTest, BadFilesGiveOneErrorLineAndStatusOne) {
    std::string song = slurp(fixture("TWINKLE.PNO"));
    write("cut.pno", song.substr(0, 60));
    // The new first line is 14 bytes long, as is the part cut off, so only the file ID differs
    // from a good song.
    write("wrong.pno", "<<KORVAV2.0>>\n" + song.substr(14));
    const char* cases[] = {"dump cut.pno", "dump wrong.pno",         "dump missing.pno",
                           "dump",         "resave cut.pno new.pno", "frobnicate"};
    for (const char* arguments : cases) {
        ToolRun r = run(arguments);
        EXPECT_EQ(r.status, 1) << arguments;
        EXPECT_EQ(r.out, "") << arguments;
        EXPECT_FALSE(r.err.empty()) << arguments;
    }
    ToolRun r = run("dump wrong.pno");
    EXPECT_EQ(r.err, "korvatool: wrong.pno: not a song or buffer file (invalid file ID)\n");
    // The failed resave of cut.pno in the loop must not have created its target.
    EXPECT_FALSE(fs::exists(dir_ / "new.pno"));
}

TEST_F(KorvatoolTest, ResaveWritesTheSameBytesUnderAnyName) {
    ASSERT_EQ(run("resave twinkle.pno copy.pno").status, 0);
    EXPECT_EQ(slurp(dir_ / "copy.pno"), slurp(fixture("TWINKLE.PNO")));
    ASSERT_EQ(run("resave copy.pno 'A long name.buf'").status, 0);
    EXPECT_EQ(slurp(dir_ / "A long name.buf"), slurp(fixture("TWINKLE.PNO")));
    // A buffer keeps its own settings and its open bar.
    std::string buffer = slurp(fixture("TWINKLE.PNO"));
    buffer[16] = 42;  // tempo
    write("tune.buf", buffer);
    ASSERT_EQ(run("resave tune.buf again.buf").status, 0);
    EXPECT_EQ(slurp(dir_ / "again.buf"), buffer);
    // Only the requested file appears: no work or temporary files stay behind.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) files += entry.is_regular_file();
    // The five are twinkle.pno, copy.pno, A long name.buf, tune.buf and again.buf.
    EXPECT_EQ(files, 5);
}

TEST_F(KorvatoolTest, AFailedResaveKeepsTheEarlierFile) {
    write("keep.pno", "precious");
    write("cut.pno", slurp(fixture("TWINKLE.PNO")).substr(0, 90));
    EXPECT_EQ(run("resave cut.pno keep.pno").status, 1);
    EXPECT_EQ(slurp(dir_ / "keep.pno"), "precious");
    // A good song also fails when the target's folder does not exist.
    EXPECT_EQ(run("resave twinkle.pno nofolder/x.pno").status, 1);
}

}  // namespace korvatool_test
