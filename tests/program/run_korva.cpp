/*
 * Gives each program run a folder of its own, starts the program there through the shell and reads
 * back what it left. The constructor fills the folder from the delivered files and then the
 * keyboard pictures, which keyboardPictureFolder has made first if there are none.
 * KorvaRunner::run then writes the script, builds one shell command and returns the two redirected
 * output files with the exit status. The folder is kept after the run, so tests can read snapshots
 * from it or pass its files to korvatoolDump.
 */
#include "tests/program/run_korva.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Nothing can be escaped inside single quotes, so a quote in the text closes them, adds an escaped
// quote and opens them again: it's becomes 'it'\''s'.
std::string quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The running test's full name (with its parameter's number) as a file name, so that tests
// run side by side never share a folder.
std::string testName() {
    // googletest returns null here while no test is running.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr) return "outside-tests";
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    // A parameterized test has slashes in its name, which would make nested folders;
    // Settings/X.Y/0 becomes Settings_X.Y_0.
    for (char& c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '.' && c != '-') c = '_';
    return name;
}

bool isPicture(const fs::path& path) {
    std::string ext = path.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".img";
}

bool hasPictures(const fs::path& folder) {
    // With the error code, a folder that does not exist counts as having no pictures instead of
    // throwing.
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (isPicture(it->path())) return true;
    return false;
}

void copyDeliveredFiles(const fs::path& folder) {
    // Copying throws if the target file exists, so this needs the freshly emptied folder the
    // constructor gives it.
    for (const auto& entry : fs::directory_iterator(KORVA_SHARE))
        fs::copy(entry.path(), folder / entry.path().filename());
}

}  // namespace

// The keyboard pictures the installer makes on a first run. The test run makes them once,
// before the program tests (the korva_keyboard_pictures test); a test program started on its
// own makes them the same way when they are not there yet.
const fs::path& keyboardPictureFolder() {
    // The static is initialized once, so the installer runs at most once in a process, even after
    // a failure.
    static const fs::path folder = [] {
        const fs::path made = KORVA_KEYBOARD_PICTURES;
        if (!hasPictures(made)) {
            const std::string command = quote(KORVA_CMAKE) + " -DKORVA=" + quote(KORVA_PROGRAM) +
                                        " -DSHARE=" + quote(KORVA_SHARE) +
                                        " -DFOLDER=" + quote(made.string()) + " -P " +
                                        quote(KORVA_MAKE_PICTURES) + " >/dev/null";
            if (std::system(command.c_str()) != 0) ADD_FAILURE() << "the installer run failed";
        }
        return made;
    }();
    return folder;
}

KorvaRunner::KorvaRunner(const std::string& name) {
    folder_ = fs::current_path() / "program-runs" / testName() / name;
    // A second runner with the same name in the same test would empty the first one's folder.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    copyDeliveredFiles(folder_);
    // Only pictures are taken, not the installer's snapshots, and they replace delivered files of
    // the same name.
    for (const auto& entry : fs::directory_iterator(keyboardPictureFolder()))
        if (isPicture(entry.path()))
            fs::copy(entry.path(), folder_ / entry.path().filename(),
                     fs::copy_options::overwrite_existing);
}

KorvaRun KorvaRunner::run(const std::vector<std::string>& args, const std::string& script,
                          const std::vector<std::string>& env, const std::string& prefix) {
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before the program starts.
    std::ofstream(folder_ / "script.txt") << script;
    // Drive C: is the run folder and the time zone UTC, so that paths and file times on the
    // screen are the same wherever the tests run.
    std::string command = "cd " + quote(folder_.string()) +
                          " && env KORVA_VIDEO=headless KORVA_CLOCK=virtual KORVA_AUDIO=none "
                          "KORVA_MIDI=none KORVA_SCRIPT=script.txt TZ=UTC KORVA_DRIVE_C=" +
                          quote(folder_.string());
    // These follow the defaults, and env lets the later setting win: KORVA_VIDEO=window replaces
    // headless.
    for (const std::string& e : env) command += " " + quote(e);
    // The prefix stays unquoted so that the shell splits it into a command and its options.
    command += " " + prefix + " " + quote(KORVA_PROGRAM);
    for (const std::string& a : args) command += " " + quote(a);
    command += " >stdout.txt 2>stderr.txt";
    int status = std::system(command.c_str());
    KorvaRun result;
    result.output = readBytes(folder_ / "stdout.txt");
    result.errors = readBytes(folder_ / "stderr.txt");
    // The result of system is a wait status, not an exit code; -1 means that the shell itself did
    // not exit normally.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string readBytes(const fs::path& path) {
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string korvatoolDump(const KorvaRunner& korva, const std::string& file) {
    const char* bin = std::getenv("KORVA_BIN_DIR");
    const std::string line = "cd '" + korva.folder().string() + "' && '" +
                             (bin != nullptr ? bin : ".") + "/korvatool' dump '" + file +
                             "' > dump.txt";
    const int status = std::system(line.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "korvatool dump " << file;
        return "";
    }
    return readBytes(korva.folder() / "dump.txt");
}

std::vector<std::string> dumpLines(const std::string& dump, const std::string& word) {
    std::vector<std::string> lines;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        const std::size_t start = line.find_first_not_of(' ');
        // The space after the word keeps "note" from matching "notes 3"; a line holding the word
        // alone does not match either.
        if (start != std::string::npos && line.compare(start, word.size() + 1, word + " ") == 0)
            lines.push_back(line.substr(start));
    }
    return lines;
}
