/*
 * Builds small songs through the song model and saves them as files for the playback tests.
 * writeSong lends a fresh song to a callback, with the working folder and the program hooks
 * switched for that time. The callbacks here open each measure with startMeasure before filling it
 * with addColumn.
 */
#include "tests/playback/playback_songs.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "core/hooks.h"
#include "song/song.h"
#include "song/song_file.h"
#include "tests/score/fixture_column.h"

namespace {

// Duration codes, not lengths: doubling a note adds 2.
constexpr int kQuarter = 5, kHalf = 7, kWhole = 9;
constexpr int R = kRestPitch;

// A measure of the song holding only the editor's closing empty column; columns go before it.
Measure& startMeasure(Song& song, bool first) {
    // The new song is taken to have its first measure already, so only later ones are appended.
    if (!first) song.appendMeasureAfter();
    Measure& m = *song.currentMeasure();
    m.deleteAllColumns();
    m.insertColumnFirst(Column{});
    return m;
}

void addColumn(Measure& m, std::initializer_list<int> treble, int trebleDuration,
               std::initializer_list<int> bass = {}, int bassDuration = kQuarter) {
    const Column c = fixtureColumn(treble, trebleDuration, bass, bassDuration);
    // Before the closing empty column.
    m.columns.toLast();
    m.insertColumnBefore(c);
}

}  // namespace

void writeSong(const std::filesystem::path& folder, const char* name,
               const std::function<void(Song&)>& build) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    const ProgramHooks saved = programHooks;
    programHooks.releaseMemory = releaseSongMemory;
    Song* song = createSong();
    song->newSong();
    build(*song);
    // A fatal check would return here with the song alive and the hooks and folder still switched.
    EXPECT_EQ(saveSongFile(*song, name), FileResult::ok) << name;
    destroySong();
    programHooks = saved;
    std::filesystem::current_path(previous);
}

void writePlaySong(const std::filesystem::path& folder) {
    writeSong(folder, "PLAY.PNO", [](Song& song) {
        Measure* m = &startMeasure(song, true);
        addColumn(*m, {72}, kQuarter, {48}, kHalf);
        // No bass is given: the half note from the column before still sounds, so the next one
        // enters with the third quarter, 1200 ms in at 600 ms a quarter.
        addColumn(*m, {74}, kQuarter);
        addColumn(*m, {76}, kQuarter, {43}, kHalf);
        addColumn(*m, {77}, kQuarter);
        m = &startMeasure(song, false);
        addColumn(*m, {79}, kQuarter, {48}, kWhole);
        addColumn(*m, {81}, kQuarter);
        addColumn(*m, {83}, kQuarter);
        addColumn(*m, {84}, kQuarter);
        m = &startMeasure(song, false);
        addColumn(*m, {72}, kWhole, {R}, kWhole);
    });
}

void writeToneSong(const std::filesystem::path& folder) {
    writeSong(folder, "TONES.PNO", [](Song& song) {
        song.settings.bassChannel = 0;
        Measure* m = &startMeasure(song, true);
        // Each pitch or rest is a column of its own, so four quarters fill the measure.
        for (int pitch : {69, R, 72, R}) addColumn(*m, {pitch}, kQuarter);
        m = &startMeasure(song, false);
        for (int pitch : {57, R, 76, R}) addColumn(*m, {pitch}, kQuarter);
    });
}
