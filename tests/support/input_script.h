// Lines of the input scripts that drive the program and the toolkit in tests.
#pragma once

#include <string>
#include <vector>

namespace script {

// Start-up finishes: the start-up picture stays three seconds.
inline const char* const kStartUp = "wait 4000\n";

// F3, Open, and Enter on the file list: opens the folder's only song.
inline const char* const kOpenOnlySong = "key F3\nwait 200\nkey o\nwait 500\nkey Enter\nwait 500\n";

// The keys pressed one at a time, 30 ms apart, as a person does.
inline std::string keys(const std::vector<std::string>& names) {
    std::string lines = "wait 30\n";
    for (const std::string& name : names) lines += "key " + name + "\nwait 30\n";
    return lines;
}

// The text typed a character at a time: the name field's editor takes the first key on its own
// before it reads the others.
inline std::string typed(const std::string& text) {
    std::string lines;
    for (char c : text) lines += std::string("type ") + c + "\nwait 30\n";
    return lines;
}

}  // namespace script
