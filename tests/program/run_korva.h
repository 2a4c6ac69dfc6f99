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
    explicit KorvaRunner(const std::string& name);  // a fresh run folder under the build folder
    const std::filesystem::path& folder() const { return folder_; }
    // Writes the input script and runs korva with the arguments and extra environment settings,
    // behind a command prefix such as a timeout.
    KorvaRun run(const std::vector<std::string>& args, const std::string& script,
                 const std::vector<std::string>& env = {}, const std::string& prefix = "");

  private:
    std::filesystem::path folder_;
};
