// Running a child program by its DOS name and waiting for it.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/dos.h"
#include "platform/host/dos_internal.h"

extern char** environ;

namespace platform {

int dosSpawn(const char* dosProgram, const char* argument) {
    std::string host;
    if (!resolveDosPath(dosProgram, Resolve::Existing, host)) return -1;
    struct stat info;
    if (stat(host.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        setDosError(kDosFileNotFound);
        return -1;
    }
    std::string arg = argument ? argument : "";
    char* argv[] = {host.data(), argument ? arg.data() : nullptr, nullptr};
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t child = 0;
    // No shell: the name and the argument reach the program as they are.
    int failed = posix_spawn(&child, host.c_str(), nullptr, nullptr, argv, environ);
    if (failed != 0) {
        failFromErrno(failed, false);
        return -1;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

}  // namespace platform
