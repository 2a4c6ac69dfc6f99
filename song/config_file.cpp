#include "song/config_file.h"

#include "platform/dos.h"
#include "song/byte_stream.h"
#include "song/safe_write.h"

const char kConfigFileName[] = "KORVA.CFG";

namespace {

struct Field {
    int16_t GlobalConfig::*value;
    int16_t low;
    int16_t high;
};

constexpr Field kFields[5] = {{&GlobalConfig::chordNoteLength, 1, 480},
                              {&GlobalConfig::chordArpeggio, 0, 480},
                              {&GlobalConfig::tutorAutoDelay, 0, 9999},
                              {&GlobalConfig::tutorMeasureCount, 1, 999},
                              {&GlobalConfig::draw3D, 0, 1}};

}  // namespace

void loadConfig(GlobalConfig& config, const char* path) {
    platform::DosFile file;
    if (!file.open(path, platform::DosFile::Mode::Read)) return;
    DosFileInput in(file);
    for (const Field& field : kFields) {
        int16_t value = in.word();
        if (in.failed()) return;
        if (value >= field.low && value <= field.high) config.*field.value = value;
    }
}

bool storeConfig(const GlobalConfig& config, const char* path) {
    SafeWrite writer;
    if (!writer.open(path)) return false;
    DosFileOutput out(writer.file());
    for (const Field& field : kFields) out.word(config.*field.value);
    return writer.commit(out.failed());
}
