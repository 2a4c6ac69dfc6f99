// KORVADOC: shows the KORVA manual (or any text file) in an 80 x 25 colour text screen.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "docviewer/curses_console.h"
#include "docviewer/doc_text.h"
#include "docviewer/plain_terminal.h"
#include "docviewer/position_file.h"
#include "docviewer/terminal_launch.h"
#include "docviewer/viewer.h"

namespace {

using namespace korvadoc;

constexpr char kDefaultText[] = "KORVADOC.TXT";

std::string upperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

std::string lowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The places to look for the text. Linux names are case-sensitive where DOS names were not, so
// the name is tried as typed, then with its last part in upper and in lower case. Without an
// argument the manual delivered with the program is used when the current folder has none.
std::vector<std::string> candidates(const std::string& typed, bool named) {
    std::string folder = folderOf(typed);
    std::string base = typed.substr(folder.size());
    std::vector<std::string> list = {typed, folder + upperCase(base), folder + lowerCase(base)};
    if (!named) {
        if (const char* share = std::getenv("KORVA_SHARE_DIR"); share && *share) {
            list.push_back(std::string(share) + "/" + kDefaultText);
        }
        char self[4096];
        ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n > 0) {
            self[n] = '\0';
            list.push_back(folderOf(self) + "../share/korva/" + kDefaultText);
        }
    }
    return list;
}

LoadResult loadText(const std::string& typed, bool named) {
    LoadResult result;
    for (const std::string& path : candidates(typed, named)) {
        result = loadDocText(path);
        if (result.status != LoadStatus::kNotFound) break;
    }
    return result;
}

int finish(int status) {
    reportStatusToLauncher(status);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (!haveTerminal()) {
        if (auto status = runInTerminalWindow(argc, argv)) return *status;
    }
    bool named = argc > 1;
    std::string typed = named ? argv[1] : kDefaultText;
    LoadResult loaded = loadText(typed, named);

    if (loaded.status != LoadStatus::kOk) {
        bool notFound = loaded.status == LoadStatus::kNotFound;
        if (!haveTerminal()) {
            // No key to wait for: the open error itself is the exit status.
            std::fprintf(stderr, "KORVADOC: %s", loadMessage(loaded.status));
            return finish(notFound ? (loaded.openError ? loaded.openError : ENOENT) : 0);
        }
        int key = printAndWaitKey(loadMessage(loaded.status));
        return finish(notFound ? key : 0);
    }
    if (!haveTerminal()) {
        std::fprintf(stderr,
                     "KORVADOC needs a terminal to show the text: start it in a terminal "
                     "window.\n");
        return finish(ENOTTY);
    }

    std::string key = upperCase(typed);
    int top = readPosition(kPositionFileName, key).value_or(0);
    {
        std::unique_ptr<CursesConsole> console = CursesConsole::open();
        if (!console) {
            const char* term = std::getenv("TERM");
            std::string message =
                "KORVADOC cannot draw in this terminal (TERM=" + std::string(term ? term : "") +
                "). Hit any key.\n";
            printAndWaitKey(message.c_str());
            return finish(ENOTTY);
        }
        Viewer viewer(std::move(loaded.text), *console, top);
        viewer.run();
        top = viewer.topLine();
    }
    writePosition(kPositionFileName, key, top);
    return finish(0);
}
