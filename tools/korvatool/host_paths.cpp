/*
 * Translates host paths to DOS paths for the commands and gives written files their final names.
 * Inputs and outputs must both lie in or below the host folder that stands for drive C:. An output
 * takes three steps: dosPathForOutput chooses a DOS name, the caller writes the file under it, and
 * finishOutput renames the result where the names differ.
 */
#include "tools/korvatool/host_paths.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/dos.h"

namespace fs = std::filesystem;

namespace {

// weakly_canonical accepts a path whose last parts do not exist yet, which output files need.
// Links in the existing part are resolved, so two spellings of one folder compare equal.
std::string canonicalHost(const fs::path& path) {
    std::error_code ec;
    fs::path full = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return full.lexically_normal().string();
}

bool dosFolderOf(const fs::path& hostFolder, std::string& dosFolder, std::string& error) {
    std::string root = canonicalHost(platform::dosHostPath("C:\\"));
    std::string target = canonicalHost(hostFolder);
    // A target outside the root gives a relative path starting with "..", and one with no common
    // root gives an empty path. The root itself gives "." and passes.
    fs::path relative = fs::path(target).lexically_relative(root);
    if (root.empty() || relative.empty() || *relative.begin() == "..") {
        error = "outside the folder shown as drive C:";
        return false;
    }
    dosFolder = platform::dosPathOfHost(target);
    if (dosFolder.empty()) {
        error = "folder not found";
        return false;
    }
    // The root is "C:\\"; the folders below it are joined to their entries with a backslash.
    if (dosFolder.back() == '\\') dosFolder.pop_back();
    return true;
}

// The DOS path of an entry of a folder, when it has one.
bool findDosEntry(const std::string& hostEntry, std::string& dosEntry) {
    dosEntry = platform::dosPathOfHost(hostEntry);
    return !dosEntry.empty();
}

}  // namespace

bool dosPathOfExisting(const std::string& hostPath, std::string& dosPath, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(hostPath, ec)) {
        error = "no such file";
        return false;
    }
    fs::path full = canonicalHost(hostPath);
    std::string folder;
    if (!dosFolderOf(full.parent_path(), folder, error)) return false;
    if (!findDosEntry(full.string(), dosPath)) {
        error = "not reachable through the DOS file names";
        return false;
    }
    return true;
}

bool dosPathForOutput(const std::string& hostPath, OutputPath& output, std::string& error) {
    fs::path full = canonicalHost(hostPath);
    std::error_code ec;
    if (!fs::is_directory(full.parent_path(), ec)) {
        error = "no such folder";
        return false;
    }
    if (fs::is_directory(full, ec)) {
        error = "is a folder";
        return false;
    }
    std::string folder;
    if (!dosFolderOf(full.parent_path(), folder, error)) return false;
    output.hostPath = full.string();
    // A name DOS can hold is written under that name; any other through a work name.
    std::string existing;
    // An existing file is overwritten through the DOS name it already has, with no need for a work
    // name.
    if (fs::exists(full, ec) && findDosEntry(full.string(), existing)) {
        output.dosPath = existing;
        return true;
    }
    std::string direct = folder + "\\" + full.filename().string();
    std::string mapped = platform::dosHostPath(direct.c_str());
    std::string upper = full.filename().string();
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The direct name is used only if the mapping yields the same name in upper case and no file
    // is there yet. A name that the mapping shortens fails the comparison, and an occupied one
    // would overwrite another file.
    bool plain =
        !mapped.empty() && !fs::exists(mapped, ec) && fs::path(mapped).filename().string() == upper;
    output.dosPath = plain ? direct : folder + "\\KORVAOUT.$$$";
    return true;
}

// Call this only after the file has been written. If "song.pno" was written as "SONG.PNO", the two
// paths differ and the rename restores the requested spelling.
bool finishOutput(const OutputPath& output, std::string& error) {
    std::string written = canonicalHost(platform::dosHostPath(output.dosPath.c_str()));
    if (written == output.hostPath) return true;
    std::error_code ec;
    fs::rename(written, output.hostPath, ec);
    if (ec) {
        error = "cannot rename " + written + ": " + ec.message();
        return false;
    }
    return true;
}

int reportFailure(const std::string& file, const std::string& reason) {
    std::fprintf(stderr, "korvatool: %s: %s\n", file.c_str(), reason.c_str());
    return 1;
}
