// The keyboard picture installer at a start that finds a picture missing.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "tests/mainscreen/main_screen_run.h"

namespace installer_test {

// Folds case so a picture is recognised whether the folder holds it as PIANOV2.IMG or pianov2.img.
// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF.
std::string lowerName(const std::filesystem::path& path) {
    std::string name = path.filename().string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

TEST(Installer, EscapeEndsTheProgramAndDeletesEveryPicture) {
    KorvaRunner korva = preparedRunner("installer-escape");
    // Only one picture is removed, so others remain for Esc to delete; with all of them gone the
    // last loop would pass without showing anything.
    for (const auto& entry : std::filesystem::directory_iterator(korva.folder()))
        if (lowerName(entry.path()) == "pianov2.img") std::filesystem::remove(entry.path());
    KorvaRun run = korva.run({}, "wait 4000\nkey Esc\nwait 1000\nend\n");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.output.find("Installation aborted."), std::string::npos) << run.output;
    for (const auto& entry : std::filesystem::directory_iterator(korva.folder()))
        EXPECT_EQ(lowerName(entry.path()).find(".img"), std::string::npos) << entry.path();
}

}  // namespace installer_test
