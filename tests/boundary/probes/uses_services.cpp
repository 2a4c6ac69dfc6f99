// A program file that goes through the machine's services: compiles with the same flags, so
// that the two probes above fail for the boundary and not for the way they are built.
#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/dos.h"

int probeServices() {
    platform::DosFile file;
    char line[32];
    std::snprintf(line, sizeof line, "%u\n", static_cast<unsigned>(platform::biosTicks()));
    platform::dosWriteConsole(line);
    return file.open("KORVA.CFG", platform::DosFile::Mode::Read) ? 1 : 0;
}
