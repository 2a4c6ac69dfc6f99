// A fresh current folder holding the delivered key tables (and, when asked, the five pictures),
// the screen open, and program hooks that record messages and turn an abort into an exception.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "core/far_list.h"
#include "core/hooks.h"
#include "piano3d/keyboard_colours.h"
#include "piano3d/piano_installer.h"
#include "platform/dos.h"
#include "platform/surface.h"
#include "tests/support/scratch_folder.h"
#include "ui/graphics.h"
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
    void SetUp() override;
    void TearDown() override;

    // Writes the five pictures as the installer does, without its questions.
    static void makePictures();
    // Start-up as the shell does it: tables, pictures, the flat picture on the screen.
    static void startKeyboard();
    static std::string hostPath(const char* name) { return platform::dosHostPath(name); }

    std::string folder_;

  private:
    std::optional<ScratchFolder> scratch_;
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
