// Configuration file reader: any bytes leave every setting within its range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/dos.h"
#include "song/config_file.h"

// Passes the input to loadConfig by way of a file, since the loader takes a path, and aborts if a
// checked setting ends outside its range. The config holds only a pointer to draw3D, so that value
// is checked in the local variable.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static makes the folder once per process; its result is ignored.
    static bool ready = platform::dosMakeDir("FUZZCFG") || true;
    (void)ready;
    const char* path = "FUZZCFG\\KORVA.CFG";
    platform::DosFile file;
    if (!file.open(path, platform::DosFile::Mode::Write)) std::abort();
    file.write(data, size);
    file.close();
    int16_t draw3D = 0;
    GlobalConfig config;
    config.draw3D = &draw3D;
    loadConfig(config, path);
    if (config.chordNoteLength < 1 || config.chordNoteLength > 480) std::abort();
    if (config.chordArpeggio < 0 || config.chordArpeggio > 480) std::abort();
    if (config.tutorAutoDelay < 0 || config.tutorAutoDelay > 9999) std::abort();
    if (config.tutorMeasureCount < 1 || config.tutorMeasureCount > 999) std::abort();
    if (draw3D != 0 && draw3D != 1) std::abort();
    return 0;
}
