#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvadoc {

// The lines of the text file, each at most kMaxLineLength bytes, without line ends.
struct DocText {
    static constexpr std::size_t kMaxLineLength = 127;
    std::vector<std::string> lines;

    int lineCount() const { return static_cast<int>(lines.size()); }
};

enum class LoadStatus {
    kOk,
    kNotFound,   // the file could not be opened
    kReadError,  // reading stopped before the end of the file
    kEmpty,      // the file holds no line
    kNoMemory,
};

struct LoadResult {
    LoadStatus status = LoadStatus::kOk;
    int openError = 0;  // errno of a failed open
    DocText text;
};

// Reads the text file. Longer lines are cut into pieces of kMaxLineLength; a line end is a line
// feed, and a carriage return before it is dropped.
LoadResult loadDocText(const std::string& path);

// Splits the bytes of a whole file into lines (the reading half of loadDocText).
DocText splitLines(std::string_view bytes);

// The first line from `from` on that contains `needle` (exact, case-sensitive), or -1.
int findLine(const DocText& text, std::string_view needle, int from);

// The message printed for a load failure, with its line end.
const char* loadMessage(LoadStatus status);

}  // namespace korvadoc
