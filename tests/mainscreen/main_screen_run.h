// Runs of the korva program for the main-screen tests: a run folder that already holds the
// keyboard pictures (made once, by a first run that answers the installer), and snapshots
// read back as pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/program/run_korva.h"

// A snapshot of page 0 in RGB.
struct Snapshot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    bool ok() const { return width == 640 && height == 350; }
    uint32_t at(int x, int y) const;
    // Pixels of the colour in the rectangle (inclusive).
    int count(int x1, int y1, int x2, int y2, uint32_t colour) const;
    // Whether the rectangles of two snapshots hold the same pixels.
    bool sameAs(const Snapshot& other, int x1, int y1, int x2, int y2) const;
    bool operator==(const Snapshot& other) const { return rgb == other.rgb; }
};

Snapshot readSnapshot(const std::filesystem::path& path);
// The snapshots a run wrote into its folder, in the order of their file names.
template <std::size_t N>
std::array<Snapshot, N> readSnapshots(const std::filesystem::path& folder,
                                      const char* const (&names)[N]) {
    std::array<Snapshot, N> snapshots;
    for (std::size_t i = 0; i < N; ++i) snapshots[i] = readSnapshot(folder / names[i]);
    return snapshots;
}

// Colours of the default palette the tests look for.
constexpr uint32_t kBlack = 0x000000, kRed = 0xAA0000, kGrey = 0xAAAAAA, kLightRed = 0xFF5555,
                   kWhite = 0xFFFFFF;

// A run folder with the delivered files and the keyboard pictures in place.
KorvaRunner preparedRunner(const std::string& name);

// The script lines that let start-up finish (the start-up picture stays three seconds).
extern const char* const kStartUp;

// Script lines typing the text a character at a time, as a person does: the name field's
// editor takes the first key on its own before it reads the others.
std::string typed(const std::string& text);

// A treble quarter note in the octave from middle C (step 0..6 for C..B).
struct TrebleNote {
    int pitch, step;
    bool tie;
};
// A song file of 4/4 measures: a column per treble note, then each measure's final empty
// column; every measure but the last ends with a single bar line, the last is open.
std::string songFile(const std::vector<std::vector<TrebleNote>>& measures,
                     int16_t trebleChannel = 1);

std::string readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::string& bytes);
