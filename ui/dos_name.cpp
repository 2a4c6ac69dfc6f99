/*
 * Checks and takes apart DOS paths by plain string work, without touching the disk. validDosName()
 * judges only the last component and refuses wildcards, while splitDosPath() accepts anything and
 * just cuts it up.
 */
#include "ui/dos_name.h"

#include <cstring>

bool validDosName(const char* path) {
    const char* slash = std::strrchr(path, '\\');
    const char* name = slash != nullptr ? slash + 1 : path;
    const std::size_t length = std::strlen(name);
    if (length < 1 || length > 12) return false;
    for (const char* p = name; *p != '\0'; ++p) {
        // Unsigned, so that bytes above 127 are not taken for negative values and refused as
        // control characters.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 32 || c == 127 || std::strchr(" \"*+,/:;<=>?[\\]^|", c) != nullptr) return false;
    }
    const char* dot = std::strchr(name, '.');
    if (dot == nullptr) return length <= 8;
    const std::size_t base = static_cast<std::size_t>(dot - name);
    // The dot itself is not counted: "TEST." has base 4 and extension 5 - 4 - 1 = 0, which is
    // refused.
    const std::size_t extension = length - base - 1;
    if (std::strchr(dot + 1, '.') != nullptr) return false;
    return base >= 1 && base <= 8 && extension >= 1 && extension <= 3;
}

DosPathParts splitDosPath(const std::string& path) {
    DosPathParts parts;
    std::string rest = path;
    if (rest.size() >= 2 && rest[1] == ':') {
        parts.drive = rest.substr(0, 2);
        rest.erase(0, 2);
    }
    const std::size_t slash = rest.rfind('\\');
    if (slash != std::string::npos) {
        parts.directory = rest.substr(0, slash + 1);
        rest.erase(0, slash + 1);
    }
    // A bare "." or ".." names a folder, so it joins the directory: "SUB\.." gives "SUB\..\" with
    // no name.
    if (rest == "." || rest == "..") {
        parts.directory += rest + "\\";
        return parts;
    }
    // The first dot divides, so "A.B.C" becomes "A" and ".B.C". Without a dot, npos makes substr
    // take the whole rest as the name.
    const std::size_t dot = rest.find('.');
    parts.name = rest.substr(0, dot);
    if (dot != std::string::npos) parts.extension = rest.substr(dot);
    return parts;
}

bool hasWildcards(const std::string& text) {
    return text.find_first_of("*?") != std::string::npos;
}

const char* dosErrorText(int code) {
    switch (code) {
        case 1:
            return "Invalid function number";
        case 2:
            return "No such file or directory";
        case 3:
            return "Path not found";
        case 4:
            return "Too many open files";
        case 5:
            return "Permission denied";
        case 6:
            return "Bad file number";
        case 15:
            return "Invalid drive specified";
        case 16:
            return "Attempt to remove current directory";
        case 18:
            return "No more files";
        case 19:
            return "Disk is write-protected";
        case 21:
            return "Drive not ready";
        default:
            return "Unknown error";
    }
}
