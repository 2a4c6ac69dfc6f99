// DOS file names as the file dialogs see them: validity of 8.3 names, splitting a path into
// drive, folder, name and extension, wildcards, and the system's texts for failing calls.
#pragma once

#include <string>

// The last component of the path (after the last backslash) is a valid DOS name: 1 to 12
// characters, at most 8 without a dot, else 1 to 8 before the dot and 1 to 3 after it, and
// no control character, 127, blank, second dot or any of " * + , / : ; < = > ? [ \ ] ^ |.
bool validDosName(const char* path);

struct DosPathParts {
    std::string drive;      // "C:" or empty
    std::string directory;  // "\\SONGS\\", "SUB\\" or empty; keeps its trailing backslash
    std::string name;       // up to the first dot of the last component
    std::string extension;  // ".PNO" with its dot, or empty
};
DosPathParts splitDosPath(const std::string& path);
bool hasWildcards(const std::string& text);

// The system's text for a DOS error code (dosLastError).
const char* dosErrorText(int code);
