/*
 * Runs the program again inside a terminal window and brings its exit status back through a small
 * file. The waiting side makes a temporary folder, tries the emulators in order and names the
 * status file in an environment variable that the inner run inherits. The inner run writes its
 * status there, and the waiting side reads it once the emulator has exited. The same variable
 * marks the inner run, so that it opens no further window.
 */
#include "docviewer/terminal_launch.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace korvadoc {

namespace {

// Set in the window's run: the file that takes its exit status.
constexpr char kStatusVariable[] = "KORVADOC_STATUS_FILE";

struct Emulator {
    const char* program;
    std::vector<const char*> options;  // before the command to run
};

// In order of preference; each with the options that make it run a command and wait for it.
const std::vector<Emulator>& emulators() {
    static const std::vector<Emulator> list = {
        {"x-terminal-emulator", {"-T", "KORVADOC", "-e"}},
        {"xterm", {"-T", "KORVADOC", "-geometry", "80x25", "-e"}},
        {"gnome-terminal", {"--wait", "--geometry=80x25", "--"}},
        {"konsole", {"--nofork", "-e"}},
        {"xfce4-terminal", {"--disable-server", "--geometry=80x25", "-x"}},
        {"mate-terminal", {"--disable-factory", "-x"}},
        {"lxterminal", {"--no-remote", "-e"}},
        {"uxterm", {"-geometry", "80x25", "-e"}},
        {"rxvt", {"-geometry", "80x25", "-e"}},
    };
    return list;
}

// An empty PATH entry stands for the current folder, so "/bin::/usr/bin" also tries "./" before
// "/usr/bin/".
bool inPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string dirs = path;
    std::size_t start = 0;
    // The <= lets a trailing colon give one last empty entry: for "/bin:" start reaches 5, the
    // size of the string.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string file = end > start ? dirs.substr(start, end - start) : std::string(1, '.');
        file += '/';
        file += program;
        if (access(file.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

std::string selfPath() {
    char buffer[4096];
    // readlink adds no terminator, so one byte is kept free for it.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    buffer[n] = '\0';
    return buffer;
}

// Runs one emulator and waits for it; false when it could not be started.
bool runEmulator(const Emulator& emulator, const std::string& self, int argc, char** argv,
                 const std::string& statusFile) {
    // These pointers borrow from emulator, self and argv, which must stay alive until execvp; the
    // list has to end with a null pointer.
    std::vector<char*> args;
    args.push_back(const_cast<char*>(emulator.program));
    for (const char* option : emulator.options) args.push_back(const_cast<char*>(option));
    args.push_back(const_cast<char*>(self.c_str()));
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);

    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        // Set in the child only, so the waiting program's own environment does not change.
        setenv(kStatusVariable, statusFile.c_str(), 1);
        execvp(emulator.program, args.data());
        // Reached only when execvp fails. The status 127 makes the parent try the next emulator,
        // and _exit leaves the parent's buffered output and exit handlers alone.
        _exit(127);
    }
    int status = 0;
    // A signal can interrupt the wait while the window is still open; then wait again.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
}

}  // namespace

std::optional<int> runInTerminalWindow(int argc, char** argv) {
    // Never from the window's own run: it would open windows without end.
    if (std::getenv(kStatusVariable)) return std::nullopt;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) return std::nullopt;
    std::string self = selfPath();
    if (self.empty()) return std::nullopt;

    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/korvadoc.XXXXXX";
    // mkdtemp replaces the X's inside folder itself, so the status path can only be built
    // afterwards.
    if (!mkdtemp(folder.data())) return std::nullopt;
    std::string statusFile = folder + "/status";

    std::optional<int> result;
    for (const Emulator& emulator : emulators()) {
        if (!inPath(emulator.program)) continue;
        if (!runEmulator(emulator, self, argc, argv, statusFile)) continue;
        // The emulator ran, so the result is 0 unless a number can be read from the status file.
        result = 0;
        if (std::FILE* f = std::fopen(statusFile.c_str(), "rb")) {
            int status = 0;
            if (std::fscanf(f, "%d", &status) == 1) result = status;
            std::fclose(f);
        }
        break;
    }
    // rmdir removes only an empty folder, so the file has to go first.
    std::remove(statusFile.c_str());
    rmdir(folder.c_str());
    return result;
}

// Does nothing when the variable is unset or empty, as in a run that was not started through a
// window.
void reportStatusToLauncher(int status) {
    const char* path = std::getenv(kStatusVariable);
    if (!path || !*path) return;
    if (std::FILE* f = std::fopen(path, "wb")) {
        std::fprintf(f, "%d\n", status);
        std::fclose(f);
    }
}

}  // namespace korvadoc
