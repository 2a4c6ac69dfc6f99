/*
 * Checks that a saved top line comes back only for the text it was saved for, and that damaged or
 * missing files give no position. Each test works on a path in its own scratch folder. Raw helpers
 * read and write the bytes directly, so the format is checked apart from the functions under test.
 */
#include "docviewer/position_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "tests/support/scratch_folder.h"

namespace korvadoc {
namespace position_file_test {

namespace fs = std::filesystem;

class PositionFile : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch_.emplace("korvadoc-cfg", ScratchFolder::Enter::no);
        ASSERT_TRUE(scratch_->ok());
        dir_ = scratch_->path();
        cfg_ = (dir_ / "KORVADOC.CFG").string();
    }
    void TearDown() override { scratch_.reset(); }
    void writeRaw(const std::string& bytes) { std::ofstream(cfg_, std::ios::binary) << bytes; }
    std::string readRaw() {
        std::ifstream in(cfg_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::optional<ScratchFolder> scratch_;
    fs::path dir_;
    std::string cfg_;
};

TEST_F(PositionFile, HoldsNameAndLittleEndianTopLine) {
    ASSERT_TRUE(writePosition(cfg_, "KORVADOC.TXT", 0x1234));
    // Twelve name bytes and two number bytes make 14; the low byte 0x34 comes first.
    EXPECT_EQ(readRaw(), std::string("KORVADOC.TXT\x34\x12", 14));
    EXPECT_EQ(readPosition(cfg_, "KORVADOC.TXT"), 0x1234);
    EXPECT_FALSE(fs::exists(cfg_ + ".new"));
}

TEST_F(PositionFile, BelongsOnlyToItsOwnText) {
    writePosition(cfg_, "KORVADOC.TXT", 120);
    EXPECT_EQ(readPosition(cfg_, "OTHER.TXT"), std::nullopt);
    // Comparing only the start of the file would accept this shorter name too, with three bytes
    // left over instead of two.
    EXPECT_EQ(readPosition(cfg_, "KORVADOC.TX"), std::nullopt) << "a prefix of the name";
    EXPECT_EQ(readPosition(cfg_, "KORVADOC.TXT"), 120);
}

TEST_F(PositionFile, DamagedOrMissingFilesAreIgnored) {
    EXPECT_EQ(readPosition(cfg_, "A.TXT"), std::nullopt);
    writeRaw("A.TXT\x05");  // cut short
    EXPECT_EQ(readPosition(cfg_, "A.TXT"), std::nullopt);
    // The length is given because the zero byte would otherwise end the string.
    writeRaw(std::string("A.TXT\x05\x00junk", 10));
    EXPECT_EQ(readPosition(cfg_, "A.TXT"), std::nullopt);
    // Unwritable place: reported, and the old file stays.
    writePosition(cfg_, "A.TXT", 7);
    EXPECT_FALSE(writePosition((dir_ / "no" / "such" / "KORVADOC.CFG").string(), "A.TXT", 9));
    EXPECT_EQ(readPosition(cfg_, "A.TXT"), 7);
}

}  // namespace position_file_test
}  // namespace korvadoc
