// A snapshot of page 0 as the script's "snapshot" command writes it, read back as pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Colours of the default palette, by number.
constexpr int kBlack = 0, kCyan = 3, kRed = 4, kGrey = 7, kLightRed = 12, kWhite = 15;

class Snapshot {
  public:
    Snapshot() = default;
    // Reads the PNG; ok() is false when it is missing or unreadable.
    explicit Snapshot(const std::filesystem::path& path);

    // Read, and the size of the screen.
    bool ok() const { return width_ == 640 && height_ == 350; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The file it was read from.
    const std::filesystem::path& path() const { return path_; }

    // 0xRRGGBB, 0 outside.
    uint32_t rgbAt(int x, int y) const;
    // The number of the default palette's colour, -1 outside or for another colour.
    int colourAt(int x, int y) const;
    // Pixels of the colour in the rectangle (inclusive).
    int count(int x1, int y1, int x2, int y2, int colour) const;
    // Whether the rectangles of two snapshots hold the same pixels.
    bool sameAs(const Snapshot& other, int x1, int y1, int x2, int y2) const;
    bool operator==(const Snapshot& other) const {
        return width_ == other.width_ && height_ == other.height_ && rgb_ == other.rgb_;
    }

  private:
    std::filesystem::path path_;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> rgb_;
};

inline Snapshot readSnapshot(const std::filesystem::path& path) {
    return Snapshot(path);
}

// The snapshots a run wrote into its folder, in the order of their file names.
template <std::size_t N>
std::array<Snapshot, N> readSnapshots(const std::filesystem::path& folder,
                                      const char* const (&names)[N]) {
    std::array<Snapshot, N> snapshots;
    for (std::size_t i = 0; i < N; ++i) snapshots[i] = Snapshot(folder / names[i]);
    return snapshots;
}
