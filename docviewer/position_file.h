#pragma once

#include <optional>
#include <string>

namespace korvadoc {

// "KORVADOC.CFG": the upper-cased name of the text file as given on the command line, followed by
// the top line as a 16-bit little-endian number. Nothing else.
inline constexpr const char* kPositionFileName = "KORVADOC.CFG";

// The top line kept for `textName`, when the position file is readable and belongs to it.
std::optional<int> readPosition(const std::string& cfgPath, const std::string& textName);

// Writes the position file; returns false when it could not be written (which the viewer
// ignores). The file is written beside the old one and renamed over it, so a failed write
// never leaves a damaged position file.
bool writePosition(const std::string& cfgPath, const std::string& textName, int topLine);

}  // namespace korvadoc
