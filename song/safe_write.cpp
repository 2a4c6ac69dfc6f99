#include "song/safe_write.h"

#include <cstdio>
#include <cstring>

SafeWrite::~SafeWrite() {
    abandon();
}

bool SafeWrite::open(const char* target) {
    abandon();
    std::size_t length = std::strlen(target);
    if (length == 0 || length >= sizeof target_ - 13) return false;
    std::strcpy(target_, target);
    // The folder part: everything up to the last separator or drive colon.
    std::size_t folder = length;
    while (folder > 0 && target[folder - 1] != '\\' && target[folder - 1] != '/' &&
           target[folder - 1] != ':')
        --folder;
    for (int n = 0; n < 100; ++n) {
        std::memcpy(temporary_, target, folder);
        std::snprintf(temporary_ + folder, sizeof temporary_ - folder, "KORVAS%02d.TMP", n);
        if (platform::dosFileExists(temporary_)) continue;
        if (!file_.open(temporary_, platform::DosFile::Mode::Write)) return false;
        open_ = true;
        return true;
    }
    return false;
}

bool SafeWrite::commit(bool writeFailed) {
    if (!open_) return false;
    bool closed = file_.close();
    if (writeFailed || !closed) {
        platform::dosDelete(temporary_);
        open_ = false;
        return false;
    }
    open_ = false;
    // The finished file takes the old one's place in one step.
    if (platform::dosReplace(temporary_, target_)) return true;
    platform::dosDelete(temporary_);
    return false;
}

void SafeWrite::abandon() {
    if (!open_) return;
    file_.close();
    platform::dosDelete(temporary_);
    open_ = false;
}
