#pragma once

#include <cstdint>

namespace korvadoc {

// The Unicode character a PC text screen shows for one byte of code page 437.
char32_t cp437ToUnicode(std::uint8_t byte);

}  // namespace korvadoc
