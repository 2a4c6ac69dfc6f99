// Code page 437 as Unicode: for each of the 256 codes the code points that may show it, best
// first (a font may carry a glyph under a near synonym only).
#pragma once

#include <cstdint>
#include <vector>

namespace fontgen {

// Candidates for one code; empty for 0x00, which no font maps.
const std::vector<uint32_t>& cp437Candidates(int code);

}  // namespace fontgen
