/*
 * Writes a picture of one byte per pixel as an 8-bit palette PNG through libpng. The public
 * function checks its input, converts the palette and opens a temporary file beside the target;
 * encode then writes the image into it. Only a file that was written and closed without error is
 * renamed to the target name, so a failure before that leaves an earlier picture as it was. Errors
 * from libpng come back by longjmp with their text in a PngFailure, the rest are worded from
 * errno.
 */
#include "platform/host/png_write.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

// A fixed array, so that the longjmp passes over no destructor.
struct PngFailure {
    char message[200];
};

// libpng requires that its error handler does not return; this one saves the text, cut to 199
// characters, and jumps to the setjmp in encode.
void onPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// Plain C data only between setjmp and a possible longjmp.
bool encode(FILE* file, int width, int height, const uint8_t* pixels, const png_color* colours,
            int paletteSize, PngFailure& failure) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, onPngError, onPngWarning);
    if (png == nullptr) {
        std::snprintf(failure.message, sizeof failure.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // Reached a second time, with a non-zero value, when a later libpng call fails. png and info
    // are not changed after the setjmp, so both still hold their values for the clean-up.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours, paletteSize);
    png_write_info(png, info);
    // Rows are packed with no padding, width bytes each; the size_t cast keeps the offset from
    // overflowing int.
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels + static_cast<size_t>(y) * width));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writeIndexedPng(const char* hostPath, int width, int height, const uint8_t* pixels,
                     const uint32_t* palette, int paletteSize, std::string& error) {
    if (hostPath == nullptr || *hostPath == '\0' || width <= 0 || height <= 0 ||
        pixels == nullptr || palette == nullptr || paletteSize < 1 || paletteSize > 256) {
        error = "nothing to write";
        return false;
    }
    png_color colours[256];
    for (int i = 0; i < paletteSize; ++i) {
        // A palette entry is 0xRRGGBB: 0xAA5500 gives red AA, green 55, blue 00. The casts drop
        // the higher bits.
        colours[i].red = static_cast<png_byte>(palette[i] >> 16);
        colours[i].green = static_cast<png_byte>(palette[i] >> 8);
        colours[i].blue = static_cast<png_byte>(palette[i]);
    }
    const std::string temporary = std::string(hostPath) + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        error = std::string("cannot create ") + temporary + ": " + std::strerror(errno);
        return false;
    }
    PngFailure failure{};
    bool ok = encode(file, width, height, pixels, colours, paletteSize, failure);
    if (!ok) error = failure.message;
    // Buffered data may fail to reach the disk only now. An earlier libpng message is kept, as it
    // names the first cause.
    if (std::fflush(file) != 0 || std::ferror(file)) {
        if (ok) error = std::string("cannot write ") + temporary + ": " + std::strerror(errno);
        ok = false;
    }
    // The close stands first in the condition so that it runs even after a failure.
    if (std::fclose(file) != 0 && ok) {
        error = std::string("cannot write ") + temporary + ": " + std::strerror(errno);
        ok = false;
    }
    if (ok && std::rename(temporary.c_str(), hostPath) != 0) {
        error = std::string("cannot replace ") + hostPath + ": " + std::strerror(errno);
        ok = false;
    }
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

}  // namespace platform
