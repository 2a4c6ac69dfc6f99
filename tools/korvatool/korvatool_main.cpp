// korvatool: the command-line companion of KORVA for batch work on its files.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/hooks.h"
#include "song/song.h"
#include "tools/korvatool/midi_commands.h"
#include "tools/korvatool/song_commands.h"

namespace {

// run receives the full argument list, so a command finds its first operand in argv[2], and argc
// also counts the program and command names.
struct Command {
    const char* name;
    const char* usage;
    int (*run)(int argc, char** argv);
};

// Both the dispatch in main and the usage text walk this table, so a new command needs only a new
// row.
constexpr Command kCommands[] = {
    {"dump", "dump FILE          print a song (.PNO) or buffer (.BUF) file as text", dumpCommand},
    {"resave", "resave IN OUT      read a song or buffer file and write it again", resaveCommand},
    {"import", "import IN.MID OUT.PNO [options]  notate a MIDI file as a song", importCommand},
    {"export", "export IN.PNO OUT.MID  write a song as a MIDI file", exportCommand},
};

void usage() {
    std::fprintf(stderr, "usage: korvatool COMMAND ...\n");
    for (const Command& command : kCommands) std::fprintf(stderr, "  %s\n", command.usage);
}

// Installed as the abortProgram hook. It must not return, so it ends the process with the same
// status 1 that an unknown command gives.
[[noreturn]] void abortTool(const char* text) {
    std::fprintf(stderr, "korvatool: %s\n", text);
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    // The hooks are set before dispatch, so they are in place whichever command runs.
    programHooks.abortProgram = abortTool;
    programHooks.releaseMemory = releaseSongMemory;
    if (argc < 2) {
        usage();
        return 1;
    }
    for (const Command& command : kCommands)
        if (std::strcmp(argv[1], command.name) == 0) return command.run(argc, argv);
    std::fprintf(stderr, "korvatool: unknown command %s\n", argv[1]);
    usage();
    return 1;
}
