/*
 * Checks how bytes become lines, how the load failures are told apart and which line a search
 * picks. The splitting cases run on strings in memory, while the loading cases go through real
 * files in a scratch folder. The search case builds its DocText by hand, so it does not depend on
 * the splitting.
 */
#include "docviewer/doc_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "tests/support/scratch_folder.h"

namespace korvadoc {
namespace doc_text_test {

namespace fs = std::filesystem;

TEST(SplitLines, CutsLongLinesAndDropsLineEnds) {
    struct Case {
        const char* intent;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // Exactly the length limit: two of these plus "bc" make 256 bytes and so three pieces.
    const std::string a127(127, 'a');
    const Case cases[] = {
        {"last line without a line end still counts", "one\ntwo", {"one", "two"}},
        {"empty lines are kept", "a\n\nb\n", {"a", "", "b"}},
        {"a carriage return before the line feed is dropped", "a\r\nb\r\n", {"a", "b"}},
        {"a line of exactly 127 stays one line", a127 + "\nx\n", {a127, "x"}},
        {"a longer line is cut into pieces of 127", a127 + a127 + "bc\n", {a127, a127, "bc"}},
        {"a single line feed is one empty line", "\n", {""}},
        {"control bytes pass through",
         "\x03"
         "12red\tx\n",
         {"\x03"
          "12red\tx"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splitLines(c.bytes).lines, c.lines) << c.intent;
    }
}

// Gives each test a scratch folder of its own, made in SetUp and released in TearDown, so files
// written by one test cannot be found by another.
class LoadDocText : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch_.emplace("korvadoc-text", ScratchFolder::Enter::no);
        ASSERT_TRUE(scratch_->ok());
        dir_ = scratch_->path();
    }
    void TearDown() override { scratch_.reset(); }
    std::string write(const char* name, const std::string& bytes) {
        std::string path = (dir_ / name).string();
        // The stream is a temporary that closes at the end of this statement, so the bytes are
        // written out before the caller loads the path.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::optional<ScratchFolder> scratch_;
    fs::path dir_;
};

TEST_F(LoadDocText, ReportsEachFailure) {
    LoadResult missing = loadDocText((dir_ / "NONE.TXT").string());
    EXPECT_EQ(missing.status, LoadStatus::kNotFound);
    EXPECT_EQ(missing.openError, ENOENT);
    EXPECT_STREQ(loadMessage(missing.status), "Text file not found. Hit any key.\n");

    // A folder opens but cannot be read to its end.
    LoadResult folder = loadDocText(dir_.string());
    EXPECT_EQ(folder.status, LoadStatus::kReadError);
    EXPECT_STREQ(loadMessage(folder.status), "Error reading text file. Hit any key.\n");

    // Zero bytes yield no line at all, whereas a lone line feed would load as one empty line.
    LoadResult empty = loadDocText(write("EMPTY.TXT", ""));
    EXPECT_EQ(empty.status, LoadStatus::kEmpty);
    EXPECT_STREQ(loadMessage(empty.status), "Text file is empty. Hit any key.\n");
}

TEST_F(LoadDocText, ReadsEveryLine) {
    LoadResult loaded = loadDocText(write("DOC.TXT", "first\nsecond\n\nlast"));
    ASSERT_EQ(loaded.status, LoadStatus::kOk);
    EXPECT_EQ(loaded.text.lines, (std::vector<std::string>{"first", "second", "", "last"}));
}

TEST(FindLine, FirstContainingLineFromStart) {
    DocText text{{"13.0.0 Later", "3.0.0 Chapter", "see 3.0.0", "x"}};
    // An exact substring test: 3.0.0 is found inside 13.0.0 when that comes first.
    EXPECT_EQ(findLine(text, "3.0.0", 0), 0);
    EXPECT_EQ(findLine(text, "3.0.0", 1), 1);
    EXPECT_EQ(findLine(text, "3.0.0", 2), 2);
    EXPECT_EQ(findLine(text, "chapter", 0), -1) << "comparison is case-sensitive";
    EXPECT_EQ(findLine(text, "x", 4), -1);
}

}  // namespace doc_text_test
}  // namespace korvadoc
