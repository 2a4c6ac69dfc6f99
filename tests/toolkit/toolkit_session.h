// A headless screen session for the toolkit's modal boxes: the graphics screen on the virtual
// clock, keys typed one at a time by an input script, and snapshots read back as colours.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/golden.h"
#include "tests/support/script_player.h"
#include "tests/support/snapshot.h"

class ToolkitSession : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Script lines run while the box waits.
    static void play(const std::string& script) { playScript(script); }
    static std::string keys(const std::vector<std::string>& names) { return script::keys(names); }
    // A snapshot file in the build folder.
    static std::string snapshotPath(const std::string& name);
    // Fills the screen with a colour to see what a box covers and restores.
    static void paintScreen(int colour);
};
