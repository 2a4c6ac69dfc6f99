/*
 * Runs checkFileAccess on real files in a scratch folder that serves as drive C, with the three
 * hooks replaced by lambdas that record their texts in said. A test sets okCancelAnswer or
 * promptAnswer first, then checks the result, the texts and what is left on disk.
 */
#include "ui/file_access.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/hooks.h"
#include "platform/machine_settings.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace file_access_test {

std::vector<std::string> said;
// SetUp clears said but neither preset answer, so a test that depends on one sets it itself.
int16_t okCancelAnswer = 0;
char promptAnswer = 'N';

class FileAccess : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = programHooks;
        said.clear();
        // The lambdas capture nothing and work on the globals above instead.
        programHooks.showMessage = [](const char* text) { said.emplace_back(text); };
        programHooks.askOkCancel = [](const char* text) {
            said.emplace_back(text);
            return okCancelAnswer;
        };
        programHooks.promptBox = [](KeyResult& result, const char* text, const char*) {
            said.emplace_back(text);
            result = KeyResult{static_cast<int16_t>(promptAnswer), 1};
        };
        scratch_.emplace("file-access");
        ASSERT_TRUE(scratch_->ok());
        driveC_.emplace(&platform::MachineSettings::driveC, scratch_->path());
        // Tests reach this file both as OLD.PNO and as C:\OLD.PNO, so the current directory and
        // drive C must be the same folder.
        std::ofstream("OLD.PNO") << "old data";
    }
    void TearDown() override {
        programHooks = saved_;
        // The drive setting is released before the folder it points to.
        driveC_.reset();
        scratch_.reset();
    }
    ProgramHooks saved_{};
    std::optional<ScratchFolder> scratch_;
    std::optional<platform::ScopedMachineSetting> driveC_;
};

TEST_F(FileAccess, ReadingNeedsAnExistingValidFile) {
    EXPECT_EQ(checkFileAccess("OLD.PNO", "rb"), 1);
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(checkFileAccess("NONE.PNO", "rb"), 0);
    EXPECT_EQ(checkFileAccess("BAD NAME.PNO", "rb"), 0);
    EXPECT_EQ(checkFileAccess("C:\\", "rb"), 0);
    EXPECT_EQ(checkFileAccess("OLD.PNO", "x"), 0);
    EXPECT_EQ(checkFileAccess("OLD.PNO", ""), 0);
    // Only NONE.PNO and BAD NAME.PNO bring a message; the bare drive and the two unusable modes
    // are refused silently.
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0], "File <NONE.PNO> does not exist. Hit <Enter>.");
    EXPECT_EQ(said[1], "Filename is not valid. Hit <Enter>. ");
}

TEST_F(FileAccess, OverwriteAsksFirst) {
    okCancelAnswer = 1;
    EXPECT_EQ(checkFileAccess("C:\\OLD.PNO", "wb"), 0);
    okCancelAnswer = 0;
    EXPECT_EQ(checkFileAccess("C:\\OLD.PNO", "wb"), 1);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0], "File <OLD.PNO> already exists. Overwrite ? ");
}

TEST_F(FileAccess, AppendAsksWhetherToClear) {
    struct Case {
        char answer;
        int result;
        // Y deletes OLD.PNO, so it comes last, after the two answers that need the file to be
        // there.
        bool kept;
    } cases[] = {{'N', 1, true}, {'\033', 0, true}, {'Y', 1, false}};
    for (const Case& c : cases) {
        promptAnswer = c.answer;
        EXPECT_EQ(checkFileAccess("OLD.PNO", "ab"), c.result);
        EXPECT_EQ(fs::exists("OLD.PNO"), c.kept) << c.answer;
    }
    EXPECT_EQ(said[0], "Clear <OLD.PNO> before save ? (Y/N): ");
}

TEST_F(FileAccess, NewFileIsProvedWritableThenConfirmed) {
    okCancelAnswer = 0;
    EXPECT_EQ(checkFileAccess("NEW.PNO", "wb"), 1);
    // The write probe was discarded, so the approval leaves no file behind.
    EXPECT_FALSE(fs::exists("NEW.PNO"));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "Save file <NEW.PNO> ? ");
    okCancelAnswer = 1;
    EXPECT_EQ(checkFileAccess("NEW.LRC", "ab"), 0);
    // A folder that does not exist cannot take the file.
    EXPECT_EQ(checkFileAccess("C:\\NOWHERE\\NEW.PNO", "wb"), 0);
    EXPECT_EQ(said.back(), "Filename is not valid. Hit <Enter>. ");
}

}  // namespace file_access_test
