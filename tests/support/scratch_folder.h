// A fresh temporary folder for a test to work in: made (and entered, unless asked not to) when
// constructed, left and removed when destroyed, the previous current folder coming back.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

class ScratchFolder {
  public:
    enum class Enter { yes, no };

    // /tmp/korva-<tag>-XXXXXX; ok() tells whether it could be made (and entered).
    explicit ScratchFolder(const std::string& tag, Enter enter = Enter::yes)
        : previous_(std::filesystem::current_path()) {
        std::string pattern = "/tmp/korva-" + tag + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) return;
        std::error_code error;
        if (enter == Enter::yes) std::filesystem::current_path(pattern, error);
        if (!error) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code error;
        std::filesystem::current_path(previous_, error);
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    // The folder that was current before.
    std::string previous() const { return previous_.string(); }

  private:
    std::filesystem::path previous_;
    std::string path_;
};
