/*
 * Reads a file whole into memory and cuts it into lines of bounded length that are then searched
 * by index. loadDocText gathers the raw bytes and passes them to splitLines, which hands each
 * stretch between line feeds to addLine for trimming and cutting. A load that fails comes back as
 * a status, which loadMessage turns into text.
 */
#include "docviewer/doc_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <stdexcept>

namespace korvadoc {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The carriage return goes before the cutting, so 127 bytes plus one still make a single entry. A
// line of 256 bytes gives entries of 127, 127 and 2.
void addLine(DocText& text, std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) {
        text.lines.emplace_back();
        return;
    }
    while (!line.empty()) {
        std::size_t piece = std::min(line.size(), DocText::kMaxLineLength);
        text.lines.emplace_back(line.substr(0, piece));
        line.remove_prefix(piece);
    }
}

}  // namespace

DocText splitLines(std::string_view bytes) {
    DocText text;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        addLine(text, bytes.substr(start, end - start));
        // Without a final line feed this steps past the size and ends the loop; with one it lands
        // on the size, so no extra empty line is added.
        start = end + 1;
    }
    return text;
}

LoadResult loadDocText(const std::string& path) {
    LoadResult result;
    // Cleared so that openError cannot carry a value left by an earlier call.
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        result.status = LoadStatus::kNotFound;
        result.openError = errno;
        return result;
    }
    try {
        std::string bytes;
        char buffer[16384];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
            bytes.append(buffer, got);
        }
        if (std::ferror(file.get()) || !std::feof(file.get())) {
            result.status = LoadStatus::kReadError;
            return result;
        }
        result.text = splitLines(bytes);
    } catch (const std::bad_alloc&) {
        // Lines already split are dropped, so a failed load never returns part of a text.
        result.text = DocText{};
        result.status = LoadStatus::kNoMemory;
        return result;
    } catch (const std::length_error&) {
        result.text = DocText{};
        result.status = LoadStatus::kNoMemory;
        return result;
    }
    if (result.text.lines.empty()) result.status = LoadStatus::kEmpty;
    return result;
}

int findLine(const DocText& text, std::string_view needle, int from) {
    if (from < 0) from = 0;
    for (int i = from; i < text.lineCount(); ++i) {
        if (text.lines[i].find(needle) != std::string::npos) return i;
    }
    return -1;
}

const char* loadMessage(LoadStatus status) {
    switch (status) {
        case LoadStatus::kNotFound:
            return "Text file not found. Hit any key.\n";
        case LoadStatus::kReadError:
            return "Error reading text file. Hit any key.\n";
        case LoadStatus::kEmpty:
            return "Text file is empty. Hit any key.\n";
        case LoadStatus::kNoMemory:
            return "Out of memory. Hit any key.\n";
        case LoadStatus::kOk:
            break;
    }
    return "";
}

}  // namespace korvadoc
