// PNG files of indexed pictures (snapshots and proof sheets).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Writes an 8-bit palette PNG: `pixels` holds width x height palette indices row by row,
// `palette` the 0xRRGGBB colours. The file is written beside the target and renamed over it
// only when complete. Returns false with the reason in `error`.
bool writeIndexedPng(const char* hostPath, int width, int height, const uint8_t* pixels,
                     const uint32_t* palette, int paletteSize, std::string& error);

}  // namespace platform
