#include "shell/whole_song_command.h"

#include <gtest/gtest.h>

#include <string>

namespace whole_song_command_test {

std::string calls;
bool windowOpen = false;

bool closeWindow() {
    calls += "close ";
    const bool was = windowOpen;
    windowOpen = false;
    return was;
}
void reopenWindow() {
    calls += "reopen ";
    windowOpen = true;
}

class Guard : public ::testing::Test {
  protected:
    void SetUp() override {
        calls.clear();
        entryWindowHooks = EntryWindowHooks{closeWindow, reopenWindow};
    }
    // The hooks are global, so they are emptied for whatever runs next.
    void TearDown() override { entryWindowHooks = EntryWindowHooks{}; }
};

// Save from the File Functions dialog runs one whole-song command inside another.
TEST_F(Guard, AnOpenWindowIsClosedOnceAndReopenedAfterTheOutermostCommand) {
    windowOpen = true;
    {
        WholeSongCommand outer;
        EXPECT_FALSE(windowOpen);
        {
            WholeSongCommand inner;
            EXPECT_FALSE(windowOpen);
        }
        EXPECT_FALSE(windowOpen);
    }
    EXPECT_TRUE(windowOpen);
    EXPECT_EQ(calls, "close reopen ");
}

TEST_F(Guard, AClosedWindowStaysClosed) {
    windowOpen = false;
    { WholeSongCommand command; }
    EXPECT_FALSE(windowOpen);
    // The close hook is asked even here; its false result is what keeps reopen from being called.
    EXPECT_EQ(calls, "close ");
    // Without a window at all the guard does nothing.
    entryWindowHooks = EntryWindowHooks{};
    { WholeSongCommand command; }
    EXPECT_EQ(calls, "close ");
}

}  // namespace whole_song_command_test
