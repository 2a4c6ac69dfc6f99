// A fresh current folder holding the delivered key tables (and, when asked, the five pictures),
// the screen open, and program hooks that record messages and turn an abort into an exception.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "piano3d/keyboard_colours.h"
#include "piano3d/piano_installer.h"
#include "platform/dos.h"
#include "platform/surface.h"
#include "ui/far_list.h"
#include "ui/graphics.h"
#include "ui/hooks.h"
#include "views/keyboard_view.h"
#include "views/piano_files.h"

struct Aborted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline std::string& lastMessage() {
    static std::string text;
    return text;
}

class KeyboardFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        savedCwd_ = cwd;
        char folder[] = "/tmp/korva-keyboard-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        // The delivered tables, from the build's share folder (tests run in the build folder).
        const char* share = std::getenv("KORVA_SHARE_DIR");
        const std::string shareDir = share != nullptr ? share : savedCwd_ + "/share/korva";
        ASSERT_EQ(std::system(("cp '" + shareDir + "'/piano* '" + folder_ + "'").c_str()), 0);
        ASSERT_EQ(chdir(folder), 0);
        savedHooks_ = programHooks;
        programHooks.abortProgram = [](const char* text) { throw Aborted(text); };
        programHooks.showMessage = [](const char* text) { lastMessage() = text; };
        programHooks.releaseMemory = []() -> int16_t { return 0; };
        lastMessage().clear();
        startGraphics();
    }
    void TearDown() override {
        freePianoData();
        keyboard3D = 0;
        drawPressedIn3D = 0;
        for (uint8_t& marked : keyMarkState) marked = 0;
        resetKeyboardColours();
        endGraphics();
        programHooks = savedHooks_;
        farAllocFailed = 0;
        ASSERT_EQ(chdir(savedCwd_.c_str()), 0);
        ASSERT_EQ(std::system(("rm -rf '" + folder_ + "'").c_str()), 0);
    }

    // Writes the five pictures as the installer does, without its questions.
    static void makePictures() {
        const int16_t style = drawPressedIn3D;
        drawPressedIn3D = 1;
        for (int i = 0; i < kPictureCount; ++i) {
            platform::dosDelete(kPianoPictures[i].imageFile);
            renderPianoPicture(*pianoFiles.models[i], kPianoPictures[i]);
            ASSERT_TRUE(storePianoPicture(kPianoPictures[i]));
        }
        drawPressedIn3D = style;
    }
    // Start-up as the shell does it: tables, pictures, the flat picture on the screen.
    static void startKeyboard() {
        loadPianoTables();
        makePictures();
        loadFlatPicture();
        platform::setActivePage(0);
        platform::clearPage();
        drawKeyboard();
    }
    static std::string hostPath(const char* name) { return platform::dosHostPath(name); }

    std::string folder_;

  private:
    std::string savedCwd_;
    ProgramHooks savedHooks_;
};

// The message of the abort that fn ends in, or "" when it returns.
template <class F>
std::string abortMessage(F fn) {
    try {
        fn();
    } catch (const Aborted& e) {
        return e.what();
    }
    return "";
}
