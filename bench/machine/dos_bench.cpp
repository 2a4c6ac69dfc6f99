// The 8.3 view of a large folder: naming its entries, and searching it as the directory
// dialog does.
#include <benchmark/benchmark.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/host/dos_names.h"

namespace {

// Times two costs that grow with the size of a folder: turning a list of host names into DOS names
// in memory, and a complete dosFindFirst/dosFindNext walk over real files. Both take their names
// from folderNames, where odd numbers give names such as song0001.pno that already fit 8.3 and
// even ones give long names with spaces. The walk searches the current folder, so its benchmark
// changes the process's folder and goes back before deleting the files.
std::vector<std::string> folderNames(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        char name[64];
        // Half plain names, half long names that need aliases.
        if (i % 2)
            std::snprintf(name, sizeof name, "song%04d.pno", i);
        else
            std::snprintf(name, sizeof name, "Practice Piece Number %d.pno", i);
        names.push_back(name);
    }
    return names;
}

void BM_DosNamesOfFolder(benchmark::State& state) {
    std::vector<std::string> names = folderNames(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(platform::dosNamesOfFolder(names));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DosNamesOfFolder)->Arg(50)->Arg(500)->Arg(5000);

void BM_FindAllInFolder(benchmark::State& state) {
    // mkdtemp writes the unique name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/korva-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (const std::string& name : folderNames(static_cast<int>(state.range(0)))) {
        // The temporary stream closes at the end of the statement, so each one-byte file is
        // complete before the search starts.
        std::ofstream(std::string(folder) + "/" + name) << "x";
    }
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd) || chdir(folder) != 0) {
        state.SkipWithError("cannot enter the folder");
        return;
    }
    for (auto _ : state) {
        platform::FindData data;
        int found = 0;
        for (bool more = platform::dosFindFirst("*.PNO", 0, data); more;
             more = platform::dosFindNext(data)) {
            ++found;
        }
        benchmark::DoNotOptimize(found);
    }
    // The rate counts the files created, not the value of found.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    if (chdir(cwd) != 0) state.SkipWithError("cannot go back");
    std::string command = std::string("rm -rf '") + folder + "'";
    if (std::system(command.c_str()) != 0) state.SkipWithError("cannot clean up");
}
BENCHMARK(BM_FindAllInFolder)->Arg(50)->Arg(500);

}  // namespace
