#include "tests/program/run_korva.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
std::string quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
}  // namespace

KorvaRunner::KorvaRunner(const std::string& name) {
    folder_ = std::filesystem::current_path() / "program-runs" / name;
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    const char* share = std::getenv("KORVA_SHARE_DIR");
    if (share != nullptr && std::filesystem::exists(share)) {
        for (const auto& entry : std::filesystem::directory_iterator(share))
            std::filesystem::copy(entry.path(), folder_ / entry.path().filename());
    }
}

KorvaRun KorvaRunner::run(const std::vector<std::string>& args, const std::string& script,
                          const std::vector<std::string>& env, const std::string& prefix) {
    std::ofstream(folder_ / "script.txt") << script;
    std::string command = "cd " + quote(folder_.string()) +
                          " && env KORVA_VIDEO=headless KORVA_CLOCK=virtual KORVA_AUDIO=none "
                          "KORVA_MIDI=none KORVA_SCRIPT=script.txt";
    for (const std::string& e : env) command += " " + quote(e);
    command += " " + prefix + " " + quote(std::string(std::getenv("KORVA_BIN_DIR")) + "/korva");
    for (const std::string& a : args) command += " " + quote(a);
    command += " >stdout.txt 2>stderr.txt";
    int status = std::system(command.c_str());
    KorvaRun result;
    result.output = readFile(folder_ / "stdout.txt");
    result.errors = readFile(folder_ / "stderr.txt");
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
