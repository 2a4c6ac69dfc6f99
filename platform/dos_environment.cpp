// The DOS environment, date and time.
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/dos.h"
#include "platform/host/clock_internal.h"

namespace platform {

const char* dosGetEnv(const char* name) {
    if (!name) return nullptr;
    const char* value = std::getenv(name);
    if (value) return value;
    // The virtual Sound Blaster's settings, as a DOS emulator sets them.
    if (std::strcmp(name, "BLASTER") == 0) return "A220 I7 D1 T3";
    return nullptr;
}

DosDateTime dosNow() {
    uint32_t micros = 0;
    time_t seconds = static_cast<time_t>(clockCalendarSeconds(&micros));
    tm local{};
    localtime_r(&seconds, &local);
    return DosDateTime{local.tm_year + 1900,
                       local.tm_mon + 1,
                       local.tm_mday,
                       local.tm_hour,
                       local.tm_min,
                       local.tm_sec,
                       static_cast<int>(micros / 10000)};
}

int64_t dosCalendarTime() {
    return clockCalendarSeconds(nullptr);
}

}  // namespace platform
