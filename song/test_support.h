// Shared set-up for the song tests: a fresh song with the model's own releaseMemory, and
// helpers to build measures quickly.
#pragma once

#include <gtest/gtest.h>

#include "core/hooks.h"
#include "platform/far_heap.h"
#include "song/song.h"

class SongFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        savedHooks_ = programHooks;
        programHooks.releaseMemory = releaseSongMemory;
        farAllocFailed = 0;
        savedBudget_ = platform::farHeapBudget();
        song = createSong();
        song->newSong();
    }
    void TearDown() override {
        platform::setFarHeapBudget(savedBudget_);
        farAllocFailed = 0;
        destroySong();
        songHooks = SongHooks();
        programHooks = savedHooks_;
    }
    // Limits the far heap to what is in use now plus bytes.
    void leaveFarBytes(std::size_t bytes) {
        platform::setFarHeapBudget(platform::farHeapBudget() - platform::farCoreLeft() + bytes);
    }

    Song* song = nullptr;

  private:
    ProgramHooks savedHooks_{};
    std::size_t savedBudget_ = 0;
};

// Pitches of one clef of a column, highest first.
inline std::vector<int> pitchesOf(const Column& column, int clef) {
    std::vector<int> pitches;
    column.notes[clef].forEach([&](const Note* note) { pitches.push_back(note->pitch); });
    return pitches;
}
