// A headless screen session for the toolkit's modal boxes: the graphics screen on the virtual
// clock, keys typed one at a time by an input script, and snapshots read back as colours.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ToolkitSession : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Script lines run while the box waits; "wait 30" separates every key.
    static void play(const std::vector<std::string>& lines);
    // Lines for typing keys one at a time, and for a snapshot into the build folder.
    static std::vector<std::string> keys(const std::vector<std::string>& names);
    static std::string snapshotPath(const std::string& name);
    // Fills the screen with a colour to see what a box covers and restores.
    static void paintScreen(int colour);
};

// A snapshot of page 0 read back as palette colours.
class Snapshot {
  public:
    bool load(const std::string& path);
    int colourAt(int x, int y) const;  // -1 outside or for a colour not in the palette
    int count(int x1, int y1, int x2, int y2, int colour) const;

  private:
    int width_ = 0, height_ = 0;
    std::vector<unsigned char> rgb_;
};
