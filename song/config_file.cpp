/*
 * Reads and writes the global settings as a plain sequence of words, with one table of members and
 * ranges driving both directions. The table's order is the file's order, so moving an entry
 * changes what existing files mean.
 */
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

constexpr Field kFields[4] = {{&GlobalConfig::chordNoteLength, 1, 480},
                              {&GlobalConfig::chordArpeggio, 0, 480},
                              {&GlobalConfig::tutorAutoDelay, 0, 9999},
                              {&GlobalConfig::tutorMeasureCount, 1, 999}};

}  // namespace

void loadConfig(GlobalConfig& config, const char* path) {
    platform::DosFile file;
    if (!file.open(path, platform::DosFile::Mode::Read)) return;
    DosFileInput in(file);
    for (const Field& field : kFields) {
        int16_t value = in.word();
        if (in.failed()) return;
        // An out-of-range value is dropped but its word is used up, so the next field still reads
        // its own word.
        if (value >= field.low && value <= field.high) config.*field.value = value;
    }
    const int16_t draw3D = in.word();
    if (!in.failed() && (draw3D == 0 || draw3D == 1) && config.draw3D != nullptr)
        *config.draw3D = draw3D;
}

bool storeConfig(const GlobalConfig& config, const char* path) {
    SafeWrite writer;
    if (!writer.open(path)) return false;
    DosFileOutput out(writer.file());
    // Values go out unchecked; the ranges are applied on loading.
    for (const Field& field : kFields) out.word(config.*field.value);
    out.word(config.draw3D != nullptr ? *config.draw3D : 0);
    return writer.commit(!out.flush());
}
