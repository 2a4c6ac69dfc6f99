/*
 * Decodes a PNG into packed RGB bytes through libpng's simplified interface and answers questions
 * about its pixels. rgbAt() is the base: colourAt() looks its value up in the palette, count()
 * tallies those numbers, and sameAs() compares the RGB values directly.
 */
#include "tests/support/snapshot.h"

#include <png.h>

namespace {

// The sixteen colours of the EGA's default palette.
constexpr uint32_t kDefaultPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

}  // namespace

Snapshot::Snapshot(const std::filesystem::path& path) : path_(path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return;
    }
    // The members are filled only after the whole picture has been decoded.
    rgb_ = std::move(rgb);
    width_ = static_cast<int>(image.width);
    height_ = static_cast<int>(image.height);
}

uint32_t Snapshot::rgbAt(int x, int y) const {
    // Outside the picture this gives 0, the same as black; colourAt() gives -1 there.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Three bytes a pixel, rows unpadded: in a 640-wide picture (2, 1) starts at byte 1926.
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 3;
    return static_cast<uint32_t>(rgb_[i] << 16 | rgb_[i + 1] << 8 | rgb_[i + 2]);
}

int Snapshot::colourAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
    const uint32_t rgb = rgbAt(x, y);
    for (int c = 0; c < 16; ++c)
        if (kDefaultPalette[c] == rgb) return c;
    return -1;
}

// Both corners are included.
int Snapshot::count(int x1, int y1, int x2, int y2, int colour) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += colourAt(x, y) == colour;
    return n;
}

bool Snapshot::sameAs(const Snapshot& other, int x1, int y1, int x2, int y2) const {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (rgbAt(x, y) != other.rgbAt(x, y)) return false;
    return true;
}
