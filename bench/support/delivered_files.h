// Where a benchmark finds the delivered data files: the build's share/korva folder beside the
// bench/ folder it was built into, found from the benchmark's own location, so that it runs the
// same from any current folder. Without them a benchmark would measure nothing, so it says so
// and ends with status 1 before its first measurement.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

inline std::string deliveredFiles(const char* benchmark, const char* needed) {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    std::filesystem::path folder = self.parent_path().parent_path() / "share" / "korva";
    if (error || !std::filesystem::exists(folder / needed)) {
        std::fprintf(stderr,
                     "%s: the delivered data files are not in %s (%s is missing); run it from "
                     "the build folder it was built in\n",
                     benchmark, folder.string().c_str(), needed);
        std::exit(1);
    }
    return folder.string();
}
