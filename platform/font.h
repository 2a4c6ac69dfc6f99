// The surface's 8 x 8 code page 437 font: 256 glyphs of eight rows, top row first, leftmost pixel
// in bit 7. Built at build time from the host's console fonts and our own drawings.
#pragma once

#include <cstdint>

namespace platform {

extern const uint8_t kFont8x8[256][8];
// The text mode's font: the same code page in glyphs of fourteen rows.
extern const uint8_t kFont8x14[256][14];

}  // namespace platform
