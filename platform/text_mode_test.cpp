// The text mode: keys reach the child on the pseudo-terminal, its exit status comes back, and
// so do the graphics page and the palette (what it draws is checked through korva's snapshots).
#include "platform/text_mode.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/machine_settings.h"
#include "platform/surface.h"

namespace platform {
namespace text_mode_test {

namespace fs = std::filesystem;

class TextMode : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "korva-text-mode-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        previous_ = fs::current_path();
        fs::current_path(folder_);
        setMachineSetting(&MachineSettings::driveC, folder_.string());
        setMachineSetting(&MachineSettings::video, "headless");
        graphInit();
        biosClearKeys();
    }
    void TearDown() override {
        graphClose();
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }
    void program(const std::string& name, const std::string& body) {
        std::ofstream(folder_ / name) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(folder_ / name, fs::perms::owner_all);
    }
    fs::path folder_, previous_;
};

TEST_F(TextMode, ChildDrawsInTextColoursReadsKeysAndTheGraphicsComeBack) {
    setActivePage(0);
    setFillStyle(SOLID_FILL, 5);
    bar(0, 0, 639, 349);
    setPalette(6, 60);
    // The first key typed is written to a file; the exit status comes back.
    program("SHOW.EXE",
            "stty raw -echo; key=$(dd bs=1 count=1 2>/dev/null); printf '%s' \"$key\" > typed\n"
            "exit 7");
    biosPushKey('q', 0x10);
    EXPECT_EQ(runInTextMode("SHOW.EXE", "arg"), 7);
    std::string typed;
    std::getline(std::ifstream(folder_ / "typed"), typed);
    EXPECT_EQ(typed, "q");
    // The graphics page and palette are back.
    EXPECT_EQ(pagePixel(0, 3, 5), 5);
    EXPECT_EQ(pagePixel(0, 600, 300), 5);
    EXPECT_EQ(getPalette(6), 60);
}

TEST_F(TextMode, AMissingProgramIsAnError) {
    EXPECT_EQ(runInTextMode("NOSUCH.EXE", nullptr), -1);
    EXPECT_EQ(dosLastError(), 2);
}

}  // namespace text_mode_test
}  // namespace platform
