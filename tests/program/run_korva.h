// Runs the korva program headless in a folder of its own and collects what it printed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct KorvaRun {
    std::string output;  // standard output
    std::string errors;  // standard error
    int exitStatus = -1;
};

class KorvaRunner {
  public:
    // A fresh run folder under the build folder, named for the running test and the name, that
    // holds the delivered files and the keyboard pictures (so no run starts with the installer).
    explicit KorvaRunner(const std::string& name);
    const std::filesystem::path& folder() const { return folder_; }
    // Writes the input script and runs korva with the arguments and extra environment settings,
    // behind a command prefix such as a timeout.
    KorvaRun run(const std::vector<std::string>& args, const std::string& script,
                 const std::vector<std::string>& env = {}, const std::string& prefix = "");

  private:
    std::filesystem::path folder_;
};

// The folder where the first run's installer made the keyboard pictures (and its snapshot
// installer.png of what it asked).
const std::filesystem::path& keyboardPictureFolder();

std::string readBytes(const std::filesystem::path& path);
// A file of the run's folder as `korvatool dump` prints it; empty, with a failed assertion,
// when korvatool refuses it.
std::string korvatoolDump(const KorvaRunner& korva, const std::string& file);
// The lines of a dump that start with the word (after their indent), without the indent.
std::vector<std::string> dumpLines(const std::string& dump, const std::string& word);
void writeBytes(const std::filesystem::path& path, const std::string& bytes);
